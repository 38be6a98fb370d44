// Where the window's first paint goes under Wine, in-process: first_paint_phases.exe, run by
// timer.exe first-paint in place of huebox.exe Menu. Linked with the product's static libraries
// and the exe's resources (its manifest: the same controls), it runs the theme manager as
// huebox.exe Menu does, on a platform whose calls note the time (QueryPerformanceCounter, one
// clock for every process of the machine, as the timer's). The first wait for an event paints
// the window at once (UpdateWindow, GdiFlush), then runs the real loop. At the end it appends
// one line to the file named by HUEBOX_PHASES_LOG: the absolute ms of the entry to main, then
// the ms of each phase, in this order:
//   init_ui      what init_ui itself costs (the GUI's start-up waits for the first window)
//   state        the state file's read (read_state_values)
//   capture      the IDE's settings file, open to close (first use only)
//   keep         keep_first_look: from the capture's end to the window's creation
//   theme_file   within keep: MyOwnTheme.prefs, open to close
//   mark         within keep: the picture's file, open to close (its chunks before IDAT, or
//                its drawing and writing)
//   window       window_open: the GUI libraries' load (delay-loaded), the common controls'
//                start-up, the window's creation (still hidden)
//   controls     its controls' creation
//   list         list_folder
//   refresh      from the listing to the loop: the list's items and refresh_preview
//   picture      within refresh: the picture's file, open to close (read, decode, shrink)
//   show         ShowWindow: the window mapped, activated and framed
//   paint        UpdateWindow and GdiFlush: the first WM_PAINT in-process
// then the absolute ms of the paint's end, and, within the paint:
//   box_wait     from the show's end to the start of the preview box's first WM_PAINT: the
//                window and the controls before the box in the z-order paint first
//   box_paint    the box's first WM_PAINT
// and last the ms of each control's creation (control_create), in creation order.
// The rest, to the timer's sight of the picture, is Wine's bringing the window to the screen;
// under Wine the screen may take the picture within the show, before the paint's end.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "../wine_clock.h"
#include "base/ide_layout.h"
#include "prefs/prefs.h"
#include "ui/ui.h"

namespace {

using wine_bench::now_ms;

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           lstrcmpiA(text.c_str() + text.size() - end.size(), end.c_str()) == 0;
}

struct Marks {
    double main = 0, ui = 0, state_end = 0, capture_open = 0, capture_end = 0, window_open = 0;
    double theme_open = 0, theme_end = 0, mark_open = 0, mark_end = 0, list_start = 0,
           list_end = 0;
    double window_opened = 0, picture_open = 0, picture_end = 0, loop = 0, shown = 0, painted = 0;
    double box_paint = 0, box_painted = 0;
    std::vector<double> controls;  // each one's creation
};

Marks marks;
WNDPROC box_procedure = nullptr;  // the image box's own

// Notes the box's first WM_PAINT, which the show's UpdateWindow sends.
LRESULT CALLBACK timed_box(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message != WM_PAINT || marks.box_painted > 0)
        return CallWindowProcA(box_procedure, box, message, wparam, lparam);
    marks.box_paint = now_ms();
    const LRESULT result = CallWindowProcA(box_procedure, box, message, wparam, lparam);
    marks.box_painted = now_ms();
    return result;
}
std::map<std::uint64_t, std::string> open_paths;  // by handle, the files being timed

void opened(const std::string& path, std::uint64_t handle, double at) {
    open_paths[handle] = path;
    if (ends_with(path, "PureBasic.prefs") && marks.capture_open == 0) marks.capture_open = at;
    if (ends_with(path, "MyOwnTheme.prefs") && marks.theme_open == 0) marks.theme_open = at;
    if (ends_with(path, ".png") && marks.window_open == 0 && marks.mark_open == 0)
        marks.mark_open = at;
    if (ends_with(path, ".png") && marks.list_end > 0 && marks.picture_open == 0)
        marks.picture_open = at;
}

void closed(std::uint64_t handle, double at) {
    const std::string path = open_paths[handle];
    open_paths.erase(handle);
    if (ends_with(path, "huebox.prefs") && marks.window_open == 0) marks.state_end = at;
    if (ends_with(path, "PureBasic.prefs") && marks.window_open == 0) marks.capture_end = at;
    if (ends_with(path, "MyOwnTheme.prefs") && marks.window_open == 0) marks.theme_end = at;
    if (ends_with(path, ".png") && marks.window_open == 0) marks.mark_end = at;
    if (ends_with(path, ".png") && marks.list_end > 0 && marks.loop == 0) marks.picture_end = at;
}

double span(double from, double to) { return from > 0 && to > from ? to - from : 0; }

}  // namespace

int main() {
    using namespace huebox;
    marks.main = now_ms();
    Platform os = system_platform();
    const Platform real = os;
    os.file_open = [&](const std::string& path, FileAccess a, FileShare s, FileDisposition d) {
        const double at = now_ms();
        std::optional<FileHandle> handle = real.file_open(path, a, s, d);
        if (handle) opened(path, std::uint64_t(*handle), at);
        return handle;
    };
    os.file_close = [&](FileHandle handle) {
        real.file_close(handle);
        closed(std::uint64_t(handle), now_ms());
    };
    os.window_open = [&](int width, int height, const std::string& title) {
        marks.window_open = now_ms();
        const bool done = real.window_open(width, height, title);
        marks.window_opened = now_ms();
        return done;
    };
    os.control_create = [&](const ControlSpec& control) {
        const double at = now_ms();
        real.control_create(control);
        marks.controls.push_back(now_ms() - at);
    };
    os.list_folder = [&](const std::string& pattern) {
        marks.list_start = now_ms();
        auto entries = real.list_folder(pattern);
        marks.list_end = now_ms();
        return entries;
    };
    os.window_wait_event = [&]() {
        if (marks.loop == 0) {
            marks.loop = now_ms();
            HWND window = FindWindowA("HueboxMainWindow", nullptr);
            if (HWND box = GetDlgItem(window, preview_box + 100))
                box_procedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
                    box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(timed_box)));
            ShowWindow(window, SW_SHOW);
            marks.shown = now_ms();
            UpdateWindow(window);
            GdiFlush();
            marks.painted = now_ms();
        }
        return real.window_wait_event();
    };
    os.init_ui();
    marks.ui = now_ms();
    AppState app;
    PreferenceStore store;
    run_theme_manager(app, store, os);
    close(store, os);
    os.release_ui();

    const Marks& m = marks;
    const double keep_end = m.window_open;
    const double capture_end = m.capture_end > 0 ? m.capture_end : m.state_end;
    if (const char* log = std::getenv("HUEBOX_PHASES_LOG")) {
        if (FILE* f = std::fopen(log, "a")) {
            std::fprintf(f, "%.3f %.2f %.2f %.2f %.2f %.2f %.2f %.2f %.2f %.2f %.2f %.2f %.2f %.2f %.2f",
                         m.main, span(m.main, m.ui), span(m.ui, m.state_end),
                         span(m.capture_open, m.capture_end), span(capture_end, keep_end),
                         span(m.theme_open, m.theme_end), span(m.mark_open, m.mark_end),
                         span(m.window_open, m.window_opened), span(m.window_opened, m.list_start),
                         span(m.list_start, m.list_end),
                         span(m.list_end, m.loop), span(m.picture_open, m.picture_end),
                         span(m.loop, m.shown), span(m.shown, m.painted), m.painted);
            std::fprintf(f, " %.2f %.2f", span(m.shown, m.box_paint), span(m.box_paint, m.box_painted));
            for (const double ms : m.controls) std::fprintf(f, " %.2f", ms);
            std::fprintf(f, "\n");
            std::fclose(f);
        }
    }
    return 0;
}
