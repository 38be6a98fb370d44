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

// Each filter's description and pattern, the list ended by an empty pair.
std::string filter_list(const std::vector<FileFilter>& filters) {
    std::string list;
    for (const FileFilter& f : filters) {
        list += f.description;
        list += '\0';
        list += f.pattern;
        list += '\0';
    }
    return list + '\0';
}

// What both file requesters share: the owner, the filters with the first selected, the answer's
// buffer and the title. The texts must outlive the requester.
OPENFILENAMEA file_dialog(const std::string& filters, std::vector<char>& file,
                          const std::string& title) {
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner_window();
    dialog.lpstrFilter = filters.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    // One NUL kept back, so that a list of several files always ends in two.
    dialog.nMaxFile = static_cast<DWORD>(file.size() - 1);
    dialog.lpstrTitle = title.c_str();
    return dialog;
}

std::string save_file_requester(const SaveFileRequest& request) {
    const std::string filters = filter_list({{request.filter_description, request.filter_pattern}});
    std::vector<char> file(requester_path_room);
    request.initial_name.copy(
        file.data(), std::min<std::size_t>(request.initial_name.size(), requester_path_room - 2));
    OPENFILENAMEA dialog = file_dialog(filters, file, request.title);
    dialog.lpstrInitialDir = request.initial_folder.c_str();
    // No default extension and no overwrite prompt: the caller decides both.
    dialog.Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameA(&dialog)) return "";
    return file.data();
}

// OFN_EXPLORER's answer: one full path, or with several files the folder and then each name,
// every one ended by a NUL and the whole by another.
std::vector<std::string> chosen_paths(const std::vector<char>& answer) {
    std::vector<std::string> parts;
    for (const char* part = answer.data(); *part != '\0'; part += parts.back().size() + 1)
        parts.emplace_back(part);
    if (parts.size() < 2) return parts;
    std::string folder = parts.front();
    if (folder.back() != '\\') folder += '\\';  // a drive's root ends with one already
    std::vector<std::string> paths;
    for (std::size_t i = 1; i < parts.size(); ++i) paths.push_back(folder + parts[i]);
    return paths;
}

std::vector<std::string> open_files_requester(const OpenFilesRequest& request) {
    const std::string filters = filter_list(request.filters);
    std::vector<char> file(requester_path_room);  // zeroed: an empty initial name
    OPENFILENAMEA dialog = file_dialog(filters, file, request.title);
    dialog.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY |
                   OFN_NOCHANGEDIR;
    // Too many files for the buffer fail the call as a cancel would: nothing is imported.
    if (!GetOpenFileNameA(&dialog)) return {};
    return chosen_paths(file);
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
    platform.open_files_requester = open_files_requester;
    platform.ask_yes_no = [](const std::string& title, const std::string& text) {
        return MessageBoxA(owner_window(), text.c_str(), title.c_str(), MB_YESNO) == IDYES;
    };
    platform.show_message = [](const std::string& title, const std::string& text) {
        MessageBoxA(owner_window(), text.c_str(), title.c_str(), MB_OK);
    };
}

}  // namespace huebox::win32
