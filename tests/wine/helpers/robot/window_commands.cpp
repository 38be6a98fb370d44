// Waiting for windows to appear and go, asking them to close, and telling them of a new DPI.
#include "commands.h"

#include "cli.h"
#include "target_window.h"

namespace robot {
namespace {

// How long a window may take to handle WM_CLOSE: the stand-in IDE starts a program meanwhile.
constexpr UINT kCloseTimeoutMs = 10000;

}  // namespace

int wait_window(const Args& args) {
    long timeout_ms = 0;
    if (!parse_number(args[1], timeout_ms)) return fail(kUsage, "TIMEOUT_MS must be a number");
    HWND window = nullptr;
    if (!wait_for(timeout_ms, [&] { return (window = find_window(args[0])) != nullptr; }))
        return fail(kFailed, "no window of class " + args[0] + " after " + args[1] + " ms");
    print_line(handle_text(window));
    return kSucceeded;
}

int wait_gone(const Args& args) {
    long timeout_ms = 0;
    if (!parse_number(args[1], timeout_ms)) return fail(kUsage, "TIMEOUT_MS must be a number");
    if (!wait_for(timeout_ms, [&] { return find_window(args[0]) == nullptr; }))
        return fail(kFailed,
                    "a window of class " + args[0] + " still exists after " + args[1] + " ms");
    return kSucceeded;
}

int close_window(const Args& args) {
    HWND window = target_window(args[0]);
    if (!window) return kFailed;
    // Returns once the window's procedure has handled the message, which for the stand-in IDE
    // includes starting its exit tools; a window that does not answer ends the command at the
    // limit rather than the robot.
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutA(window, WM_CLOSE, 0, 0, SMTO_NORMAL, kCloseTimeoutMs, &ignored))
        return fail(kFailed, "the window did not handle WM_CLOSE within " +
                                 std::to_string(kCloseTimeoutMs) + " ms");
    return kSucceeded;
}

int dpi_changed(const Args& args) {
    long dpi = 0;
    if (!parse_number(args[1], dpi) || dpi <= 0 || dpi > 0xFFFF)
        return fail(kUsage, "DPI must be a number from 1 to 65535");
    HWND window = target_window(args[0]);
    if (!window) return kFailed;
    // What the system sends when a window moves to a monitor of another DPI, with the frame it
    // suggests: here the one the window has, which it then sizes for the DPI itself.
    RECT suggested;
    GetWindowRect(window, &suggested);
    const RemoteCopy remote(window, &suggested, sizeof suggested);
    if (!remote.address) return fail(kFailed, "cannot copy the frame into the window's process");
    LRESULT ignored = 0;
    if (!send(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(remote.address),
              ignored))
        return fail(kFailed, "the window did not answer WM_DPICHANGED");
    return kSucceeded;
}

}  // namespace robot
