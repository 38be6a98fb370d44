// The peer of the window's first paint: a window of the theme manager's size and styles that
// decodes the picture once with libpng and paints its top-left part, as it is, where the
// preview box shows a picture: minimal_window.exe [PNG]. Without a picture it paints a red
// block there, for the cost of the window alone.
#include <windows.h>

#include <cstdlib>

#include "bench_window.h"
#include "libpng_alone.h"

namespace {

constexpr int inside_x = 242, inside_y = 12;  // the preview box's inside
constexpr int shown_width = 770, shown_height = 502;

wine_bench::Decoded picture;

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
        case WM_PAINT: paint(window); return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        picture = wine_bench::libpng_decode(wine_bench::read_file(argv[1]), true);
        if (picture.pixels == nullptr) return 1;
    }
    HWND window = wine_bench::open_window("HueboxBenchWindow", procedure, "minimal window");
    if (window == nullptr) return 1;
    wine_bench::run_window(window);
    std::free(picture.pixels);
    return 0;
}
