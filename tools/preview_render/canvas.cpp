#include "canvas.h"

#include <algorithm>

namespace huebox::preview {

Canvas make_canvas(int width, int height, Rgb fill) {
    Canvas c{width, height, {}};
    c.pixels.resize(static_cast<std::size_t>(width) * height * 3);
    fill_rect(c, 0, 0, width, height, fill);
    return c;
}

void blend(Canvas& canvas, int x, int y, Rgb colour, int coverage) {
    if (x < std::max(0, canvas.clip_left) || y < std::max(0, canvas.clip_top) ||
        x >= std::min(canvas.width, canvas.clip_right) ||
        y >= std::min(canvas.height, canvas.clip_bottom) || coverage <= 0)
        return;
    coverage = std::min(coverage, 255);
    std::uint8_t* p = &canvas.pixels[(static_cast<std::size_t>(y) * canvas.width + x) * 3];
    const std::uint8_t over[3] = {colour.r, colour.g, colour.b};
    for (int i = 0; i < 3; ++i)
        p[i] =
            static_cast<std::uint8_t>((p[i] * (255 - coverage) + over[i] * coverage + 127) / 255);
}

void fill_rect(Canvas& canvas, int x, int y, int width, int height, Rgb colour) {
    for (int row = std::max(y, 0); row < std::min(y + height, canvas.height); ++row)
        for (int col = std::max(x, 0); col < std::min(x + width, canvas.width); ++col)
            blend(canvas, col, row, colour, 255);
}

void fill_shape(Canvas& canvas, int x, int y, int width, int height, Rgb colour,
                const std::function<bool(double, double)>& inside) {
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += inside(col + (sx + 0.5) / 4.0, row + (sy + 0.5) / 4.0);
            blend(canvas, x + col, y + row, colour, hits * 255 / 16);
        }
}

}  // namespace huebox::preview
