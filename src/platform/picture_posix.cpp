// Pictures for the posix stand-in: it decodes none of the system formats, and shrinks pictures
// by a plain area average in place of the system's halftone stretch.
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

}  // namespace

void add_picture_functions(Platform& p) {
    p.decode_bitmap = [](const BitmapLayout&) { return std::optional<Picture>(); };
    p.decode_icon_image = [](std::span<const std::uint8_t>) { return std::optional<Picture>(); };
    p.shrink_picture = area_average;
}

}  // namespace huebox::posix
