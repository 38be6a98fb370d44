// Folder tests, creation and listing through the Windows file API.
#include <windows.h>

#include <cstring>

#include "platform/backend_win32.h"

namespace huebox::win32 {
namespace {

PathKind path_kind(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::missing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::folder : PathKind::file;
}

// "." and ".." are left out: they are no entries of the folder.
std::optional<std::vector<FolderEntry>> list_folder(const std::string& pattern) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        // The folder exists but nothing matches: listed, with no entries.
        if (GetLastError() == ERROR_FILE_NOT_FOUND) return std::vector<FolderEntry>{};
        return std::nullopt;
    }
    std::vector<FolderEntry> entries;
    do {
        if (std::strcmp(found.cFileName, ".") == 0 || std::strcmp(found.cFileName, "..") == 0)
            continue;
        entries.push_back(
            {found.cFileName, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return entries;
}

}  // namespace

void add_folder_functions(Platform& platform) {
    platform.path_kind = path_kind;
    platform.create_folder = [](const std::string& path) {
        if (CreateDirectoryA(path.c_str(), nullptr)) return true;
        record_failure();
        return false;
    };
    platform.list_folder = list_folder;
}

}  // namespace huebox::win32
