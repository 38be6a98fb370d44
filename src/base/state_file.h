// The per-user state file, the one link between the runs: the installer records which settings
// file belongs to which IDE, the window records the switch the user chose and the defaults for
// new themes, and the "End" run that the closing IDE starts takes the switch. Its place, groups
// and keys are known here alone; each operation is one access, from its open to its close.
//
// Two runs write the file at about the same time after Set Theme: the window and the "End" run.
// So that neither brings back what the other changed, (1) record_switch stores the defaults in
// the same access as the switch, before the IDE is asked to close, and the window writes nothing
// after that; and (2) every writer holds the file for writing from its read to its write
// (open_file_for_update), waiting while the other holds it instead of working on a copy whose
// write would be dropped or stale.
#pragma once

#include <string>

#include "base/base.h"

namespace huebox {

// user_data_dir + "huebox\", the folder of the state file and of the log (run_log.h), created
// (one level) when missing; a folder that cannot be made shows as a failed open of its files.
std::string state_folder(const Platform& os);
// user_data_dir + "huebox\huebox.prefs": its folder is created when missing and the file when it
// cannot be opened. The store then holds it, or stays closed.
void open_state_file(PreferenceStore& store, const Platform& os);
// The installer's access: stores ide_prefs_path as the settings path in the group named by
// ide_exe_path.
void record_ide_settings_path(const AppState& app, PreferenceStore& store, const Platform& os);

// The file as the window names it, user_data_dir + "Huebox\Huebox.prefs".
std::string window_state_file_path(const Platform& os);
// The window's start, without creating anything: the IDE's settings path and used theme, when
// ide_exe_path names a group (else they stay as they are), then the two defaults. A file that
// does not open reads as empty.
void read_state_values(AppState& app, PreferenceStore& store, const Platform& os);
// Set Theme: records `theme` as the IDE's pending switch and used theme (in the group named by
// ide_exe_path), and the defaults where they changed. False when the file cannot be held for
// writing (nothing is written, and a missing file is not created) or its write fails.
bool record_switch(const AppState& app, PreferenceStore& store, const Platform& os,
                   const std::string& theme, const std::string& author, const std::string& url);
// The window's end: stores the author and web address defaults where they changed. Unchanged
// ones, the common case, need no write access and so no wait for it.
void store_new_defaults(PreferenceStore& store, const Platform& os, const std::string& author,
                        const std::string& url);

// A switch taken from the IDE's group: the theme ("" when none was pending) and the IDE's
// settings path ("" when none is recorded, or no switch was pending). A request found but not
// cleared keeps its theme and says why in `uncleared` (the state file and the system's text, or
// "out of memory"); then it is not this run's to act on.
struct PendingSwitch {
    std::string theme;
    std::string settings_path;
    std::string uncleared;  // "" when the request was cleared, or none was pending
};
// The "End" run's access for the IDE named by ide_exe_path: a pending switch is cleared as it is
// taken, whatever becomes of it, so a failed switch is never retried. It is handed out for acting
// on only when the clearing was written: a request that cannot be cleared (the file read-only,
// held by another writer past the wait, out of memory) stays in the file and comes back
// uncleared, since acting on it would switch and restart the IDE again at every exit. Nothing
// pending is found without waiting for write access, and then the file is left as it is (or
// created empty, when it did not open). A file past a few MiB (max_state_file_size) is not read:
// nothing pending.
PendingSwitch take_pending_switch(const AppState& app, PreferenceStore& store, const Platform& os);

}  // namespace huebox
