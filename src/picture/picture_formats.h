// Preview pictures in the system's own formats, bitmap (BMP) and icon (ICO): the checks of their
// headers, which come from files anyone may hand out. Whatever the platform is given to draw has
// been checked against the file here; the platform reads no header of its own. The results are
// views into the caller's bytes, valid as long as those are.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/platform.h"

namespace huebox {

// Whether the bytes begin with the eight-byte PNG signature.
bool is_png_file(std::span<const std::uint8_t> file);

// A bitmap file's picture, or nothing when the file does not begin with "BM", when its header,
// masks, colour table or pixel array do not lie within it, or when it describes no picture GDI
// draws. Accepted: a plain 40-byte info header or a longer one, one plane, 1, 4, 8, 16, 24 or
// 32 bits a pixel, uncompressed, bit fields (16 and 32 bits, masks at offset 40 of the info
// header either way), RLE8 with 8 bits and RLE4 with 4 (bottom-up only, their size from the
// header), within the picture limits at 4 bytes a pixel. A colour table longer than the bit
// count allows is cut to that length.
std::optional<BitmapLayout> read_bmp(std::span<const std::uint8_t> file);

// The image of an icon file (reserved 0, type 1) to show: among the directory's images whose
// bytes lie within the file and hold a PNG or a DIB that is whole (header, colour table, colour
// rows and AND mask), the largest by the directory's sizes (0 for 256), then the deepest, the
// last of equals. Nothing for any other file, a directory cut short, no entries or no valid
// image.
struct IconImage {
    std::span<const std::uint8_t> bytes;
    bool png = false;
};
std::optional<IconImage> pick_icon_image(std::span<const std::uint8_t> file);

}  // namespace huebox
