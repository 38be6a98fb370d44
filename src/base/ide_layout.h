// Where the IDE keeps its files, and what it tells the tools it starts. An installation is a
// folder (ending with a backslash) holding the IDE's exe; the IDE runs portable, with its
// settings and tools files beside the exe, only when started with "/PORTABLE", and otherwise
// keeps them under the user's application-data folder.
#pragma once

#include <string>
#include <string_view>

#include "base/base.h"

namespace huebox {

// The variable the IDE sets for every tool it starts with its main window's handle in decimal.
inline constexpr char ide_window_variable[] = "PB_TOOL_MainWindow";
// The program parameter that makes the IDE run portable.
inline constexpr char ide_portable_parameter[] = "/PORTABLE";

// The IDE's exe's full path as the IDE hands it to the tools it starts ("PB_TOOL_IDE"), with one
// pair of outer double quotes taken off: the path names the IDE's group in the state file and
// the folder it runs in, and neither holds quotes. "" when unset.
std::string ide_exe_from_environment(const Platform& os);

// folder + the IDE's exe name.
std::string ide_exe_in(std::string_view folder);
// The settings and tools files of the installation in `folder`: beside the exe when it runs
// portable, else in user_data_dir + "Purebasic\" (which the IDE makes, never this tool).
std::string ide_settings_path(const Platform& os, std::string_view folder, bool portable);
std::string ide_tools_path(const Platform& os, std::string_view folder, bool portable);
// Whether settings_path is the portable settings file of the installation in `folder`, compared
// as Windows compares file names; how a run that knows only the two paths tells that the IDE
// runs portable. Allocates nothing, so that the "End" run can tell it when memory has run out.
bool is_portable_settings_path(std::string_view settings_path, std::string_view folder);

}  // namespace huebox
