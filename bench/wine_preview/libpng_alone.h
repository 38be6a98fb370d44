// libpng alone, as the peer of the preview: the transforms the product's decoder asks for,
// every row into one malloc'd buffer. With `bgrx` the rows come as a 32-bit DIB wants them
// (B, G, R and alpha or 255), for a window that draws them as they are. And reading a file.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace wine_bench {

// The whole file, or nothing when it cannot be read.
inline std::vector<std::uint8_t> read_file(const char* path) {
    std::vector<std::uint8_t> bytes;
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return bytes;
    std::fseek(f, 0, SEEK_END);
    bytes.resize(std::size_t(std::ftell(f)));
    std::fseek(f, 0, SEEK_SET);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    return bytes;
}

struct Decoded {
    int width = 0, height = 0, channels = 0;
    std::uint8_t* pixels = nullptr;  // malloc'd, rows without padding
};

struct PngSource {
    const std::uint8_t* data;
    std::size_t size, at;
};

inline void png_source_read(png_structp png, png_bytep out, png_size_t count) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > src->size - src->at) png_error(png, "truncated");
    std::memcpy(out, src->data + src->at, count);
    src->at += count;
}

// The caller frees the pixels; nothing in them on failure.
inline Decoded libpng_decode(const std::vector<std::uint8_t>& bytes, bool bgrx = false) {
    PngSource src{bytes.data(), bytes.size(), 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Decoded d;
    if (setjmp(png_jmpbuf(png))) {
        std::free(d.pixels);
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    png_set_read_fn(png, &src, png_source_read);
    png_read_info(png, info);
    const int color = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (color == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (color == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_scale_16(png);
    if (color == PNG_COLOR_TYPE_GRAY || color == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (bgrx) {
        png_set_bgr(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    d.width = int(png_get_image_width(png, info));
    d.height = int(png_get_image_height(png, info));
    d.channels = png_get_channels(png, info);
    const std::size_t row = png_get_rowbytes(png, info);
    d.pixels = static_cast<std::uint8_t*>(std::malloc(row * std::size_t(d.height)));
    if (d.pixels == nullptr) png_error(png, "no memory");
    for (int p = 0; p < passes; ++p)
        for (int y = 0; y < d.height; ++y)
            png_read_row(png, d.pixels + std::size_t(y) * row, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return d;
}

}  // namespace wine_bench
