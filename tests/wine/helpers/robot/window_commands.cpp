// Waiting for windows to appear and go, and asking them to close.
#include "commands.h"

#include "cli.h"
#include "target_window.h"

namespace robot {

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
    // SendMessage returns only once the window's procedure has handled the message.
    SendMessageA(window, WM_CLOSE, 0, 0);
    return kSucceeded;
}

}  // namespace robot
