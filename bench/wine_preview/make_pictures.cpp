// Writes the Wine preview benchmark's pictures (built natively by wine_preview_run.sh):
// make_pictures DIR [largest]. 1080p screenshot-like and photo-like pictures, RGBA and RGB, each
// in a red and a blue variant that differ only in a 64 x 64 block (512 x 512 for the largest) at
// the top-left corner, so that a timer in the prefix can tell from one pixel which of the two the
// window shows. With "largest", photo-like pictures as large as the limits of platform.h let each
// format be: LargestAlpha and LargestPlain, red and blue.
#include <algorithm>
#include <cstdio>
#include <string>

#include "support/picture_corpus.h"
#include "support/png_writer.h"

namespace {

using huebox::Picture;

// A block of `side` pixels, which must cover the probed point once the picture is fitted.
void mark(Picture& p, bool red, int side = 64) {
    const int channels = p.has_alpha ? 4 : 3;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            std::uint8_t* at = &p.pixels[(std::size_t(y) * std::size_t(p.width) + x) * channels];
            at[0] = red ? 255 : 0;
            at[1] = 0;
            at[2] = red ? 0 : 255;
            if (p.has_alpha) at[3] = 255;
        }
}

bool write(const Picture& p, const std::string& path) {
    huebox::test::PngSpec shape{p.width, p.height,
                                p.has_alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, 8};
    const std::size_t row = std::size_t(p.width) * (p.has_alpha ? 4 : 3);
    for (int y = 0; y < p.height; ++y)
        shape.rows.emplace_back(p.pixels.begin() + long(y * row),
                                p.pixels.begin() + long((y + 1) * row));
    const std::vector<std::uint8_t> bytes = huebox::test::make_png(shape);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]) != "largest")) {
        std::fprintf(stderr, "usage: make_pictures DIR [largest]\n");
        return 2;
    }
    const std::string dir = argv[1];
    if (argc == 3) {
        for (bool alpha : {true, false}) {
            // GDI's working copies hold 4 bytes a pixel, so the win32 backend shows RGB
            // pictures only as large as RGBA ones.
            const std::int64_t side = huebox::max_picture_side;
            const int height =
                int(std::min<std::int64_t>(side, huebox::max_picture_bytes / (4 * side)));
            Picture p = huebox::test::photo_like(int(side), height, alpha, 9);
            for (bool red : {true, false}) {
                mark(p, red, 512);  // 24 pixels once fitted
                const std::string name =
                    std::string("Largest") + (alpha ? "Alpha" : "Plain") + (red ? "Red" : "Blue");
                if (!write(p, dir + "/" + name + ".png")) return 1;
            }
        }
        return 0;
    }
    for (bool red : {true, false}) {
        Picture tiny = huebox::test::screenshot_like(64, 64, true, 3);
        mark(tiny, red);
        if (!write(tiny, dir + "/TinyAlpha" + (red ? "Red" : "Blue") + ".png")) return 1;
    }
    for (bool alpha : {true, false})
        for (bool photo : {false, true})
            for (bool red : {true, false}) {
                Picture p = photo ? huebox::test::photo_like(1920, 1080, alpha, 2)
                                  : huebox::test::screenshot_like(1920, 1080, alpha, 1);
                mark(p, red);
                const std::string name = std::string(photo ? "Photo" : "Shot") +
                                         (alpha ? "Alpha" : "Plain") + (red ? "Red" : "Blue");
                if (!write(p, dir + "/" + name + ".png")) return 1;
            }
    return 0;
}
