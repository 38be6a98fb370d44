// Windows paths onto the Linux file system; private to the posix backend.
#pragma once

#include <string>

namespace huebox::posix {

// Backslashes become slashes and a drive prefix ("C:", "Z:") is dropped, so an absolute Windows
// path names the same place under /. Each component that does not exist as written is looked up
// ignoring ASCII letter case; among several matches the lowest in byte order wins. A component
// that matches nothing is kept as written, so a new file gets the caller's letter case.
std::string native_path(const std::string& windows_path);

}  // namespace huebox::posix
