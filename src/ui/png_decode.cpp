// PNG preview pictures through libpng, read row by row into 8-bit RGB or RGBA.
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "ui/ui.h"

namespace huebox {
namespace {

constexpr png_uint_32 max_side = 16384;
constexpr std::uint64_t max_decoded_bytes = 256ull << 20;

struct Source {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
};

void read_bytes(png_structp png, png_bytep out, png_size_t count) {
    auto* src = static_cast<Source*>(png_get_io_ptr(png));
    if (count > src->size - src->at) png_error(png, "truncated");
    std::memcpy(out, src->data + src->at, count);
    src->at += count;
}

void quiet_warning(png_structp, png_const_charp) {}
void fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Plain C data only from here to the end of decode: libpng reports errors by longjmp, which
// must not jump over C++ destructors. On success *pixels is a malloc'd buffer.
struct Decoded {
    png_uint_32 width, height;
    int channels;
    std::uint8_t* pixels;
};

bool decode(Source* src, Decoded* out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, quiet_warning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    out->pixels = nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        std::free(out->pixels);
        out->pixels = nullptr;
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_set_read_fn(png, src, read_bytes);
    png_set_user_limits(png, max_side, max_side);  // a larger header is refused as it is read
    png_read_info(png, info);

    const int color = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (color == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (color == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_scale_16(png);
    if (color == PNG_COLOR_TYPE_GRAY || color == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    out->width = png_get_image_width(png, info);
    out->height = png_get_image_height(png, info);
    out->channels = png_get_channels(png, info);
    const std::uint64_t row = static_cast<std::uint64_t>(out->width) * out->channels;
    if ((out->channels != 3 && out->channels != 4) || png_get_rowbytes(png, info) != row ||
        row * out->height > max_decoded_bytes)
        png_longjmp(png, 1);
    out->pixels = static_cast<std::uint8_t*>(std::calloc(out->height, row));
    if (!out->pixels) png_longjmp(png, 1);
    for (int p = 0; p < passes; ++p)
        for (png_uint_32 y = 0; y < out->height; ++y)
            png_read_row(png, out->pixels + y * row, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

std::optional<Picture> decode_png(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return std::nullopt;
    Source src{bytes.data(), bytes.size(), 0};
    Decoded d{};
    if (!decode(&src, &d)) return std::nullopt;
    std::optional<Picture> picture;
    try {
        picture =
            Picture{static_cast<int>(d.width), static_cast<int>(d.height), d.channels == 4, {}};
        picture->pixels.assign(
            d.pixels, d.pixels + static_cast<std::size_t>(d.width) * d.height * d.channels);
    } catch (const std::bad_alloc&) {
        picture.reset();  // no memory for the copy: no picture, as for one that does not decode
    }
    std::free(d.pixels);
    return picture;
}

}  // namespace huebox
