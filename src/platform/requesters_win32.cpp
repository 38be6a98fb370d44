// The system's requesters: save-file, folder browser and message boxes, without icons.
#include <windows.h>
// After windows.h, which they build on.
#include <commdlg.h>
#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <vector>

#include "platform/backend_win32.h"

namespace huebox::win32 {
namespace {

// Room for any path the system allows (32767 characters and the end): with MAX_PATH, a longer
// name typed in crashes the requester inside comdlg32 under Wine.
constexpr DWORD requester_path_room = 32 * 1024;

// A requester is modal over the foreground window only when that window is this program's;
// a window of another program must not be disabled by it. Asked first by every requester, so
// the UI start-up comes before any of them.
HWND owner_window() {
    start_ui();
    HWND window = GetForegroundWindow();
    DWORD process = 0;
    if (window != nullptr) GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId() ? window : nullptr;
}

std::string save_file_requester(const SaveFileRequest& request) {
    // One description and pattern pair, the list ended by an empty pair.
    std::string filter = request.filter_description;
    filter += '\0';
    filter += request.filter_pattern;
    filter += '\0';
    filter += '\0';

    std::vector<char> file(requester_path_room);
    request.initial_name.copy(
        file.data(), std::min<std::size_t>(request.initial_name.size(), requester_path_room - 1));

    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner_window();
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = requester_path_room;
    dialog.lpstrInitialDir = request.initial_folder.c_str();
    dialog.lpstrTitle = request.title.c_str();
    // No default extension and no overwrite prompt: the caller decides both.
    dialog.Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameA(&dialog)) return "";
    return file.data();
}

std::string folder_requester(const std::string& prompt) {
    char display_name[MAX_PATH] = {};
    BROWSEINFOA browse{};
    browse.hwndOwner = owner_window();
    browse.pszDisplayName = display_name;
    browse.lpszTitle = prompt.c_str();
    browse.ulFlags = BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
    LPITEMIDLIST items = SHBrowseForFolderA(&browse);
    if (items == nullptr) return "";
    char path[MAX_PATH] = {};
    const BOOL found = SHGetPathFromIDListA(items, path);
    CoTaskMemFree(items);
    return found ? path : "";
}

}  // namespace

void add_requester_functions(Platform& platform) {
    platform.save_file_requester = save_file_requester;
    platform.folder_requester = folder_requester;
    platform.ask_yes_no = [](const std::string& title, const std::string& text) {
        return MessageBoxA(owner_window(), text.c_str(), title.c_str(), MB_YESNO) == IDYES;
    };
    platform.show_message = [](const std::string& title, const std::string& text) {
        MessageBoxA(owner_window(), text.c_str(), title.c_str(), MB_OK);
    };
}

}  // namespace huebox::win32
