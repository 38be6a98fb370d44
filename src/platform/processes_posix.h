// Time and other programs in the posix platform table; private to the posix backend.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace huebox::posix {

// Fills tick_count, pause, window_exists, close_window, start_process and shell_open of
// `platform`.
void add_process_functions(Platform& platform);

// The words of a Windows-style command line. Blanks and tabs separate words; a word that begins
// with a double quote runs to the next double quote (or the end), without the quotes, and what
// follows that quote starts the next word. Any other word runs to the next blank as written.
std::vector<std::string> command_words(const std::string& command_line);

}  // namespace huebox::posix
