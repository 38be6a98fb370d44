// The peers' window: the theme manager's client size and styles, centred on the screen, with
// the dialog colour behind it; and the message loop that runs it until it is closed.
#pragma once

#include <windows.h>

namespace wine_bench {

// Registers a window class of that name for `procedure` and opens its window; null on failure.
inline HWND open_window(const char* class_name, WNDPROC procedure, const char* title) {
    constexpr int client_width = 1024, client_height = 525;
    WNDCLASSA c{};
    c.lpfnWndProc = procedure;
    c.hInstance = GetModuleHandleA(nullptr);
    c.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    c.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    c.lpszClassName = class_name;
    RegisterClassA(&c);
    constexpr DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame{0, 0, client_width, client_height};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    return CreateWindowExA(0, class_name, title, style, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                           (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h, nullptr, nullptr,
                           c.hInstance, nullptr);
}

// Shows the window, then dispatches messages until WM_QUIT.
inline void run_window(HWND window) {
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

}  // namespace wine_bench
