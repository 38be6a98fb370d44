// The controls of another program's window, addressed by their control ids: reading and setting
// texts, combo box items and selection, clicks, where controls and the window lie, and the
// close box.
#include "commands.h"

#include "cli.h"
#include "target_window.h"

namespace robot {
namespace {

std::string rect_text(const RECT& r) {
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " +
           std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top);
}

// The control with id args[1] of the window of class args[0]; on failure the exit code of the
// command, with the reason reported.
int find_target(const Args& args, HWND& control) {
    long id = 0;
    if (!parse_number(args[1], id)) return fail(kUsage, "CONTROL_ID must be a number");
    HWND window = target_window(args[0]);
    if (!window) return kFailed;
    control = GetDlgItem(window, static_cast<int>(id));
    if (!control) return fail(kFailed, "the window has no control " + args[1]);
    return kSucceeded;
}

// Asked in UTF-16 and turned into the ANSI code page here: under Wine an ANSI CB_GETLBTEXT from
// another process comes back as UTF-16 bytes.
bool item_text(HWND combo, LRESULT index, std::string& text) {
    LRESULT length = 0;
    if (!send(combo, CB_GETLBTEXTLEN, index, 0, length) || length == CB_ERR) return false;
    std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(wide.data()),
                             SMTO_ABORTIFHUNG, kMessageTimeoutMs, &copied) ||
        static_cast<LRESULT>(copied) == CB_ERR)
        return false;
    wide.resize(copied);
    text.assign(WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                    0, nullptr, nullptr),
                '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                        static_cast<int>(text.size()), nullptr, nullptr);
    return true;
}

}  // namespace

int combo_items(const Args& args) {
    HWND combo = nullptr;
    if (const int code = find_target(args, combo)) return code;
    LRESULT count = 0;
    if (!send(combo, CB_GETCOUNT, 0, 0, count) || count == CB_ERR)
        return fail(kFailed, "control " + args[1] + " gives no item count");
    for (LRESULT i = 0; i < count; ++i) {
        std::string text;
        if (!item_text(combo, i, text))
            return fail(kFailed, "item " + std::to_string(i) + " has no text");
        print_line(text);
    }
    return kSucceeded;
}

int combo_select(const Args& args) {
    long index = 0;
    if (!parse_number(args[2], index)) return fail(kUsage, "INDEX must be a number");
    HWND combo = nullptr;
    if (const int code = find_target(args, combo)) return code;
    LRESULT selected = 0;
    if (!send(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0, selected) || selected != index)
        return fail(kFailed, "control " + args[1] + " has no item " + args[2]);
    // Posted, as the notification of a user's choice arrives while the window's own message loop
    // dispatches that input. A message sent from another process is handled inside the target's
    // GetMessage, which does not return for it, so its event loop may not look at it at once.
    PostMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
    return kSucceeded;
}

int combo_item_height(const Args& args) {
    HWND combo = nullptr;
    if (const int code = find_target(args, combo)) return code;
    LRESULT height = 0;
    if (!send(combo, CB_GETITEMHEIGHT, 0, 0, height) || height == CB_ERR)
        return fail(kFailed, "control " + args[1] + " gives no item height");
    print_line(std::to_string(height));
    return kSucceeded;
}

int get_text(const Args& args) {
    HWND control = nullptr;
    if (const int code = find_target(args, control)) return code;
    const std::optional<std::string> text = window_text(control);
    if (!text) return fail(kFailed, "control " + args[1] + " gives no text");
    print_line(*text);
    return kSucceeded;
}

int set_text(const Args& args) {
    HWND control = nullptr;
    if (const int code = find_target(args, control)) return code;
    LRESULT done = 0;
    if (!send(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(args[2].c_str()), done) || !done)
        return fail(kFailed, "control " + args[1] + " took no text");
    return kSucceeded;
}

int click(const Args& args) {
    HWND button = nullptr;
    if (const int code = find_target(args, button)) return code;
    // A user cannot click a greyed button either.
    if (!IsWindowEnabled(button)) return fail(kFailed, "control " + args[1] + " is disabled");
    // Posted: the click may open a modal dialog, and SendMessage would wait until it closed.
    PostMessageA(button, BM_CLICK, 0, 0);
    return kSucceeded;
}

int is_enabled(const Args& args) {
    HWND control = nullptr;
    if (const int code = find_target(args, control)) return code;
    print_line(IsWindowEnabled(control) ? "1" : "0");
    return kSucceeded;
}

int child_rect(const Args& args) {
    HWND control = nullptr;
    if (const int code = find_target(args, control)) return code;
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    print_line(rect_text(r));
    return kSucceeded;
}

int child_rects(const Args& args) {
    HWND window = target_window(args[0]);
    if (!window) return kFailed;
    // The children in their Z order, which is the order of their creation.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
        print_line(std::to_string(GetDlgCtrlID(child)) + " " + rect_text(r));
    }
    return kSucceeded;
}

int client_size(const Args& args) {
    HWND window = target_window(args[0]);
    if (!window) return kFailed;
    RECT r;
    GetClientRect(window, &r);
    print_line(std::to_string(r.right) + " " + std::to_string(r.bottom));
    return kSucceeded;
}

int window_rect(const Args& args) {
    HWND window = target_window(args[0]);
    if (!window) return kFailed;
    RECT r;
    GetWindowRect(window, &r);
    print_line(rect_text(r));
    return kSucceeded;
}

int window_title(const Args& args) {
    HWND window = target_window(args[0]);
    if (!window) return kFailed;
    const std::optional<std::string> text = window_text(window);
    if (!text) return fail(kFailed, "the window gives no text");
    print_line(*text);
    return kSucceeded;
}

int window_enabled(const Args& args) {
    HWND window = target_window(args[0]);
    if (!window) return kFailed;
    print_line(IsWindowEnabled(window) ? "1" : "0");
    return kSucceeded;
}

int close_box(const Args& args) {
    HWND window = target_window(args[0]);
    if (!window) return kFailed;
    // What a click on the close box or Alt+F4 ends in: the input arrives through the window's
    // message loop, whose default handling turns SC_CLOSE into WM_CLOSE there.
    PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return kSucceeded;
}

}  // namespace robot
