// Other programs: their windows, and starting them.
#include <windows.h>
// After windows.h, which they build on.
#include <objbase.h>
#include <shellapi.h>

#include <new>

#include "platform/backend_win32.h"

namespace huebox::win32 {
namespace {

HWND window_handle(std::int64_t window) {
    return reinterpret_cast<HWND>(static_cast<std::intptr_t>(window));
}

bool start_process(const std::string& command_line) {
    // CreateProcessA may write into the command line, so it gets a copy of its own. Without
    // memory for it, false: the caller's shell fallback needs none.
    std::string line;
    try {
        line = command_line;
    } catch (const std::bad_alloc&) {
        return false;
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

void shell_open(const std::string& target, const std::string& parameters,
                const std::string& working_folder) {
    // The shell may hand the action to a COM extension, so it asks for COM on the calling
    // thread, apartment-threaded and without OLE1 DDE. The "End" run has not started it (it
    // shows no UI); the window has, in the same apartment, and then this only counts it up.
    const bool com_started =
        SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    // No verb: the default action of the target's type.
    ShellExecuteA(nullptr, nullptr, target.c_str(),
                  parameters.empty() ? nullptr : parameters.c_str(),
                  working_folder.empty() ? nullptr : working_folder.c_str(), SW_SHOWNORMAL);
    if (com_started) CoUninitialize();
}

}  // namespace

void add_process_functions(Platform& platform) {
    platform.window_exists = [](std::int64_t window) {
        return IsWindow(window_handle(window)) != 0;
    };
    // SendMessage returns only once the window's procedure has handled the message. The handle
    // comes from the environment: one that names no window, such as HWND_BROADCAST, must not
    // reach SendMessage, which would close every top-level window.
    platform.close_window = [](std::int64_t window) {
        HWND target = window_handle(window);
        if (IsWindow(target)) SendMessageA(target, WM_CLOSE, 0, 0);
    };
    platform.start_process = start_process;
    platform.shell_open = shell_open;
}

}  // namespace huebox::win32
