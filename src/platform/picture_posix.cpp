// Pictures for the posix stand-in: it decodes none of the system formats, shrinks pictures by a
// plain area average in place of the system's halftone stretch, and draws without fonts: each
// character of a text is a bar of its colour, so that tests see where text and colours go.
#include <algorithm>

#include "platform/backend_posix.h"

namespace huebox::posix {
namespace {

// Each target pixel is the mean of the source pixels whose area it covers.
Picture area_average(const Picture& in, int width, int height) {
    const int channels = in.has_alpha ? 4 : 3;
    Picture out{width, height, in.has_alpha, {}};
    out.pixels.resize(static_cast<std::size_t>(width) * height * channels);
    for (int y = 0; y < height; ++y) {
        const int y0 = static_cast<int>(static_cast<std::int64_t>(y) * in.height / height);
        const int y1 = std::max(
            y0 + 1, static_cast<int>(static_cast<std::int64_t>(y + 1) * in.height / height));
        for (int x = 0; x < width; ++x) {
            const int x0 = static_cast<int>(static_cast<std::int64_t>(x) * in.width / width);
            const int x1 = std::max(
                x0 + 1, static_cast<int>(static_cast<std::int64_t>(x + 1) * in.width / width));
            for (int c = 0; c < channels; ++c) {
                std::uint64_t sum = 0;
                for (int sy = y0; sy < y1; ++sy)
                    for (int sx = x0; sx < x1; ++sx)
                        sum += in.pixels[(static_cast<std::size_t>(sy) * in.width + sx) * channels +
                                         c];
                const std::uint64_t count = static_cast<std::uint64_t>(y1 - y0) * (x1 - x0);
                out.pixels[(static_cast<std::size_t>(y) * width + x) * channels + c] =
                    static_cast<std::uint8_t>((sum + count / 2) / count);
            }
        }
    }
    return out;
}

struct Painter {
    Picture& picture;
    DrawBox clip;  // the picture, or a text's box

    void fill(int x0, int y0, int x1, int y1, std::uint32_t colour) {
        x0 = std::max({x0, clip.x, 0});
        y0 = std::max({y0, clip.y, 0});
        x1 = std::min({x1, clip.x + clip.width, picture.width});
        y1 = std::min({y1, clip.y + clip.height, picture.height});
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                std::uint8_t* p = &picture.pixels[(std::size_t(y) * picture.width + x) * 3];
                p[0] = std::uint8_t(colour >> 16);
                p[1] = std::uint8_t(colour >> 8);
                p[2] = std::uint8_t(colour);
            }
    }
};

// Each pixel whose centre lies inside.
void fill_polygon(Painter& painter, const DrawStep& step) {
    if (step.points.empty()) return;
    auto [left, right] = std::ranges::minmax(step.points, {}, &DrawPoint::x);
    auto [top, bottom] = std::ranges::minmax(step.points, {}, &DrawPoint::y);
    for (int y = top.y; y < bottom.y; ++y)
        for (int x = left.x; x < right.x; ++x)
            if (inside_polygon(step.points, x + 0.5, y + 0.5))
                painter.fill(x, y, x + 1, y + 1, step.colour);
}

// A bar over the middle half of each character's cell, a third of the em above and below the
// box's middle; blanks stay empty.
void bar_text(Painter& painter, const Drawing& d, const DrawStep& step) {
    if (step.font < 0 || std::size_t(step.font) >= d.fonts.size()) return;
    const int em = d.fonts[std::size_t(step.font)].pixel_height;
    const int cell = step.advance > 0 ? step.advance : std::max(1, em / 2);
    const int middle = step.box.y + step.box.height / 2;
    Painter clipped{painter.picture, step.box};
    for (std::size_t i = 0; i < step.text.size(); ++i) {
        if (step.text[i] == ' ') continue;
        const int x = step.box.x + int(i) * cell;
        clipped.fill(x + cell / 4, middle - em / 3, x + cell - cell / 4, middle + em / 3,
                     step.colour);
    }
}

std::optional<Picture> draw_picture(const Drawing& d) {
    if (!picture_size_allowed(d.width, d.height, 3)) return std::nullopt;
    Picture picture{d.width, d.height, false, {}};
    picture.pixels.resize(std::size_t(d.width) * d.height * 3);
    Painter painter{picture, {0, 0, d.width, d.height}};
    painter.fill(0, 0, d.width, d.height, d.background);
    for (const DrawStep& step : d.steps) {
        switch (step.kind) {
            case DrawStep::Kind::fill:
                painter.fill(step.box.x, step.box.y, step.box.x + step.box.width,
                             step.box.y + step.box.height, step.colour);
                break;
            case DrawStep::Kind::polygon: fill_polygon(painter, step); break;
            case DrawStep::Kind::text: bar_text(painter, d, step); break;
        }
    }
    return picture;
}

}  // namespace

void add_picture_functions(Platform& p) {
    p.decode_bitmap = [](const BitmapLayout&) { return std::optional<Picture>(); };
    p.decode_icon_image = [](std::span<const std::uint8_t>) { return std::optional<Picture>(); };
    p.shrink_picture = area_average;
    p.draw_picture = draw_picture;
}

}  // namespace huebox::posix
