// The top of the program: the installation mode, the choice of mode by the first parameter, and
// the run from start-up to shut_down. Only the entry point (and its tests) use this header: the
// other modes live below it, in themes and ui.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/base.h"
#include "platform/platform.h"
#include "prefs/prefs.h"

namespace huebox {

enum class InstallOutcome {
    added,  // at least one tool entry was added and is in the file (the IDE is then recorded)
    nothing_added,  // the user cancelled, or both entries were present: nothing was written
    failed,  // the tools file could be neither opened nor created, its numbers cannot take the
             // new entries (32 bits), or it could not be written back (held read-only, a failed
             // write, out of memory): the error was shown and the file is as it was
};
// The installer: asks for the IDE folder and whether it runs portable, and adds the missing
// menu and exit entries of `tool_name` to the IDE's tools file. The new exit entry's identifier
// is one more than both "UniqueToolIDCounter" and every identifier an entry holds. "Success" is
// shown only once the file holds the entries, after it was written. Sets ide_exe_path and
// ide_prefs_path unless cancelled. Leaves the store closed; never ends the run itself.
InstallOutcome install_tool_entries(AppState& app, PreferenceStore& store, const Platform& os,
                                    std::string_view tool_name);
// The smallest shortcut from Shift+F1 (65648) up that none of the given "Shortcut" texts holds,
// each read with parse_number.
std::int64_t find_free_shortcut(const std::vector<std::string>& shortcuts);

// The first parameters of the IDE's two tool entries, which the installer writes as their
// "Arguments": the menu entry's opens the window, the exit entry's makes a pending switch.
inline constexpr char menu_mode_word[] = "Menu";
inline constexpr char end_mode_word[] = "End";

// The mode the first parameter names, compared byte for byte.
enum class Mode { install, theme_switch, theme_manager, none };
Mode choose_mode(const std::vector<std::string>& parameters);

// The whole run: start-up, the mode named by the first parameter, shut_down.
void run_program(AppState& app, PreferenceStore& store, const Platform& os);
void dispatch(AppState& app, PreferenceStore& store, const Platform& os);
// Closes the store (writing it back if changed), releases the platform and ends with code 0.
void shut_down(PreferenceStore& store, const Platform& os);

}  // namespace huebox
