// Whole-file reads and log lines for the stand-in.
#pragma once

#include <string>
#include <string_view>

namespace standin {

// The file's text in the ANSI code page: a file that starts with the UTF-8 mark is converted
// and loses the mark. A file that cannot be read gives the empty text.
std::string read_settings_text(const std::string& path);

// Appends line and a LF (the tests read the log on Linux); creates the file when missing.
void append_line(const std::string& path, std::string_view line);

}  // namespace standin
