// render_preview THEME.prefs MONOSPACE.ttf PROPORTIONAL.ttf OUT.png: draws the theme's preview.
#include <cstdio>
#include <fstream>

#include "preview.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: render_preview THEME.prefs MONOSPACE.ttf PROPORTIONAL.ttf OUT.png\n");
        return 2;
    }
    huebox::preview::PreviewFile preview =
        huebox::preview::preview_of_theme_file(argv[1], {argv[2], argv[3]});
    if (preview.png.empty()) {
        std::fprintf(stderr, "render_preview: %s\n", preview.error.c_str());
        return 1;
    }
    std::ofstream out(argv[4], std::ios::binary);
    out.write(reinterpret_cast<const char*>(preview.png.data()),
              static_cast<std::streamsize>(preview.png.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "render_preview: cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
