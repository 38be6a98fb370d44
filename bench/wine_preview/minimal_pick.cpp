// The peer of a pick in the theme list: a window with the theme manager's list and preview box
// (the same control numbers and places) that, on each pick, decodes the picked theme's picture
// with libpng, as the timer's "libpng alone" does, and paints its top-left part as it is inside
// the box: the least a pick can cost beyond its decode, timed the same way as the real window.
// RGBA rows are painted through bit-field masks, without a copy; of RGB rows only the painted
// corner has its red and blue swapped for GDI (copied out when the rows need padding).
//   minimal_pick.exe THEMES_FOLDER NAME...    (the list holds the names; NAME.png is decoded)
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "bench_window.h"
#include "libpng_alone.h"

namespace {

constexpr int list_id = 100, box_id = 104;  // as the real window numbers them
constexpr int box_x = 240, box_y = 10, box_width = 774, box_height = 437;

std::string folder;
HWND list = nullptr;
wine_bench::Decoded picture;

void pick() {
    std::free(picture.pixels);
    picture = {};
    const int index = int(SendMessageA(list, CB_GETCURSEL, 0, 0));
    char name[512] = {};
    if (index < 0 || SendMessageA(list, CB_GETLBTEXTLEN, WPARAM(index), 0) >= 511) return;
    SendMessageA(list, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(name));
    picture =
        wine_bench::libpng_decode(wine_bench::read_file((folder + "\\" + name + ".png").c_str()));
    if (picture.pixels == nullptr || picture.channels != 3) return;
    const int w = std::min(picture.width, box_width), h = std::min(picture.height, box_height);
    if (picture.width % 4 == 0) {
        for (int y = 0; y < h; ++y) {
            std::uint8_t* row = picture.pixels + std::size_t(y) * picture.width * 3;
            for (int x = 0; x < w; ++x) std::swap(row[x * 3], row[x * 3 + 2]);
        }
        return;
    }
    // 24-bit DIB rows are 4-byte multiples: the painted corner, a width of 4, is copied out
    // with red and blue swapped, the least a window must do for such a picture.
    const int corner_width = (w + 3) / 4 * 4;
    auto* corner = static_cast<std::uint8_t*>(std::calloc(std::size_t(corner_width) * h, 3));
    if (corner == nullptr) return;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* from = picture.pixels + std::size_t(y) * picture.width * 3;
        std::uint8_t* to = corner + std::size_t(y) * corner_width * 3;
        for (int x = 0; x < w; ++x) {
            to[x * 3] = from[x * 3 + 2];
            to[x * 3 + 1] = from[x * 3 + 1];
            to[x * 3 + 2] = from[x * 3];
        }
    }
    std::free(picture.pixels);
    picture = {corner_width, h, 3, corner};
}

void paint_box(HWND box) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(box, &ps);
    RECT inside;
    GetClientRect(box, &inside);
    DrawEdge(dc, &inside, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    // 24-bit rows must be 4-byte multiples.
    if (picture.pixels != nullptr) {
        struct {
            BITMAPINFOHEADER header;
            DWORD masks[3];  // red, green, blue
        } info{};
        const bool alpha = picture.channels == 4;
        info.header.biSize = sizeof info.header;
        info.header.biWidth = picture.width;
        info.header.biHeight = -picture.height;  // top-down
        info.header.biPlanes = 1;
        info.header.biBitCount = WORD(alpha ? 32 : 24);
        info.header.biCompression = alpha ? BI_BITFIELDS : BI_RGB;
        if (alpha) {
            info.masks[0] = 0x000000FF;
            info.masks[1] = 0x0000FF00;
            info.masks[2] = 0x00FF0000;
        }
        const int w = std::min<int>(picture.width, inside.right - inside.left);
        const int h = std::min<int>(picture.height, inside.bottom - inside.top);
        SetDIBitsToDevice(dc, inside.left, inside.top, DWORD(w), DWORD(h), 0,
                          DWORD(picture.height - h), 0, UINT(picture.height), picture.pixels,
                          reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS);
    } else {
        FillRect(dc, &inside, GetSysColorBrush(COLOR_BTNFACE));
    }
    EndPaint(box, &ps);
}

LRESULT CALLBACK box_procedure(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_PAINT) {
        paint_box(box);
        return 0;
    }
    return DefWindowProcA(box, message, wparam, lparam);
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_COMMAND:
            if (LOWORD(wparam) == list_id && HIWORD(wparam) == CBN_SELCHANGE) {
                pick();
                InvalidateRect(GetDlgItem(window, box_id), nullptr, FALSE);
            }
            return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    folder = argv[1];
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    HWND window = wine_bench::open_window("HueboxBenchPick", procedure, "minimal pick");
    if (window == nullptr) return 1;
    WNDCLASSA b{};
    b.lpfnWndProc = box_procedure;
    b.hInstance = instance;
    b.lpszClassName = "HueboxBenchBox";
    RegisterClassA(&b);
    list = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 220,
                           300, window, HMENU(INT_PTR(list_id)), instance, nullptr);
    for (int a = 2; a < argc; ++a) SendMessageA(list, CB_ADDSTRING, 0, LPARAM(argv[a]));
    CreateWindowExA(0, b.lpszClassName, "", WS_CHILD | WS_VISIBLE, box_x, box_y, box_width,
                    box_height, window, HMENU(INT_PTR(box_id)), instance, nullptr);
    SendMessageA(list, CB_SETCURSEL, 0, 0);
    pick();
    wine_bench::run_window(window);
    std::free(picture.pixels);
    return 0;
}
