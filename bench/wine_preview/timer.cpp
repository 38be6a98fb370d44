// Times the preview of huebox.exe from inside the Wine prefix, by what the screen shows, against
// libpng decoding alone in the same run. Each picture pair differs only in a red or blue block
// at its top-left corner (make_pictures.cpp), so one pixel of the preview box tells which of
// the two is painted. QueryPerformanceCounter times; medians and the fastest over the rounds.
//
//   timer.exe pick ROUNDS CLASS COMMAND RED_NAME BLUE_NAME RED_PNG BLUE_PNG
//     Starts COMMAND (huebox.exe Menu, or its peer minimal_pick.exe), finds its window of CLASS,
//     then picks the two themes in turn as the robot does
//     (CB_SETCURSEL, then CBN_SELCHANGE posted to the window) and times each from the pick
//     until the box shows the picked picture. Between picks, libpng decodes the picked file
//     alone, and for RGB pictures GDI's halftone StretchBlt of it alone is timed as well.
//   timer.exe mouse-pick ...
//     The same, each pick followed by the notifications that a click in the open list sends
//     after the selection's (CBN_SELENDOK, CBN_CLOSEUP), each another refresh of the window.
//   timer.exe first-paint ROUNDS COLOUR CLASS COMMAND [CLASS COMMAND...]
//     Starts each COMMAND in turn, round after round, and times it from CreateProcess until its
//     window of CLASS shows COLOUR (red or blue) at client point 250,20: the inside of the
//     preview box, 8 pixels in. Then closes the window and waits for the process to end.
//     A COMMAND may begin with steps taken before each of its starts, each ended by '|':
//     "copy FROM TO|" copies a file (a state file of its own for each contender), "remove
//     FILE|" deletes one (a picture that the start must draw again). With TIMER_LOG set, each
//     start appends "CONTENDER START_MS SEEN_MS" to that file, on the counter's own scale, for
//     first_paint_phases.exe's in-process times.
// Each prints one line per contender: NAME MEDIAN_MS FASTEST_MS.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../wine_clock.h"
#include "libpng_alone.h"

namespace {

constexpr int list_id = 100, box_id = 104;  // the window's control numbers + 100
// A point of the main window inside the preview box, 8 pixels in: GetPixel reads another
// process's window through the top-level window's DC only.
constexpr int probe_x = 250, probe_y = 20;
constexpr DWORD patience_ms = 20000;  // for a start, a paint or an end

using wine_bench::now_ms;

struct Series {
    std::string name;
    std::vector<double> ms = {};
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void print(const Series& s) {
    const double fastest = s.ms.empty() ? 0 : *std::min_element(s.ms.begin(), s.ms.end());
    std::printf("%s %.1f %.1f\n", s.name.c_str(), median(s.ms), fastest);
    std::fflush(stdout);
}

enum class Colour { red, blue, other };

Colour colour_of(COLORREF c) {
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    if (c == CLR_INVALID) return Colour::other;
    if (r >= 200 && g <= 60 && b <= 60) return Colour::red;
    if (b >= 200 && r <= 60 && g <= 60) return Colour::blue;
    return Colour::other;
}

COLORREF last_pixel = CLR_INVALID;  // for the report of a failure

Colour pixel_colour(HWND window, int x, int y) {
    // Each look is a server and X round trip, which the watched program needs too: look only
    // every so often, spinning on the counter meanwhile.
    static const double gap_ms =
        std::getenv("POLL_GAP_US") ? std::atof(std::getenv("POLL_GAP_US")) / 1000 : 0.5;
    for (const double until = now_ms() + gap_ms; now_ms() < until;) {
    }
    HDC dc = GetDC(window);
    last_pixel = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return colour_of(last_pixel);
}

struct Found {
    DWORD process;
    const char* class_name;
    HWND window;
};

BOOL CALLBACK match_window(HWND window, LPARAM param) {
    auto* f = reinterpret_cast<Found*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char name[256];
    if (process == f->process && IsWindowVisible(window) &&
        GetClassNameA(window, name, sizeof name) && lstrcmpiA(name, f->class_name) == 0) {
        f->window = window;
        return FALSE;
    }
    return TRUE;
}

// The process's visible top-level window of that class, or null.
HWND window_of(DWORD process, const char* class_name) {
    Found f{process, class_name, nullptr};
    EnumWindows(match_window, reinterpret_cast<LPARAM>(&f));
    return f.window;
}

bool start_program(const std::string& command, PROCESS_INFORMATION& process) {
    std::string line = command;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    process = {};
    return CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process) != 0;
}

void finish(PROCESS_INFORMATION& process, HWND window) {
    if (window != nullptr) PostMessageA(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, patience_ms) != WAIT_OBJECT_0) {
        std::fprintf(stderr, "timer: a process did not end; ended it\n");
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, patience_ms);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

// The index of the list item with that text, asked in UTF-16: under Wine an ANSI CB_GETLBTEXT
// from another process comes back as UTF-16 bytes.
int item_index(HWND list, const std::string& text) {
    const int count = int(SendMessageW(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t item[512] = {};
        const LRESULT length = SendMessageW(list, CB_GETLBTEXTLEN, i, 0);
        if (length < 0 || length >= 511) continue;
        SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
        std::string narrow;
        for (int k = 0; k < length; ++k) narrow += char(item[k]);
        if (narrow == text) return i;
    }
    return -1;
}

// GDI's halftone shrink of a decoded picture to the preview's fit, timed alone: the 32-bit
// DIBs are made beforehand. -1 when GDI failed.
double halftone_alone(const wine_bench::Decoded& d, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, d.width, -d.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP source = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    void* target_bits = nullptr;
    HBITMAP target = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &target_bits, nullptr, 0);
    if (source == nullptr || target == nullptr) return 0;
    auto* to = static_cast<std::uint8_t*>(bits);
    for (std::size_t i = 0; i < std::size_t(d.width) * d.height; ++i) {
        to[i * 4] = d.pixels[i * 3 + 2];
        to[i * 4 + 1] = d.pixels[i * 3 + 1];
        to[i * 4 + 2] = d.pixels[i * 3];
        to[i * 4 + 3] = 255;
    }
    HDC from = CreateCompatibleDC(nullptr), into = CreateCompatibleDC(nullptr);
    HGDIOBJ old_from = SelectObject(from, source), old_into = SelectObject(into, target);
    SetStretchBltMode(into, HALFTONE);
    SetBrushOrgEx(into, 0, 0, nullptr);
    const double start = now_ms();
    const bool done = StretchBlt(into, 0, 0, width, height, from, 0, 0, d.width, d.height, SRCCOPY);
    GdiFlush();
    const double ms = done ? now_ms() - start : -1;
    SelectObject(from, old_from);
    SelectObject(into, old_into);
    DeleteDC(from);
    DeleteDC(into);
    DeleteObject(source);
    DeleteObject(target);
    return ms;
}

// The preview's fit (770 x 502, shrink only, halves to even), for the halftone row.
void fit(int w, int h, int& fw, int& fh) {
    float factor = 1.0f;
    if (w > 770) factor = 770.0f / float(w);
    if (h > 502 && factor > 502.0f / float(h)) factor = 502.0f / float(h);
    auto scaled = [&](int n) { return int(std::nearbyint(double(n) * double(factor))); };
    fw = scaled(w);
    fh = scaled(h);
}

int pick(int rounds, char** argv, bool as_mouse) {
    const std::string class_name = argv[0], command = argv[1], names[2] = {argv[2], argv[3]};
    const std::vector<std::uint8_t> files[2] = {wine_bench::read_file(argv[4]),
                                                wine_bench::read_file(argv[5])};
    if (files[0].empty() || files[1].empty()) {
        std::fprintf(stderr, "timer: cannot read the pictures\n");
        return 1;
    }
    PROCESS_INFORMATION process;
    if (!start_program(command, process)) {
        std::fprintf(stderr, "timer: cannot start %s\n", command.c_str());
        return 1;
    }
    HWND window = nullptr;
    for (double until = now_ms() + patience_ms; window == nullptr && now_ms() < until; Sleep(20))
        window = window_of(process.dwProcessId, class_name.c_str());
    HWND list = window ? GetDlgItem(window, list_id) : nullptr;
    HWND box = window ? GetDlgItem(window, box_id) : nullptr;
    const int index[2] = {list ? item_index(list, names[0]) : -1,
                          list ? item_index(list, names[1]) : -1};
    if (box == nullptr || index[0] < 0 || index[1] < 0) {
        std::fprintf(stderr, "timer: no window, list, box or theme\n");
        finish(process, window);
        return 1;
    }
    Sleep(500);  // the start-up is not timed
    Series picked{"pick"}, decoded{"libpng"}, halftone{"halftone"};
    bool has_alpha = true;
    bool ok = true;
    for (int r = 0; r <= rounds && ok; ++r) {  // round 0 only warms up
        for (int which = 0; which < 2 && ok; ++which) {
            const double t0 = now_ms();
            wine_bench::Decoded d = wine_bench::libpng_decode(files[which]);
            const double t1 = now_ms();
            has_alpha = d.channels == 4;
            if (!has_alpha) {
                int fw = 0, fh = 0;
                fit(d.width, d.height, fw, fh);
                if (r > 0) halftone.ms.push_back(halftone_alone(d, fw, fh));
            }
            std::free(d.pixels);
            if (r > 0) decoded.ms.push_back(t1 - t0);

            const Colour want = which == 0 ? Colour::red : Colour::blue;
            const double start = now_ms();
            SendMessageA(list, CB_SETCURSEL, WPARAM(index[which]), 0);
            PostMessageA(window, WM_COMMAND, MAKEWPARAM(list_id, CBN_SELCHANGE), LPARAM(list));
            if (as_mouse)
                for (const WORD after : {CBN_SELENDOK, CBN_CLOSEUP})
                    PostMessageA(window, WM_COMMAND, MAKEWPARAM(list_id, after), LPARAM(list));
            while (pixel_colour(window, probe_x, probe_y) != want) {
                if (now_ms() - start > patience_ms) {
                    std::fprintf(stderr, "timer: %s was not painted, the box shows %06lx\n",
                                 names[which].c_str(), last_pixel);
                    ok = false;
                    break;
                }
            }
            if (r > 0 && ok) picked.ms.push_back(now_ms() - start);
            Sleep(30);
        }
    }
    finish(process, window);
    if (!ok) return 1;
    print(picked);
    print(decoded);
    if (!has_alpha) print(halftone);
    return 0;
}

// Takes the steps before COMMAND's start (see first-paint above) and returns the command itself.
bool prepare(const std::string& command, std::string& program) {
    std::string rest = command;
    for (std::size_t bar; (bar = rest.find('|')) != std::string::npos; rest.erase(0, bar + 1)) {
        const std::string step = rest.substr(0, bar);
        const std::size_t blank = step.find(' '), second = step.find(' ', blank + 1);
        if (step.rfind("remove ", 0) == 0) {
            DeleteFileA(step.substr(blank + 1).c_str());
        } else if (step.rfind("copy ", 0) == 0 && second != std::string::npos) {
            if (!CopyFileA(step.substr(blank + 1, second - blank - 1).c_str(),
                           step.substr(second + 1).c_str(), FALSE))
                return false;
        } else {
            return false;
        }
    }
    program = rest;
    return true;
}

int first_paint(int rounds, Colour want, int contenders, char** argv) {
    std::vector<Series> all;
    for (int c = 0; c < contenders; ++c) all.push_back({"contender" + std::to_string(c + 1)});
    for (int r = 0; r <= rounds; ++r) {
        for (int c = 0; c < contenders; ++c) {
            const char* class_name = argv[2 * c];
            PROCESS_INFORMATION process;
            std::string program;
            if (!prepare(argv[2 * c + 1], program)) {
                std::fprintf(stderr, "timer: a step before %s failed\n", argv[2 * c + 1]);
                return 1;
            }
            const double start = now_ms();
            if (!start_program(program, process)) {
                std::fprintf(stderr, "timer: cannot start %s\n", argv[2 * c + 1]);
                return 1;
            }
            HWND window = nullptr;
            bool painted = false;
            while (!painted && now_ms() - start < patience_ms) {
                if (window == nullptr) window = window_of(process.dwProcessId, class_name);
                painted = window != nullptr && pixel_colour(window, probe_x, probe_y) == want;
            }
            const double seen = now_ms(), ms = seen - start;
            if (const char* log = std::getenv("TIMER_LOG"); log != nullptr && painted) {
                if (FILE* f = std::fopen(log, "a")) {
                    std::fprintf(f, "%d %.3f %.3f\n", c, start, seen);
                    std::fclose(f);
                }
            }
            if (!painted) {
                std::fprintf(stderr, "timer: %s painted nothing, the box shows %06lx\n",
                             argv[2 * c + 1], last_pixel);
                finish(process, window);
                return 1;
            }
            Sleep(200);  // what the window still does after its first paint is not timed
            finish(process, window);
            if (r > 0) {
                all[c].ms.push_back(ms);
            }
        }
    }
    for (const Series& s : all) print(s);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 0;
    if ((mode == "pick" || mode == "mouse-pick") && argc == 9)
        return pick(rounds, argv + 3, mode == "mouse-pick");
    if (mode == "first-paint" && argc >= 6 && (argc - 4) % 2 == 0) {
        const std::string colour = argv[3];
        return first_paint(rounds, colour == "red" ? Colour::red : Colour::blue, (argc - 4) / 2,
                           argv + 4);
    }
    std::fprintf(
        stderr,
        "usage: timer pick|mouse-pick ROUNDS CLASS COMMAND RED_NAME BLUE_NAME RED_PNG BLUE_PNG\n"
        "       timer first-paint ROUNDS red|blue CLASS COMMAND [CLASS COMMAND...]\n");
    return 2;
}
