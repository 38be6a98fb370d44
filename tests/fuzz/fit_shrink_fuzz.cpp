// Odd sizes for the fit and the shrink: the fit stays inside the preview area and keeps a
// picture that already fits; the shrink gives exactly the size asked for, with no pixel read or
// written out of bounds. Input: source width and height (1..255 each), target sizes as
// fractions of them, a byte not used any more, then pixel bytes (repeated to fill the picture).
// The shrink takes RGBA pictures only: the platform shrinks the others.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_check.h"
#include "ui/ui.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 13) return 0;
    std::int32_t fit_w, fit_h;
    std::memcpy(&fit_w, data, 4);
    std::memcpy(&fit_h, data + 4, 4);
    if (const auto fit = huebox::fit_size(fit_w, fit_h, huebox::preview_area)) {
        FUZZ_CHECK(fit->width >= 1 && fit->width <= 770 && fit->width <= fit_w);
        FUZZ_CHECK(fit->height >= 1 && fit->height <= 502 && fit->height <= fit_h);
        if (fit_w <= 770 && fit_h <= 502) FUZZ_CHECK(fit->width == fit_w && fit->height == fit_h);
    }

    const int width = 1 + data[8] % 255, height = 1 + data[9] % 255;
    const int to_width = 1 + data[10] % width, to_height = 1 + data[11] % height;
    const std::uint8_t* fill = data + 13;
    const std::size_t fill_size = size - 13;

    huebox::Picture picture{width, height, true, {}};
    picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = fill_size ? fill[i % fill_size] : 0;

    const huebox::Picture small = huebox::shrink_mitchell(picture, to_width, to_height);
    FUZZ_CHECK(small.width == to_width && small.height == to_height);
    FUZZ_CHECK(small.has_alpha);
    FUZZ_CHECK(small.pixels.size() ==
               static_cast<std::size_t>(to_width) * static_cast<std::size_t>(to_height) * 4u);
    return 0;
}
