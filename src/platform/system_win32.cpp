// The program's own process, time and UI start-up through the Windows API, and the assembled
// table.
#include <windows.h>
// After windows.h, which they build on.
#include <commctrl.h>
#include <objbase.h>
#include <shlobj.h>

#include "platform/backend_win32.h"

namespace huebox {
namespace win32 {
namespace {

// init_ui only allows the UI start-up, which waits for the first window or requester.
bool ui_allowed = false;
bool ui_started = false;
// Loaded for AlphaBlend at the UI start-up, released at shut-down.
HMODULE alpha_blend_library = nullptr;
// CoUninitialize must only balance a CoInitialize that succeeded.
bool com_initialised = false;

LocalDate today() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay};
}

std::string exe_path() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    // Older systems leave a path that fills the buffer unterminated.
    path[MAX_PATH - 1] = '\0';
    return path;
}

std::string environment_variable(const std::string& name) {
    std::string value(256, '\0');
    for (;;) {
        const DWORD n =
            GetEnvironmentVariableA(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
        // 0: unset or empty. Larger than the buffer: the size needed, terminator included.
        if (n < value.size()) {
            value.resize(n);
            return value;
        }
        value.resize(n);
    }
}

std::optional<std::string> app_data_folder() {
    LPITEMIDLIST items = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &items))) return std::nullopt;
    char path[MAX_PATH] = {};
    const BOOL found = SHGetPathFromIDListA(items, path);
    CoTaskMemFree(items);
    if (!found) return std::nullopt;
    return std::string(path);
}

void release_ui() {
    // The image box draws with the library, so the window goes first.
    close_main_window();
    if (alpha_blend_library != nullptr) {
        FreeLibrary(alpha_blend_library);
        alpha_blend_library = nullptr;
    }
    if (com_initialised) {
        CoUninitialize();
        com_initialised = false;
    }
    ui_allowed = ui_started = false;
}

}  // namespace

AnyFunction loaded_function(const char* library, const char* name) {
    HMODULE module = GetModuleHandleA(library);
    if (module == nullptr) return nullptr;
    // Through void (*)(), which converts to any function type without a warning.
    return reinterpret_cast<AnyFunction>(GetProcAddress(module, name));
}

void start_ui() {
    if (!ui_allowed || ui_started) return;
    ui_started = true;
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);
    com_initialised = SUCCEEDED(CoInitialize(nullptr));
    alpha_blend_library = LoadLibraryA("msimg32.dll");
}

}  // namespace win32

const Platform& system_platform() {
    static const Platform platform = [] {
        Platform p;
        win32::add_file_functions(p);
        win32::add_folder_functions(p);
        win32::add_process_functions(p);
        win32::add_requester_functions(p);
        win32::add_window_functions(p);
        win32::add_picture_functions(p);
        p.tick_count = [] { return static_cast<std::uint64_t>(GetTickCount64()); };
        p.pause = [](std::uint32_t milliseconds) { Sleep(milliseconds); };
        p.today = win32::today;
        p.command_line = [] { return std::string(GetCommandLineA()); };
        p.exe_path = win32::exe_path;
        p.environment_variable = win32::environment_variable;
        p.app_data_folder = win32::app_data_folder;
        p.init_ui = [] { win32::ui_allowed = true; };
        p.release_ui = win32::release_ui;
        p.exit_process = [](int code) { ExitProcess(static_cast<UINT>(code)); };
        return p;
    }();
    return platform;
}

}  // namespace huebox
