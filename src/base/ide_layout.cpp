// The IDE's files for an installation folder.
#include "base/ide_layout.h"

namespace huebox {
namespace {

constexpr char ide_path_variable[] = "PB_TOOL_IDE";
constexpr char exe_name[] = "PureBasic.exe";
constexpr char settings_name[] = "PureBasic.prefs";
constexpr char tools_name[] = "tools.prefs";
constexpr char installed_folder[] = "Purebasic\\";  // under user_data_dir

std::string ide_file(const Platform& os, std::string_view folder, bool portable,
                     std::string_view name) {
    return (portable ? std::string(folder) : user_data_dir(os) + installed_folder) +
           std::string(name);
}

}  // namespace

std::string ide_exe_from_environment(const Platform& os) {
    std::string path = os.environment_variable(ide_path_variable);
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') {
        path.pop_back();
        path.erase(0, 1);
    }
    return path;
}

std::string ide_exe_in(std::string_view folder) { return std::string(folder) + exe_name; }

std::string ide_settings_path(const Platform& os, std::string_view folder, bool portable) {
    return ide_file(os, folder, portable, settings_name);
}

std::string ide_tools_path(const Platform& os, std::string_view folder, bool portable) {
    return ide_file(os, folder, portable, tools_name);
}

bool is_portable_settings_path(std::string_view settings_path, std::string_view folder) {
    const std::string_view name = settings_name;
    return settings_path.size() == folder.size() + name.size() &&
           names_match(settings_path.substr(0, folder.size()), folder) &&
           names_match(settings_path.substr(folder.size()), name);
}

}  // namespace huebox
