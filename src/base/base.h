// The bottom of the program, shared by every mode: the program-wide values, the two folders
// every path is built from, the program parameters, numbers as the IDE writes them and the waits
// on other programs. Beside it: the per-user state file that links the runs (state_file.h) and
// where the IDE keeps its files (ide_layout.h). The modes themselves and the dispatch to them
// are in app/modes.h, above themes and ui.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "prefs/prefs.h"

namespace huebox {

// The values of one run, all single-byte texts, empty at start.
struct AppState {
    std::string ide_exe_path;
    std::string ide_prefs_path;
    std::string used_theme;
    std::string default_author;
    std::string default_url;
};

// Folders, each ending with a backslash (user_data_dir is "" when the shell gives none).
std::string program_dir(const Platform& os);
std::string user_data_dir(const Platform& os);

// The parameters of a command line, the program's own path left out.
std::vector<std::string> program_parameters(std::string_view command_line);

// Blanks, sign, then "$" hex, "%" binary or decimal digits; 0 when there are none.
std::int64_t parse_number(std::string_view text);

// Pauses 100 ms, then tests, until the test holds; false once wait_limit_ms (5000 ms) have
// passed (a test made after the deadline still counts).
bool wait_until(const Platform& os, const std::function<bool()>& test);

// How open_file_for_update begins, and what it does about a file that does not open at all.
enum class UpdateOpen {
    // Another run of the tool may hold the file (the state file): the first try is made at once,
    // a file that does not open ends it at once (the caller creates it or does without), and a
    // read-only open is tried again only while another program holds the file for writing.
    at_once,
    // A closing program may still hold the file or be rewriting it (the IDE's settings): every
    // try follows a pause, and a file that does not open is tried again too.
    after_pause,
};

// open_file for a run that will write: while the file opens only for reading, it tries again as
// wait_until does (as `how` says) rather than work on a copy whose writes would be dropped; at
// the deadline, or for a cause that does not pass, it keeps a read-only open. True when the store
// holds the file, writable or not; false leaves it deferred on `path`.
bool open_file_for_update(PreferenceStore& store, const Platform& os, std::string_view path,
                          UpdateOpen how);

}  // namespace huebox
