// Answering the system's dialogs that another program shows: message boxes, the folder browser
// and the save-file requester. All of them are top-level windows of the class "#32770"; each
// command waits for the first visible one that has the controls it needs, acts on it through
// messages and, where it closes the dialog, waits until the dialog has gone, so the next
// command cannot find the same dialog again.
#include <windows.h>
// After windows.h, which it builds on.
#include <shlobj.h>

#include <functional>
#include <string>

#include "cli.h"
#include "commands.h"
#include "target_window.h"

namespace robot {
namespace {

constexpr int kMessageTextId = 0xFFFF;  // the text of a message box
constexpr int kFolderTreeId = 0x3741;
constexpr int kFolderNameId = 0x3745;  // the folder browser's edit: the selected folder's name
// The save requester's ComboBoxEx32, its ComboBox and their Edit all have this id.
constexpr int kFileNameId = 0x47C;
// How long one selection request may take to show before it is sent again.
constexpr long kSelectionShowMs = 300;

// A command's whole time limit, on the tick counter: waiting for its dialog and acting on it.
using Deadline = ULONGLONG;

long ms_left(Deadline deadline) {
    const ULONGLONG now = GetTickCount64();
    return now >= deadline ? 0 : static_cast<long>(deadline - now);
}

struct ControlSearch {
    int id;
    const char* class_name;
    HWND found;
};

BOOL CALLBACK check_control(HWND control, LPARAM search_address) {
    auto& search = *reinterpret_cast<ControlSearch*>(search_address);
    char name[64] = {};
    if (GetDlgCtrlID(control) != search.id || !GetClassNameA(control, name, sizeof name))
        return TRUE;
    if (lstrcmpiA(name, search.class_name) != 0) return TRUE;
    search.found = control;
    return FALSE;
}

// A control at any depth below the dialog, by id and class.
HWND find_control(HWND dialog, int id, const char* class_name) {
    ControlSearch search{id, class_name, nullptr};
    EnumChildWindows(dialog, check_control, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND wait_dialog(Deadline deadline, const std::function<bool(HWND dialog)>& fits) {
    HWND dialog = nullptr;
    wait_for(ms_left(deadline), [&] { return (dialog = find_window("#32770", fits)) != nullptr; });
    return dialog;
}

// The text, or the empty text when the window does not answer.
std::string shown_text(HWND window) { return window_text(window).value_or(""); }

bool gone(HWND dialog) { return !IsWindow(dialog) || !IsWindowVisible(dialog); }

// Posted: the click may open another modal dialog, and SendMessage would wait for that one.
int click_until_gone(HWND dialog, HWND button, Deadline deadline) {
    PostMessageA(button, BM_CLICK, 0, 0);
    if (!wait_for(ms_left(deadline), [&] { return gone(dialog); }))
        return fail(kFailed, "the dialog is still open after the click");
    return kSucceeded;
}

bool parse_timeout(const std::string& text, Deadline& deadline) {
    long timeout_ms = 0;
    if (!parse_number(text, timeout_ms)) return false;
    deadline = GetTickCount64() + static_cast<ULONGLONG>(timeout_ms);
    return true;
}

int click_button(long id, Deadline deadline) {
    HWND button = nullptr;
    HWND dialog = wait_dialog(deadline, [&](HWND candidate) {
        return (button = find_control(candidate, static_cast<int>(id), "Button")) != nullptr;
    });
    if (!dialog) return fail(kFailed, "no dialog with button " + std::to_string(id));
    return click_until_gone(dialog, button, deadline);
}

// The name the folder browser shows for a folder: its last path component.
std::string folder_name(std::string path) {
    while (!path.empty() && path.back() == '\\') path.pop_back();
    return path.substr(path.find_last_of('\\') + 1);
}

// BFFM_SETSELECTIONW takes a pointer that the dialog reads in its own process, so the path is
// copied there first. Under Wine the first request on a fresh prefix can be lost, so it is sent
// again until the folder's name shows in the edit under the tree. Returns the number of
// requests sent, 0 when the selection never showed.
int select_folder(HWND dialog, const std::string& path, Deadline deadline) {
    std::wstring wide(MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    const RemoteCopy remote(dialog, wide.data(), wide.size() * sizeof(wchar_t));
    if (!remote.address) return 0;
    HWND name_box = find_control(dialog, kFolderNameId, "Edit");
    const std::string wanted = folder_name(path);
    auto shown = [&] { return lstrcmpiA(shown_text(name_box).c_str(), wanted.c_str()) == 0; };
    for (int requests = 1;; ++requests) {
        SendMessageTimeoutW(dialog, BFFM_SETSELECTIONW, TRUE,
                            reinterpret_cast<LPARAM>(remote.address), SMTO_ABORTIFHUNG,
                            kMessageTimeoutMs, nullptr);
        const long left = ms_left(deadline);
        if (wait_for(left < kSelectionShowMs ? left : kSelectionShowMs, shown)) return requests;
        if (ms_left(deadline) == 0) return 0;
    }
}

}  // namespace

int dialog_text(const Args& args) {
    Deadline deadline = 0;
    if (!parse_timeout(args[0], deadline)) return fail(kUsage, "TIMEOUT_MS must be a number");
    HWND text = nullptr;
    HWND dialog = wait_dialog(deadline, [&](HWND candidate) {
        return (text = find_control(candidate, kMessageTextId, "Static")) != nullptr;
    });
    if (!dialog) return fail(kFailed, "no message box after " + args[0] + " ms");
    print_line(shown_text(dialog));
    print_line(shown_text(text));
    return kSucceeded;
}

int dialog_click(const Args& args) {
    long id = 0;
    Deadline deadline = 0;
    if (!parse_number(args[0], id)) return fail(kUsage, "BUTTON_ID must be a number");
    if (!parse_timeout(args[1], deadline)) return fail(kUsage, "TIMEOUT_MS must be a number");
    return click_button(id, deadline);
}

int cancel_dialog(const Args& args) {
    Deadline deadline = 0;
    if (!parse_timeout(args[0], deadline)) return fail(kUsage, "TIMEOUT_MS must be a number");
    return click_button(IDCANCEL, deadline);
}

int choose_folder(const Args& args) {
    Deadline deadline = 0;
    if (!parse_timeout(args[1], deadline)) return fail(kUsage, "TIMEOUT_MS must be a number");
    HWND dialog = wait_dialog(deadline, [](HWND candidate) {
        return find_control(candidate, kFolderTreeId, "SysTreeView32") != nullptr;
    });
    if (!dialog) return fail(kFailed, "no folder browser after " + args[1] + " ms");
    const int requests = select_folder(dialog, args[0], deadline);
    if (requests == 0) return fail(kFailed, "the folder browser did not select " + args[0]);
    HWND ok = find_control(dialog, IDOK, "Button");
    if (!ok) return fail(kFailed, "the folder browser has no OK button");
    // For the test's log: how often Wine needed asking.
    print_line("selected after " + std::to_string(requests) + " request(s)");
    return click_until_gone(dialog, ok, deadline);
}

int save_as(const Args& args) {
    Deadline deadline = 0;
    if (!parse_timeout(args[1], deadline)) return fail(kUsage, "TIMEOUT_MS must be a number");
    HWND name_box = nullptr;
    HWND dialog = wait_dialog(deadline, [&](HWND candidate) {
        return (name_box = find_control(candidate, kFileNameId, "Edit")) != nullptr;
    });
    if (!dialog) return fail(kFailed, "no save-file requester after " + args[1] + " ms");
    HWND ok = find_control(dialog, IDOK, "Button");
    if (!ok) return fail(kFailed, "the save-file requester has no OK button");
    LRESULT done = 0;
    if (!send(name_box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(args[0].c_str()), done))
        return fail(kFailed, "the file name could not be entered");
    return click_until_gone(dialog, ok, deadline);
}

}  // namespace robot
