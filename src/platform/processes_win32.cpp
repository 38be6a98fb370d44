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
                        &startup, &process)) {
        record_failure();
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

// A result of ShellExecute of 32 or less as a system error code: below 26 it is one already (0
// means out of memory); the shell's own codes, 26 to 32, stand for these. The thread's last error
// need not tell the cause: it may still hold that of an earlier call.
unsigned long shell_error(INT_PTR result) {
    switch (result) {
        case 0: return ERROR_NOT_ENOUGH_MEMORY;
        case SE_ERR_SHARE: return ERROR_SHARING_VIOLATION;
        case SE_ERR_ASSOCINCOMPLETE:
        case SE_ERR_NOASSOC: return ERROR_NO_ASSOCIATION;
        case SE_ERR_DDETIMEOUT:
        case SE_ERR_DDEFAIL:
        case SE_ERR_DDEBUSY: return ERROR_DDE_FAIL;
        case SE_ERR_DLLNOTFOUND: return ERROR_DLL_NOT_FOUND;
        default: return static_cast<unsigned long>(result);
    }
}

bool shell_open(const std::string& target, const std::string& parameters,
                const std::string& working_folder) {
    // The shell may hand the action to a COM extension, so it asks for COM on the calling
    // thread, apartment-threaded and without OLE1 DDE. The "End" run has not started it (it
    // shows no UI); the window has, in the same apartment, and then this only counts it up.
    const bool com_started =
        SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    // No verb: the default action of the target's type.
    const INT_PTR result = reinterpret_cast<INT_PTR>(ShellExecuteA(
        nullptr, nullptr, target.c_str(), parameters.empty() ? nullptr : parameters.c_str(),
        working_folder.empty() ? nullptr : working_folder.c_str(), SW_SHOWNORMAL));
    const bool opened = result > 32;
    if (!opened) record_failure(shell_error(result));
    if (com_started) CoUninitialize();
    return opened;
}

}  // namespace

void add_process_functions(Platform& platform) {
    platform.window_exists = [](std::int64_t window) {
        return IsWindow(window_handle(window)) != 0;
    };
    // SendMessageTimeout returns once the window's procedure has handled the message, or at the
    // limit: SendMessage would wait for ever on a program that has stopped answering. Not
    // SMTO_ABORTIFHUNG, so that an IDE busy for a while still gets its close in time. The handle
    // comes from the environment: one that names no window, such as HWND_BROADCAST, must not
    // reach SendMessageTimeout, which would close every top-level window.
    platform.close_window = [](std::int64_t window) {
        HWND target = window_handle(window);
        DWORD_PTR ignored = 0;
        if (IsWindow(target))
            SendMessageTimeoutA(target, WM_CLOSE, 0, 0, SMTO_NORMAL, wait_limit_ms, &ignored);
    };
    platform.start_process = start_process;
    platform.shell_open = shell_open;
}

}  // namespace huebox::win32
