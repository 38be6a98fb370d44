// The theme manager's one top-level window: its controls, addressed by the caller's numbers,
// the link's hover colour, the tooltip, the event loop that behaves like a dialog's, and the
// layout scaled to the DPI of the window's monitor, again whenever it moves to another.
#include <windows.h>
// After windows.h, which it builds on.
#include <commctrl.h>
#include <shellapi.h>

#include <deque>
#include <vector>

#include "platform/backend_win32.h"

namespace huebox::win32 {
namespace {

constexpr char window_class[] = "HueboxMainWindow";
constexpr DWORD window_style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr int program_icon = 1;  // the icon's resource id in the exe
// Numbered controls get the id number + first_control_id, by which other programs can find
// them; unnumbered ones get 0. Events are matched by window, so the IDOK and IDCANCEL that
// IsDialogMessage sends for Enter and Escape name no control.
constexpr int first_control_id = 100;
// A drop-down list's window height includes its dropped list.
constexpr int dropped_list_height = 200;
constexpr COLORREF link_colour = RGB(0, 0, 0), hot_link_colour = RGB(0, 0, 255);

struct Control {
    int number;  // -1 for one the logic never addresses again
    ControlKind kind;
    HWND window;
    int x, y, width, height;  // the layout's, at layout_dpi
};

HWND main_window = nullptr;
HWND tooltip = nullptr;
std::vector<Control> controls;            // all of them, for each new DPI
int client_width = 0, client_height = 0;  // the layout's, at layout_dpi
int dpi = layout_dpi;                     // the one the window is laid out for
// The default GUI font remade for a DPI other than the system's, for which the system made it;
// null while the stock font itself serves.
HFONT own_font = nullptr;
HWND hot_link = nullptr;  // the link under the pointer, drawn in hot_link_colour
// The child that had the focus when the window was last deactivated, given it back on return.
HWND focused_child = nullptr;
bool shown = false;  // whether the window has been shown yet
// One message can raise several events; none may be lost before the logic asks for them.
std::deque<WindowEvent> events;

// Of the numbered controls only.
const Control* find_control(HWND window) {
    for (const Control& c : controls)
        if (c.window == window && c.number >= 0) return &c;
    return nullptr;
}

HWND control_window(int number) {
    for (const Control& c : controls)
        if (c.number == number && number >= 0) return c.window;
    return nullptr;
}

int scaled(int length) { return dpi_scaled(length, dpi); }

// Every notification of a drop-down list or a text field is an event; of a button or the
// link only the click, so a double click on the link does not open it twice.
bool is_event(ControlKind kind, WORD notification) {
    switch (kind) {
        case ControlKind::link:
        case ControlKind::button:
        case ControlKind::default_button: return notification == BN_CLICKED;  // = STN_CLICKED
        default: return true;
    }
}

void report_event(WindowEvent event) {
    events.push_back(event);
    // GetMessage handles a message sent from another thread or program inside itself and does
    // not return for it, so window_wait_event would sleep on the event: wake it.
    if (InSendMessage()) PostMessageA(main_window, WM_NULL, 0, 0);
}

void set_hot_link(HWND link) {
    if (link == hot_link) return;
    HWND previous = hot_link;
    hot_link = link;
    if (previous != nullptr) InvalidateRect(previous, nullptr, TRUE);
    if (link != nullptr) InvalidateRect(link, nullptr, TRUE);
}

LRESULT CALLBACK link_procedure(HWND link, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                DWORD_PTR) {
    switch (message) {
        case WM_MOUSEMOVE:
            if (hot_link != link) {
                TRACKMOUSEEVENT track{};
                track.cbSize = sizeof track;
                track.dwFlags = TME_LEAVE;
                track.hwndTrack = link;
                TrackMouseEvent(&track);
                set_hot_link(link);
            }
            break;
        case WM_MOUSELEAVE:
            if (hot_link == link) set_hot_link(nullptr);
            break;
        case WM_SETCURSOR: SetCursor(LoadCursorA(nullptr, IDC_HAND)); return TRUE;
        case WM_NCDESTROY:
            if (hot_link == link) hot_link = nullptr;
            RemoveWindowSubclass(link, link_procedure, id);
            break;
    }
    return DefSubclassProc(link, message, wparam, lparam);
}

// --- The layout at the window's DPI ---

int system_dpi() {
    HDC screen = GetDC(nullptr);
    const int system = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return system > 0 ? system : layout_dpi;
}

// Systems before Windows 10 give no DPI per window: they lay every window out for the system's.
int monitor_dpi(HWND window) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    const auto get_dpi =
        reinterpret_cast<GetDpiForWindowFunction>(loaded_function("user32.dll", "GetDpiForWindow"));
    const int monitor = get_dpi != nullptr ? static_cast<int>(get_dpi(window)) : 0;
    return monitor > 0 ? monitor : system_dpi();
}

// The default GUI font remade for the window's DPI, or null where the system's own is made for it.
HFONT scaled_font() {
    const int system = system_dpi();
    LOGFONTA font;
    if (dpi == system || !GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font))
        return nullptr;
    font.lfHeight = MulDiv(font.lfHeight, dpi, system);
    return CreateFontIndirectA(&font);
}

HFONT window_font() {
    return own_font != nullptr ? own_font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// A drop-down list's closed height follows the height of its selection field: that plus a
// frame of 3 pixels each side at layout_dpi, whose thickness at other DPIs is measured.
void fit_list_height(HWND list, int height) {
    const int field = height - 6;
    SendMessageA(list, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
    RECT closed;
    GetWindowRect(list, &closed);
    if (closed.bottom - closed.top != height)
        SendMessageA(list, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
                     field + height - (closed.bottom - closed.top));
}

void set_font(const Control& c) {
    SendMessageA(c.window, WM_SETFONT, reinterpret_cast<WPARAM>(window_font()), TRUE);
    // After the font, from which the list takes its field's height anew.
    if (c.kind == ControlKind::drop_down_list) fit_list_height(c.window, scaled(c.height));
}

struct Placement {
    int x, y, width, height;
};

// Where the layout puts a control at the window's DPI. A drop-down list's window height includes
// its dropped list.
Placement placement(const Control& c) {
    const bool list = c.kind == ControlKind::drop_down_list;
    return {scaled(c.x), scaled(c.y), scaled(c.width),
            scaled(list ? c.height + dropped_list_height : c.height)};
}

// Gives the window the layout's client area at its DPI. The frame is measured rather than
// computed: its metrics vary with the DPI and with how much of it the system scales. A second
// round catches a frame that changed with the size.
void fit_client_area() {
    for (int round = 0; round < 2; ++round) {
        RECT outer, inner;
        GetWindowRect(main_window, &outer);
        GetClientRect(main_window, &inner);
        const int wider = scaled(client_width) - inner.right;
        const int taller = scaled(client_height) - inner.bottom;
        if (wider == 0 && taller == 0) return;
        SetWindowPos(main_window, nullptr, 0, 0, outer.right - outer.left + wider,
                     outer.bottom - outer.top + taller, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void centre_window() {
    RECT outer, work{};
    GetWindowRect(main_window, &outer);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    SetWindowPos(main_window, nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// WM_DPICHANGED: the window has moved to a monitor of another DPI, for which the system suggests
// its frame. The logic learns of it, to fit the preview picture again.
void rescale(int new_dpi, const RECT& suggested) {
    const int old_dpi = dpi;
    dpi = new_dpi;
    HFONT previous = own_font;
    own_font = scaled_font();
    for (const Control& c : controls) {
        const Placement at = placement(c);
        // The image box sizes itself, to the picture it shows.
        const bool box = c.kind == ControlKind::image_box;
        SetWindowPos(c.window, nullptr, at.x, at.y, at.width, at.height,
                     SWP_NOZORDER | SWP_NOACTIVATE | (box ? SWP_NOSIZE : 0));
        if (box) SendMessageA(c.window, image_box_rescale, static_cast<WPARAM>(old_dpi), 0);
        set_font(c);
    }
    if (previous != nullptr) DeleteObject(previous);
    SetWindowPos(main_window, nullptr, suggested.left, suggested.top,
                 suggested.right - suggested.left, suggested.bottom - suggested.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    fit_client_area();
    InvalidateRect(main_window, nullptr, TRUE);
    report_event({WindowEvent::Kind::rescaled});
}

// The paths of a drop, in its order; the drop's memory is released.
std::vector<std::string> dropped_paths(HDROP drop) {
    std::vector<std::string> paths;
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::string path(DragQueryFileA(drop, i, nullptr, 0), '\0');
        if (path.empty()) continue;
        path.resize(DragQueryFileA(drop, i, path.data(), static_cast<UINT>(path.size() + 1)));
        paths.push_back(std::move(path));
    }
    DragFinish(drop);
    return paths;
}

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CLOSE:
            // Only a request: the logic decides whether and when the window goes.
            report_event({WindowEvent::Kind::close_request});
            return 0;
        case WM_COMMAND:
            // lParam is 0 for menus and accelerators.
            if (const Control* c = find_control(reinterpret_cast<HWND>(lparam));
                c != nullptr && is_event(c->kind, HIWORD(wparam)))
                report_event({WindowEvent::Kind::control_event, c->number});
            return 0;
        case WM_CTLCOLORSTATIC:
            if (const Control* c = find_control(reinterpret_cast<HWND>(lparam));
                c != nullptr && c->kind == ControlKind::link) {
                HDC dc = reinterpret_cast<HDC>(wparam);
                SetTextColor(dc, c->window == hot_link ? hot_link_colour : link_colour);
                SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
            }
            break;
        case WM_MOUSEMOVE:
            // The pointer is over the window itself, so over no link: Wine does not always send
            // the link its WM_MOUSELEAVE.
            set_hot_link(nullptr);
            break;
        case WM_ACTIVATE:
            if (LOWORD(wparam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                focused_child = IsChild(window, focus) ? focus : nullptr;
            }
            break;
        case WM_SETFOCUS: {
            // As in a dialog, the focus belongs on a control rather than on the window; while
            // there is none yet, control_create hands it on.
            HWND next = focused_child != nullptr && IsChild(window, focused_child)
                            ? focused_child
                            : GetNextDlgTabItem(window, nullptr, FALSE);
            if (next != nullptr) SetFocus(next);
            return 0;
        }
        case WM_DROPFILES: {
            WindowEvent drop{WindowEvent::Kind::files_dropped};
            drop.paths = dropped_paths(reinterpret_cast<HDROP>(wparam));
            if (!drop.paths.empty()) report_event(std::move(drop));
            return 0;
        }
        case WM_DPICHANGED:
            rescale(LOWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
            return 0;
        case WM_DESTROY:
            main_window = tooltip = hot_link = focused_child = nullptr;
            controls.clear();
            // No control draws any more.
            if (own_font != nullptr) DeleteObject(own_font);
            own_font = nullptr;
            dpi = layout_dpi;
            return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

HICON program_icon_sized(int width_metric, int height_metric) {
    return static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(program_icon),
                                         IMAGE_ICON, GetSystemMetrics(width_metric),
                                         GetSystemMetrics(height_metric), LR_SHARED));
}

bool register_window_class() {
    WNDCLASSEXA window{};
    window.cbSize = sizeof window;
    if (GetClassInfoExA(GetModuleHandleA(nullptr), window_class, &window)) return true;
    window.lpfnWndProc = window_procedure;
    window.hInstance = GetModuleHandleA(nullptr);
    window.hIcon = program_icon_sized(SM_CXICON, SM_CYICON);
    window.hIconSm = program_icon_sized(SM_CXSMICON, SM_CYSMICON);
    window.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    window.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    window.lpszClassName = window_class;
    return RegisterClassExA(&window) != 0;
}

bool window_open(int width, int height, const std::string& title) {
    start_ui();
    if (main_window != nullptr || !register_window_class()) return false;
    client_width = width;
    client_height = height;
    // A first size for the system's DPI, made exact for the monitor's once the window is there.
    dpi = system_dpi();
    RECT frame = {0, 0, scaled(width), scaled(height)};
    AdjustWindowRectEx(&frame, window_style, FALSE, 0);
    main_window = CreateWindowExA(0, window_class, title.c_str(), window_style, 0, 0,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    if (main_window == nullptr) return false;
    DragAcceptFiles(main_window, TRUE);
    dpi = monitor_dpi(main_window);
    own_font = scaled_font();
    fit_client_area();
    centre_window();
    events.clear();
    shown = false;
    return true;
}

// The window is shown once, when the logic first waits: by then it has made the controls,
// filled the list and shown the first preview, so nothing half-built is ever painted.
void show_main_window() {
    if (shown) return;
    shown = true;
    ShowWindow(main_window, SW_SHOW);
    UpdateWindow(main_window);
}

struct ControlClass {
    const char* name;
    DWORD style;
    DWORD extended_style;
};

ControlClass control_class(ControlKind kind) {
    constexpr DWORD field = ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP;
    switch (kind) {
        case ControlKind::frame: return {"BUTTON", BS_GROUPBOX, 0};
        case ControlKind::label: return {"STATIC", SS_LEFT | SS_NOPREFIX, 0};
        case ControlKind::drop_down_list:
            return {"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0};
        case ControlKind::read_only_field: return {"EDIT", field | ES_READONLY, WS_EX_CLIENTEDGE};
        case ControlKind::edit_field: return {"EDIT", field, WS_EX_CLIENTEDGE};
        // One line, clipped, for a web address that must not break at its "?"; no prefix, so
        // its "&" does not turn into an underline.
        case ControlKind::link: return {"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_NOTIFY, 0};
        case ControlKind::image_box: return {image_box_class(), 0, 0};
        case ControlKind::default_button: return {"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 0};
        case ControlKind::button: return {"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0};
    }
    return {"STATIC", 0, 0};
}

void add_tooltip(HWND control, const std::string& text) {
    if (tooltip == nullptr)
        tooltip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  main_window, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (tooltip == nullptr) return;
    TTTOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;  // accepted by every version of the common controls
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = main_window;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<char*>(text.c_str());  // copied by the tooltip
    SendMessageA(tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void control_create(const ControlSpec& layout) {
    if (main_window == nullptr) return;
    const ControlClass c = control_class(layout.kind);
    const int id = layout.number < 0 ? 0 : layout.number + first_control_id;
    Control control{layout.number, layout.kind,  nullptr,      layout.x,
                    layout.y,      layout.width, layout.height};
    const Placement at = placement(control);
    control.window = CreateWindowExA(
        c.extended_style, c.name, layout.text.c_str(), WS_CHILD | WS_VISIBLE | c.style, at.x, at.y,
        at.width, at.height, main_window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        GetModuleHandleA(nullptr), nullptr);
    if (control.window == nullptr) return;
    set_font(control);
    if (layout.kind == ControlKind::link) SetWindowSubclass(control.window, link_procedure, 0, 0);
    if ((c.style & WS_TABSTOP) && GetFocus() == main_window) SetFocus(control.window);
    if (!layout.tooltip.empty()) add_tooltip(control.window, layout.tooltip);
    controls.push_back(control);
}

std::string control_text(int number) {
    HWND window = control_window(number);
    std::string text(window == nullptr ? 0 : GetWindowTextLengthA(window), '\0');
    if (!text.empty())
        text.resize(GetWindowTextA(window, text.data(), static_cast<int>(text.size() + 1)));
    return text;
}

void control_set_text(int number, const std::string& text) {
    HWND window = control_window(number);
    // The same text again changes nothing on screen; under Wine setting and repainting it costs
    // most of a refresh of a small picture, which one pick in the list may run several times.
    if (window == nullptr || control_text(number) == text) return;
    SetWindowTextA(window, text.c_str());
    // A static does not erase what a longer text left behind.
    InvalidateRect(window, nullptr, TRUE);
}

LRESULT send(int number, UINT message, WPARAM wparam, LPARAM lparam) {
    HWND window = control_window(number);
    return window == nullptr ? CB_ERR : SendMessageA(window, message, wparam, lparam);
}

std::string control_item_text(int number, int index) {
    const LRESULT length = send(number, CB_GETLBTEXTLEN, index, 0);
    if (length == CB_ERR) return "";
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT copied = send(number, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied == CB_ERR ? 0 : static_cast<std::size_t>(copied));
    return text;
}

// Tab onto a push button makes the dialog manager draw that one as the default, and it gives the
// look back only to what DM_GETDEFID names. The window leaves DM_GETDEFID unanswered, so that
// Enter in a field does not press Set Theme and close the IDE, and restores the look here.
void restore_default_buttons() {
    HWND focus = GetFocus();
    if (focus != nullptr &&
        (SendMessageA(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        return;
    for (const Control& c : controls)
        if (c.kind == ControlKind::default_button &&
            (GetWindowLongA(c.window, GWL_STYLE) & BS_TYPEMASK) != BS_DEFPUSHBUTTON)
            SendMessageA(c.window, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

WindowEvent window_wait_event() {
    if (main_window != nullptr) show_main_window();
    while (events.empty()) {
        MSG message;
        if (main_window == nullptr || GetMessageA(&message, nullptr, 0, 0) <= 0)
            return {WindowEvent::Kind::close_request};
        // Tab and Shift+Tab walk the focusable controls, as in a dialog.
        if (IsDialogMessageA(main_window, &message)) {
            restore_default_buttons();
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    WindowEvent event = events.front();
    events.pop_front();
    return event;
}

}  // namespace

void close_main_window() {
    // The controls, the image box's picture and the tooltip, which it owns, go with it.
    if (main_window != nullptr) DestroyWindow(main_window);
    events.clear();
}

int main_window_dpi() { return dpi; }

void add_window_functions(Platform& platform) {
    platform.window_open = window_open;
    platform.control_create = control_create;
    platform.control_text = control_text;
    platform.control_set_text = control_set_text;
    platform.control_add_item = [](int number, const std::string& item) {
        send(number, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    };
    platform.control_clear_items = [](int number) { send(number, CB_RESETCONTENT, 0, 0); };
    platform.control_selection = [](int number) {
        const LRESULT index = send(number, CB_GETCURSEL, 0, 0);
        return index == CB_ERR ? -1 : static_cast<int>(index);
    };
    // -1 clears the selection.
    platform.control_select = [](int number, int index) {
        send(number, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    };
    platform.control_item_text = control_item_text;
    platform.control_enable = [](int number, bool enabled) {
        if (HWND window = control_window(number)) EnableWindow(window, enabled);
    };
    platform.control_show_picture = [](int number, const Picture* picture) {
        send(number, image_box_show_picture, 0, reinterpret_cast<LPARAM>(picture));
        // On screen now, with the texts set before it: a pick in the list brings several
        // notifications one after another, each a refresh, and the paint would otherwise wait
        // for the last. A window not shown yet paints nothing here.
        if (picture != nullptr && main_window != nullptr)
            RedrawWindow(main_window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    };
    platform.window_wait_event = window_wait_event;
    platform.window_dpi = main_window_dpi;
    platform.window_close = close_main_window;
}

}  // namespace huebox::win32
