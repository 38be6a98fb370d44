// The peer of the window's first paint: a window of the theme manager's size and styles that
// decodes the picture once with libpng and paints its top-left part, as it is, where the
// preview box shows a picture: minimal_window.exe [PNG]. Without a picture it paints a red
// block there, for the cost of the window alone. With MINIMAL_PHASES_LOG set it appends to that
// file, at the end, the absolute ms (QueryPerformanceCounter, as the timer's) of the entry to main,
// then the ms of the decode, of the window's creation (its class, the GUI libraries that the first
// window loads, the window), of the show up to the first WM_PAINT, and of that paint.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "../wine_clock.h"
#include "bench_window.h"
#include "libpng_alone.h"

namespace {

constexpr int inside_x = 242, inside_y = 12;  // the preview box's inside
constexpr int shown_width = 770, shown_height = 502;

wine_bench::Decoded picture;
double paint_start = 0, paint_end = 0;  // the first WM_PAINT's

void paint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (picture.pixels != nullptr) {
        BITMAPINFO info{};
        info.bmiHeader = {
            sizeof info.bmiHeader, picture.width, -picture.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        const int w = picture.width < shown_width ? picture.width : shown_width;
        const int h = picture.height < shown_height ? picture.height : shown_height;
        SetDIBitsToDevice(dc, inside_x, inside_y, DWORD(w), DWORD(h), 0, DWORD(picture.height - h),
                          0, UINT(picture.height), picture.pixels, &info, DIB_RGB_COLORS);
    } else {
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        RECT block{inside_x, inside_y, inside_x + 64, inside_y + 64};
        FillRect(dc, &block, red);
        DeleteObject(red);
    }
    EndPaint(window, &ps);
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_PAINT: {
            const double at = wine_bench::now_ms();
            paint(window);
            if (paint_start == 0) {
                paint_start = at;
                paint_end = wine_bench::now_ms();
            }
            return 0;
        }
        case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

int main(int argc, char** argv) {
    const double entered = wine_bench::now_ms();
    if (argc > 1) {
        picture = wine_bench::libpng_decode(wine_bench::read_file(argv[1]), true);
        if (picture.pixels == nullptr) return 1;
    }
    const double decoded = wine_bench::now_ms();
    HWND window = wine_bench::open_window("HueboxBenchWindow", procedure, "minimal window");
    if (window == nullptr) return 1;
    const double created = wine_bench::now_ms();
    wine_bench::run_window(window);
    if (const char* log = std::getenv("MINIMAL_PHASES_LOG")) {
        if (FILE* f = std::fopen(log, "a")) {
            std::fprintf(f, "%.3f %.2f %.2f %.2f %.2f\n", entered, decoded - entered, created - decoded,
                         paint_start - created, paint_end - paint_start);
            std::fclose(f);
        }
    }
    std::free(picture.pixels);
    return 0;
}
