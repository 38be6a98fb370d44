// Small PNG files for the decoder's tests, written with libpng itself.
#pragma once

#include <png.h>

#include <cstring>
#include <vector>

namespace huebox::test {

struct PngSpec {
    int width = 2, height = 2;
    int color_type = PNG_COLOR_TYPE_RGB;
    int bit_depth = 8;
    bool interlaced = false;
    std::vector<png_color> palette = {};
    std::vector<png_byte> trans = {};  // palette alpha, or empty
    // Row bytes as the format needs them; filled with a pattern when empty.
    std::vector<std::vector<png_byte>> rows = {};
};

inline void append_bytes(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
inline void no_flush(png_structp) {}

inline std::vector<std::uint8_t> make_png(PngSpec shape) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, append_bytes, no_flush);
    png_set_IHDR(png, info, shape.width, shape.height, shape.bit_depth, shape.color_type,
                 shape.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!shape.palette.empty())
        png_set_PLTE(png, info, shape.palette.data(), static_cast<int>(shape.palette.size()));
    if (!shape.trans.empty())
        png_set_tRNS(png, info, shape.trans.data(), static_cast<int>(shape.trans.size()), nullptr);
    png_write_info(png, info);
    if (shape.rows.empty()) {
        std::size_t row_bytes = png_get_rowbytes(png, info);
        for (int y = 0; y < shape.height; ++y) {
            std::vector<png_byte> row(row_bytes);
            for (std::size_t i = 0; i < row_bytes; ++i)
                row[i] = static_cast<png_byte>(y * 31 + i * 7);
            shape.rows.push_back(row);
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& row : shape.rows) pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace huebox::test
