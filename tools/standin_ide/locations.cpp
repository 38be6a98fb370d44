#include <windows.h>
// After windows.h, which it builds on.
#include <shlobj.h>

#include <string_view>
#include <vector>

#include "locations.h"

namespace standin {
namespace {

std::string with_backslash(std::string folder) {
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

// The words after the program's path: split at blanks, a leading double quote runs to the next.
std::vector<std::string> program_parameters(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        std::size_t end;
        if (line[i] == '"') {
            end = line.find('"', i + 1);
            if (end == std::string_view::npos) end = line.size();
            words.emplace_back(line.substr(i + 1, end - i - 1));
            ++end;
        } else {
            end = line.find(' ', i);
            if (end == std::string_view::npos) end = line.size();
            words.emplace_back(line.substr(i, end - i));
        }
        i = end;
    }
    if (!words.empty()) words.erase(words.begin());
    return words;
}

bool has_portable_parameter() {
    for (const std::string& word : program_parameters(GetCommandLineA()))
        if (lstrcmpiA(word.c_str(), "/PORTABLE") == 0) return true;
    return false;
}

std::string app_data_dir() {
    char path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path)))
        return {};
    return with_backslash(path);
}

}  // namespace

Locations find_locations() {
    Locations where;
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    path[MAX_PATH - 1] = '\0';
    where.exe_path = path;
    where.exe_dir = where.exe_path.substr(0, where.exe_path.find_last_of("\\/") + 1);
    where.portable = has_portable_parameter();
    // The folder is not created: the installer must see a missing one as the IDE would leave it.
    where.settings_dir = where.portable ? where.exe_dir : app_data_dir() + "Purebasic\\";
    return where;
}

}  // namespace standin
