// Any bytes as a bitmap or icon file: what the header checks hand on lies inside the file and
// is exactly what the picture needs, so the platform's drawing never reads past it.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz_check.h"
#include "picture/picture_formats.h"

namespace {

using namespace huebox;

bool inside(std::span<const std::uint8_t> part, std::span<const std::uint8_t> file) {
    return part.data() >= file.data() && part.data() + part.size() <= file.data() + file.size();
}

// The bytes of an uncompressed picture's rows, each padded to four bytes.
std::uint64_t row_bytes(const BitmapLayout& b) {
    return (std::uint64_t(b.width) * std::uint64_t(b.bit_count) + 31) / 32 * 4;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    if (const std::optional<BitmapLayout> b = read_bmp(file)) {
        FUZZ_CHECK(picture_size_allowed(b->width, b->height, 4));
        FUZZ_CHECK(inside(b->pixels, file));
        const int bits[] = {1, 4, 8, 16, 24, 32};
        FUZZ_CHECK(std::find(std::begin(bits), std::end(bits), b->bit_count) != std::end(bits));
        if (b->coding == BitmapCoding::rgb || b->coding == BitmapCoding::bitfields)
            FUZZ_CHECK(b->pixels.size() >= row_bytes(*b) * std::uint64_t(b->height));
        if (b->bit_count <= 8) FUZZ_CHECK(b->colours.size() <= (std::size_t{1} << b->bit_count));
        if (b->coding == BitmapCoding::rle8) FUZZ_CHECK(b->bit_count == 8 && b->bottom_up);
        if (b->coding == BitmapCoding::rle4) FUZZ_CHECK(b->bit_count == 4 && b->bottom_up);
    }
    if (const std::optional<IconImage> icon = pick_icon_image(file)) {
        FUZZ_CHECK(inside(icon->bytes, file));
        FUZZ_CHECK(!icon->png || is_png_file(icon->bytes));
    }
    return 0;
}
