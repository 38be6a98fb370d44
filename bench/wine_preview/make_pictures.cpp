// Writes the Wine preview benchmark's pictures (built natively by wine_preview_run.sh):
// make_pictures DIR. 1080p screenshot-like and photo-like pictures, RGBA and RGB, each in a red
// and a blue variant that differ only in a 64 x 64 block at the top-left corner, so that a
// timer in the prefix can tell from one pixel which of the two the window shows.
#include <cstdio>
#include <string>

#include "picture_corpus.h"
#include "png_writer.h"

namespace {

using huebox::Picture;

void mark(Picture& p, bool red) {
    const int channels = p.has_alpha ? 4 : 3;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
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
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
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
