#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>
#include <shlobj.h>

#include "locations.h"

namespace standin {
namespace {

std::string with_backslash(std::string folder) {
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

// Split by the system's rules, as a Windows program's runtime splits its parameters, rather
// than by huebox's own splitter: the line huebox restarts the IDE with then meets a reader of
// its own.
bool has_portable_parameter() {
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!words) return false;
    bool portable = false;
    for (int i = 1; i < count; ++i) portable = portable || lstrcmpiW(words[i], L"/PORTABLE") == 0;
    LocalFree(words);
    return portable;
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
