// Reading what a window shows.
#include "commands.h"

#include "cli.h"
#include "target_window.h"

namespace robot {

int read_pixel(const Args& args) {
    long x = 0;
    long y = 0;
    if (!parse_number(args[1], x) || !parse_number(args[2], y))
        return fail(kUsage, "X and Y must be numbers");
    HWND window = target_window(args[0]);
    if (!window) return kFailed;
    RECT client;
    GetClientRect(window, &client);
    if (x >= client.right || y >= client.bottom)
        return fail(kFailed, args[1] + "," + args[2] + " is outside the client area");
    // GetPixel gives what the screen shows: where another window covers the point, Wine
    // reads 0 rather than the window's own drawing.
    POINT point{x, y};
    ClientToScreen(window, &point);
    HWND shown = WindowFromPoint(point);
    if (shown != window && !IsChild(window, shown))
        return fail(kFailed, args[1] + "," + args[2] + " is covered or off the screen");
    HDC dc = GetDC(window);
    const COLORREF colour = GetPixel(dc, static_cast<int>(x), static_cast<int>(y));
    ReleaseDC(window, dc);
    if (colour == CLR_INVALID) return fail(kFailed, "no pixel at " + args[1] + "," + args[2]);
    print_line(std::to_string(colour));
    print_line(std::to_string(GetRValue(colour)) + "," + std::to_string(GetGValue(colour)) + "," +
               std::to_string(GetBValue(colour)));
    return kSucceeded;
}

}  // namespace robot
