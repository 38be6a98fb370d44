// Where the stand-in keeps its files, as the installer expects of the IDE.
#pragma once

#include <string>

namespace standin {

struct Locations {
    std::string exe_path;      // as GetModuleFileNameA reports it
    std::string exe_dir;       // ends with a backslash
    bool portable = false;     // "/PORTABLE" among the program parameters
    std::string settings_dir;  // folder of "PureBasic.prefs" and "tools.prefs", ends with one
};

Locations find_locations();

}  // namespace standin
