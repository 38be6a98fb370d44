// The fit of a picture into an area: shrink only, aspect kept.
#include <cmath>

#include "picture/picture.h"

namespace huebox {
namespace {

// The product of the integer and the 32-bit factor is exact in double; halves go to even.
int scaled(int n, float factor) {
    return static_cast<int>(std::nearbyint(static_cast<double>(n) * static_cast<double>(factor)));
}

}  // namespace

std::optional<Size> fit_size(int width, int height, Size area) {
    if (width <= 0 || height <= 0) return std::nullopt;
    float factor = 1.0f;
    const auto [area_width, area_height] = area;
    if (width > area_width) factor = static_cast<float>(area_width) / static_cast<float>(width);
    if (height > area_height) {
        float by_height = static_cast<float>(area_height) / static_cast<float>(height);
        if (factor > by_height) factor = by_height;
    }
    if (factor == 1.0f) return Size{width, height};
    Size size{scaled(width, factor), scaled(height, factor)};
    if (size.width == 0 || size.height == 0) return std::nullopt;
    return size;
}

}  // namespace huebox
