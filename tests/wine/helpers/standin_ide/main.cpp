// The stand-in IDE: one window showing a code sample in the colours of its settings file, a
// Tools menu built from its tools file, and the exit tools started when it closes. Each start
// and close is logged beside the exe for the end-to-end tests.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "editor_look.h"
#include "files.h"
#include "ini.h"
#include "locations.h"
#include "menu_report.h"
#include "protocol.h"
#include "sample_view.h"
#include "tools.h"

namespace standin {
namespace {

constexpr char kWindowTitle[] = "PureBasic stand-in";
// Menu id of tool entry n is kFirstToolId + n.
constexpr UINT kFirstToolId = 100;

struct Ide {
    Locations where;
    EditorLook look;
    std::vector<ToolEntry> tools;
    HFONT font = nullptr;
    HBRUSH background = nullptr;
};

// The window procedure reaches the run's values only through this one instance.
Ide ide;

void log_line(std::string_view line) {
    append_line(ide.where.exe_dir + e2e::kStandInLogName, line);
}

HMENU create_menu_bar() {
    HMENU tools_menu = CreatePopupMenu();
    bool any = false;
    for (std::size_t n = 0; n < ide.tools.size(); ++n) {
        if (!in_tools_menu(ide.tools[n])) continue;
        AppendMenuA(tools_menu, MF_STRING, kFirstToolId + n, ide.tools[n].menu_item_name.c_str());
        any = true;
    }
    if (!any) AppendMenuA(tools_menu, MF_STRING | MF_GRAYED, 0, "(no tools)");
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(tools_menu), "Tools");
    return bar;
}

void run_menu_tool(UINT id) {
    if (id < kFirstToolId || id - kFirstToolId >= ide.tools.size()) return;
    const ToolEntry& entry = ide.tools[id - kFirstToolId];
    if (in_tools_menu(entry)) start_tool(entry);
}

void close_ide(HWND window) {
    for (const ToolEntry& entry : ide.tools)
        if (entry.trigger == kTriggerIdeClose) start_tool(entry);
    log_line("closed");
    DestroyWindow(window);
}

void paint(HWND window) {
    PAINTSTRUCT paint_info;
    HDC dc = BeginPaint(window, &paint_info);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, ide.background);
    paint_sample(dc, ide.look, ide.font);
    EndPaint(window, &paint_info);
}

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    static const UINT menu_report_message = RegisterWindowMessageA(e2e::kMenuReportMessageName);
    if (menu_report_message != 0 && message == menu_report_message)
        return report_menu(window, reinterpret_cast<HWND>(wparam));
    switch (message) {
        // WM_PAINT fills the whole client area itself.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: paint(window); return 0;
        case WM_COMMAND: run_menu_tool(LOWORD(wparam)); return 0;
        case WM_CLOSE: close_ide(window); return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

int run(HINSTANCE instance, int show) {
    ide.where = find_locations();
    const std::string& dir = ide.where.settings_dir;
    ide.look = read_editor_look(parse_ini(read_settings_text(dir + "PureBasic.prefs")));
    ide.tools = read_tool_entries(parse_ini(read_settings_text(dir + "tools.prefs")));
    ide.font = create_editor_font(ide.look);
    ide.background = CreateSolidBrush(ide.look.background);

    WNDCLASSA window_class{};
    window_class.lpfnWndProc = window_procedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
    window_class.lpszClassName = e2e::kStandInWindowClass;
    RegisterClassA(&window_class);
    HWND window = CreateWindowExA(0, e2e::kStandInWindowClass, kWindowTitle, WS_OVERLAPPEDWINDOW,
                                  CW_USEDEFAULT, CW_USEDEFAULT, 640, 400, nullptr,
                                  create_menu_bar(), instance, nullptr);
    if (!window) return 1;
    publish_tool_environment(ide.where.exe_path, reinterpret_cast<std::uintptr_t>(window));
    // Logged before the window shows, so a test that has seen the window finds the line.
    log_line(std::string("started ") + (ide.where.portable ? "portable" : "installed") +
             " bg=" + std::to_string(ide.look.background));
    ShowWindow(window, show);
    UpdateWindow(window);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    DeleteObject(ide.font);
    DeleteObject(ide.background);
    return 0;
}

}  // namespace
}  // namespace standin

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    return standin::run(instance, show);
}
