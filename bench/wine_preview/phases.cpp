// Where a preview refresh's time goes under Wine, in-process: phases.exe ROUNDS PNG...
// Linked with the product's static libraries (wine_preview_run.sh builds it when the exe's
// build folder holds them, PHASES=1), it opens the real window and times, per picture, medians
// of: the file read, libpng alone, the whole load of the preview picture (read, decode, fit
// and shrink; for RGBA the fused Mitchell shrink), the platform's shrink within it (RGB: GDI's
// halftone), the show (the box's own copy of the picture and its paint), a paint of it again
// alone; and the whole pick: the list's selection of the picture's theme, refresh_preview and
// the window's update.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "../wine_clock.h"
#include "libpng_alone.h"
#include "prefs/prefs.h"
#include "ui/ui.h"

int main(int argc, char** argv) {
    using namespace huebox;
    using wine_bench::median, wine_bench::now_ms;
    if (argc < 3) {
        std::fprintf(stderr, "usage: phases ROUNDS PNG...\n");
        return 2;
    }
    const Platform& os = system_platform();
    os.init_ui();
    AppState app;
    PreferenceStore store;
    if (!open_main_window(app, os)) return 1;
    fill_theme_list(app, store, os, app.used_theme);
    HWND window = FindWindowA("HueboxMainWindow", nullptr);
    HWND box = GetDlgItem(window, 100 + preview_box);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    const int rounds = std::max(1, std::atoi(argv[1]));
    std::printf("%-40s %7s %7s %7s %7s %7s %7s %7s\n", "picture", "read", "libpng", "load",
                "shrink", "show", "paint", "pick");
    for (int a = 2; a < argc; ++a) {
        std::vector<double> read, alone, load, shrink, show, paint, pick;
        // The theme of the picture, by the list's text: the file's name without ".png".
        std::string name = argv[a];
        name = name.substr(name.find_last_of('\\') + 1);
        name = name.substr(0, name.size() - 4);
        int item = -1;
        for (int i = 0; item < 0 && !os.control_item_text(theme_list, i).empty(); ++i)
            if (os.control_item_text(theme_list, i) == name) item = i;
        for (int r = 0; r <= rounds; ++r) {  // round 0 only warms up
            const double t0 = now_ms();
            const std::vector<std::uint8_t> bytes = wine_bench::read_file(argv[a]);
            const double t1 = now_ms();
            std::free(wine_bench::libpng_decode(bytes).pixels);
            const double t2 = now_ms();
            std::optional<Picture> picture = load_preview_picture(os, argv[a], preview_area);
            const double t3 = now_ms();
            if (!picture) return 1;
            double shrink_ms = 0;
            if (std::optional<Picture> whole = decode_png(bytes); whole && !whole->has_alpha) {
                const double s0 = now_ms();
                os.shrink_picture(std::move(*whole), picture->width, picture->height);
                shrink_ms = now_ms() - s0;
            }
            const double t4 = now_ms();
            os.control_show_picture(preview_box, nullptr);
            os.control_show_picture(preview_box, &*picture);
            GdiFlush();
            const double t5 = now_ms();
            InvalidateRect(box, nullptr, FALSE);
            UpdateWindow(box);
            GdiFlush();
            const double t6 = now_ms();
            if (item >= 0) {
                os.control_select(theme_list, item);
                refresh_preview(app, store, os);
                UpdateWindow(window);
                GdiFlush();
            }
            const double t7 = now_ms();
            if (r == 0) continue;
            read.push_back(t1 - t0);
            alone.push_back(t2 - t1);
            load.push_back(t3 - t2);
            shrink.push_back(shrink_ms);
            show.push_back(t5 - t4);
            paint.push_back(t6 - t5);
            pick.push_back(t7 - t6);
        }
        std::printf("%-40s %7.2f %7.2f %7.2f %7.2f %7.2f %7.2f %7.2f\n", argv[a], median(read),
                    median(alone), median(load), median(shrink), median(show), median(paint),
                    median(pick));
    }
    return 0;
}
