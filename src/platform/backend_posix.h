// The parts of the posix platform table, each filled in by the file of the same name, and the
// helpers they share; private to the posix backend (and its tests).
#pragma once

#include <dirent.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace huebox::posix {

void add_file_functions(Platform& platform);       // files_posix.cpp: file_*
void add_folder_functions(Platform& platform);     // folders_posix.cpp
void add_process_functions(Platform& platform);    // processes_posix.cpp: other programs
void add_requester_functions(Platform& platform);  // requesters_posix.cpp
void add_window_functions(Platform& platform);     // window_posix.cpp: window_*, control_*
void add_picture_functions(Platform& platform);    // picture_posix.cpp: decode, shrink

// paths_posix.cpp: Windows paths onto the Linux file system. Backslashes become slashes and a
// drive prefix ("C:", "Z:") is dropped, so an absolute Windows path names the same place under
// /. Each component that does not exist as written is looked up ignoring ASCII letter case;
// among several matches the lowest in byte order wins. A component that matches nothing is kept
// as written, so a new file gets the caller's letter case.
std::string native_path(const std::string& windows_path);

// An open folder listing, closed however its reader leaves, out of memory included.
struct CloseListing {
    void operator()(DIR* listing) const { closedir(listing); }
};
using Listing = std::unique_ptr<DIR, CloseListing>;

// processes_posix.cpp: the words of a Windows-style command line. Blanks and tabs separate
// words; a word that begins with a double quote runs to the next double quote (or the end),
// without the quotes, and what follows that quote starts the next word. Any other word runs to
// the next blank as written.
std::vector<std::string> command_words(const std::string& command_line);

// system_posix.cpp: the arguments as one Windows-style command line: an argument that is empty
// or holds a blank or a tab is wrapped in double quotes; arguments are joined by single blanks.
std::string windows_command_line(const std::vector<std::string>& arguments);

// system_posix.cpp: keeps the errno of a failed call, for last_error_text; called by each
// failing call the table's contract names.
void record_failure(int error);

// Makes a system call again for as long as a signal interrupts it (-1 with errno EINTR) and
// gives its last result. Never for close(): Linux has released the descriptor by then, and it
// may already belong to someone else.
template <typename Call>
auto restart_interrupted(Call call) {
    decltype(call()) result;
    do {
        result = call();
    } while (result == -1 && errno == EINTR);
    return result;
}

}  // namespace huebox::posix
