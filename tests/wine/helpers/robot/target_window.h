// Finding the window a command acts on, talking to it across processes, and waiting for a
// condition.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace robot {

// How long another program's window may take to answer one message.
constexpr UINT kMessageTimeoutMs = 1000;

// The first visible top-level window of that class (compared ignoring letter case, as Windows
// does) that fits, or null; without fits, the first of that class.
HWND find_window(const std::string& class_name, const std::function<bool(HWND)>& fits = {});

// find_window, with "no window of class ..." reported when there is none.
HWND target_window(const std::string& class_name);

// SendMessageTimeoutA with the time limit above, so a hung target ends the command instead of
// the robot; false when the window did not answer in time. The system carries the strings of
// the standard messages across processes.
bool send(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);

// The text of another program's window or control, asked for with WM_GETTEXT: GetWindowText
// does not ask another process. Nothing when the window does not answer.
std::optional<std::string> window_text(HWND window);

// A copy of some bytes in the memory of the process that owns a window, for a message whose
// parameter points to data the window reads in its own process; freed with the object. address
// is null when the copy could not be made.
struct RemoteCopy {
    HANDLE process = nullptr;
    void* address = nullptr;

    RemoteCopy(HWND window, const void* data, SIZE_T bytes);
    RemoteCopy(const RemoteCopy&) = delete;
    RemoteCopy& operator=(const RemoteCopy&) = delete;
    ~RemoteCopy();
};

// Tests done() every 20 ms until it holds (true) or timeout_ms have passed (false); the first
// test comes at once.
bool wait_for(long timeout_ms, const std::function<bool()>& done);

// A window handle in decimal, as the tests and the IDE's environment variable write it.
std::string handle_text(HWND window);

}  // namespace robot
