// PNG preview pictures through libpng, read row by row into 8-bit RGB or RGBA: into the
// picture's own pixels, or, for a picture with alpha that is to be shown smaller, through the
// Mitchell shrink as the rows come, so that the full-size picture is never held.
#include <png.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "picture/mitchell.h"
#include "picture/picture.h"

namespace huebox {
namespace {

// The bytes at hand, and where more come from when they run out (none for bytes held whole).
struct Source {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
    const ByteReader* more = nullptr;
    std::uint8_t* buffer = nullptr;
    std::size_t capacity = 0;
};

// No exception may cross libpng's frames: a failing reader is the end of the bytes.
bool refill(Source* src) noexcept {
    if (src->more == nullptr) return false;
    std::size_t got = 0;
    try {
        got = (*src->more)(src->buffer, src->capacity);
    } catch (...) {
        return false;
    }
    if (got == 0 || got > src->capacity) return false;
    src->data = src->buffer;
    src->size = got;
    src->at = 0;
    return true;
}

void read_bytes(png_structp png, png_bytep out, png_size_t count) {
    auto* src = static_cast<Source*>(png_get_io_ptr(png));
    while (count > 0) {
        if (src->at == src->size && !refill(src)) png_error(png, "truncated");
        const std::size_t n = std::min<std::size_t>(count, src->size - src->at);
        std::memcpy(out, src->data + src->at, n);
        src->at += n;
        out += n;
        count -= n;
    }
}

void quiet_warning(png_structp, png_const_charp) {}
void fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Where the rows go. libpng reports errors by longjmp, which must not jump over C++ destructors:
// this lives with the caller, and decode touches it only through functions that do not throw.
struct Target {
    std::optional<Size> area;  // the area to fit into, if any
    Picture picture;
    std::optional<MitchellShrink> shrink;
    std::vector<std::uint8_t> rows;  // the rows the shrink still reads
};

// Makes room for the decoded picture; false when there is none, or (with a fit) when the
// picture would not be shown.
bool make_room(Target& t, int width, int height, bool alpha, bool interlaced) noexcept {
    try {
        std::optional<Size> shown = t.area ? fit_size(width, height, *t.area) : Size{width, height};
        if (!shown) return false;
        const std::size_t row = std::size_t(width) * (alpha ? 4 : 3);
        if (alpha && !interlaced && (shown->width != width || shown->height != height)) {
            t.shrink = mitchell_start(width, height, shown->width, shown->height);
            t.rows.resize(std::size_t(t.shrink->rows_kept) * row);
        } else {
            t.picture = Picture{width, height, alpha, {}};
            if (!alpha) t.picture.pixels.reserve(rgb_rows_reserve(width, height));
            t.picture.pixels.resize(std::size_t(height) * row);
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool decode(Source* src, Target* t) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, quiet_warning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_set_read_fn(png, src, read_bytes);
    // Each chunk's CRC already guards the compressed bytes; zlib's own sum over the decoded ones
    // costs a quarter of the decode of a flat picture.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    // A larger header is refused as it is read.
    png_set_user_limits(png, max_picture_side, max_picture_side);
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

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int channels = png_get_channels(png, info);
    const std::uint64_t row = static_cast<std::uint64_t>(width) * channels;
    if ((channels != 3 && channels != 4) || png_get_rowbytes(png, info) != row ||
        !picture_size_allowed(width, height, channels))
        png_longjmp(png, 1);
    if (!make_room(*t, int(width), int(height), channels == 4, passes > 1)) png_longjmp(png, 1);
    if (t->shrink) {
        const png_uint_32 kept = png_uint_32(t->shrink->rows_kept);
        for (png_uint_32 y = 0; y < height; ++y) {
            std::uint8_t* at = t->rows.data() + (y % kept) * row;
            png_read_row(png, at, nullptr);
            mitchell_feed(*t->shrink, at);
        }
    } else {
        for (int p = 0; p < passes; ++p)
            for (png_uint_32 y = 0; y < height; ++y)
                png_read_row(png, t->picture.pixels.data() + y * row, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

namespace {

std::optional<Picture> decode_from(Source& src, std::optional<Size> area) {
    Target t{area, {}, std::nullopt, {}};
    if (!decode(&src, &t)) return std::nullopt;
    try {
        if (t.shrink) return mitchell_finish(*t.shrink);
    } catch (const std::bad_alloc&) {
        return std::nullopt;  // no memory for the shrunk picture: none, as for one that fails
    }
    return std::move(t.picture);
}

}  // namespace

std::optional<Picture> decode_png(const std::vector<std::uint8_t>& bytes,
                                  std::optional<Size> area) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return std::nullopt;
    Source src{bytes.data(), bytes.size(), 0};
    return decode_from(src, area);
}

// libpng asks for a few bytes at a time between its larger reads of image data: a buffer of
// this size keeps the reader's calls few and the bytes held small.
constexpr std::size_t chunk_bytes = 64 << 10;

std::optional<Picture> decode_png(const ByteReader& read, std::optional<Size> area) {
    std::vector<std::uint8_t> buffer;
    try {
        buffer.resize(chunk_bytes);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    Source src{nullptr, 0, 0, &read, buffer.data(), buffer.size()};
    return decode_from(src, area);
}

}  // namespace huebox
