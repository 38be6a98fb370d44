// The keyboard focus of another program's window, and walking it with real Tab key presses.
#include "commands.h"

#include "cli.h"
#include "target_window.h"

namespace robot {
namespace {

// How long one key press may take to move the focus.
constexpr long kFocusMoveMs = 1000;

// The window's own control that holds the keyboard focus of its thread (a control's inner part,
// such as a combo box's edit, counts as the control), or null.
HWND focused_control(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    HWND focus = info.hwndFocus;
    if (!focus || !IsChild(window, focus)) return nullptr;
    while (GetParent(focus) != window) focus = GetParent(focus);
    return focus;
}

std::string control_name(HWND control) {
    return control ? std::to_string(GetDlgCtrlID(control)) : "none";
}

void press_tab(bool shift) {
    INPUT keys[4] = {};
    int count = 0;
    auto key = [&](WORD code, bool up) {
        keys[count].type = INPUT_KEYBOARD;
        keys[count].ki.wVk = code;
        keys[count].ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        ++count;
    };
    if (shift) key(VK_SHIFT, false);
    key(VK_TAB, false);
    key(VK_TAB, true);
    if (shift) key(VK_SHIFT, true);
    SendInput(count, keys, sizeof keys[0]);
}

// Key input goes to the foreground window, whichever it is.
bool bring_to_front(HWND window) {
    if (GetForegroundWindow() != window) SetForegroundWindow(window);
    return wait_for(kFocusMoveMs, [&] { return GetForegroundWindow() == window; });
}

int walk_focus(const Args& args, bool shift) {
    long count = 0;
    if (!parse_number(args[1], count)) return fail(kUsage, "COUNT must be a number");
    HWND window = target_window(args[0]);
    if (!window) return kFailed;
    if (!bring_to_front(window)) return fail(kFailed, "the window does not come to the front");
    for (long i = 0; i < count; ++i) {
        HWND before = focused_control(window), after = nullptr;
        press_tab(shift);
        if (!wait_for(kFocusMoveMs, [&] { return (after = focused_control(window)) != before; }))
            return fail(kFailed, "press " + std::to_string(i + 1) + " left the focus on " +
                                     control_name(before));
        print_line(control_name(after));
    }
    return kSucceeded;
}

}  // namespace

int focus(const Args& args) {
    HWND window = target_window(args[0]);
    if (!window) return kFailed;
    print_line(control_name(focused_control(window)));
    return kSucceeded;
}

int tab(const Args& args) { return walk_focus(args, false); }

int shift_tab(const Args& args) { return walk_focus(args, true); }

}  // namespace robot
