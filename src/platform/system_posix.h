// Process services of the posix backend that its test reaches directly.
#pragma once

#include <string>
#include <vector>

namespace huebox::posix {

// The arguments as one Windows-style command line: an argument that is empty or holds a blank or
// a tab is wrapped in double quotes; arguments are joined by single blanks.
std::string windows_command_line(const std::vector<std::string>& arguments);

}  // namespace huebox::posix
