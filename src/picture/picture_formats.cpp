// Header checks of bitmap and icon files. Every field is read byte by byte, little-endian, and
// every size is compared against what is left of the file before anything is taken from it.
#include "picture/picture_formats.h"

#include <algorithm>

namespace huebox {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::size_t file_header_size = 14;  // BITMAPFILEHEADER
constexpr std::size_t info_header_size = 40;  // BITMAPINFOHEADER
constexpr std::size_t masks_size = 12;        // three 32-bit masks
constexpr std::size_t directory_entry_size = 16;

// Callers have checked that the bytes are there.
std::uint32_t u16(Bytes b, std::size_t at) { return std::uint32_t(b[at] | b[at + 1] << 8); }
std::uint32_t u32(Bytes b, std::size_t at) { return u16(b, at) | u16(b, at + 2) << 16; }
std::int64_t i32(Bytes b, std::size_t at) { return static_cast<std::int32_t>(u32(b, at)); }

// The bytes of one row of pixels, padded to 4 bytes; sizes within the picture limits.
std::size_t row_bytes(std::int64_t width, std::uint32_t bit_count) {
    return std::size_t((width * bit_count + 31) / 32 * 4);
}

// The info header fields both formats read.
struct InfoHeader {
    std::uint32_t size;
    std::int64_t width, height;
    std::uint32_t planes, bit_count, compression, image_size, colours_used;
};

InfoHeader info_header(Bytes b) {
    return {u32(b, 0),  i32(b, 4),  i32(b, 8),  u16(b, 12),
            u16(b, 14), u32(b, 16), u32(b, 20), u32(b, 32)};
}

// The colour table length a bit count allows, or nothing for a count GDI does not draw.
std::optional<std::size_t> palette_size(std::uint32_t bit_count) {
    switch (bit_count) {
        case 1:
        case 4:
        case 8: return std::size_t(1) << bit_count;
        case 16:
        case 24:
        case 32: return 0;  // a colour table here is only a hint, and not passed on
    }
    return std::nullopt;
}

bool is_ico_file(Bytes file) {
    static constexpr std::uint8_t signature[] = {0, 0, 1, 0};
    return file.size() >= 4 && std::equal(signature, signature + 4, file.begin());
}

// A DIB of an icon holds the colour image and the AND mask below it, so its header gives twice
// the picture's height; only uncompressed images are drawn.
bool icon_image_valid(Bytes image) {
    if (is_png_file(image)) return true;  // the PNG decoder checks the rest
    if (image.size() < info_header_size) return false;
    const InfoHeader h = info_header(image);
    const std::int64_t height = h.height / 2;
    const std::optional<std::size_t> table = palette_size(h.bit_count);
    if (h.size < info_header_size || h.size > image.size() || h.planes != 1 || h.compression != 0 ||
        !table || !picture_size_allowed(h.width, height, 4))
        return false;
    const std::size_t colours = *table != 0 && h.colours_used != 0 ? h.colours_used : *table;
    const std::size_t needed =
        (row_bytes(h.width, h.bit_count) + row_bytes(h.width, 1)) * std::size_t(height);
    const std::size_t rest = image.size() - h.size;
    return rest / 4 >= colours && rest - colours * 4 >= needed;
}

}  // namespace

bool is_png_file(Bytes file) {
    static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return file.size() >= 8 && std::equal(signature, signature + 8, file.begin());
}

std::optional<BitmapLayout> read_bmp(Bytes file) {
    if (file.size() < file_header_size + info_header_size || file[0] != 'B' || file[1] != 'M')
        return std::nullopt;
    const Bytes info = file.subspan(file_header_size);
    const InfoHeader h = info_header(info);
    const std::int64_t height = h.height < 0 ? -h.height : h.height;
    if (h.size < info_header_size || h.size > info.size() || h.planes != 1 ||
        !picture_size_allowed(h.width, height, 4))
        return std::nullopt;
    BitmapLayout layout;
    layout.width = static_cast<int>(h.width);
    layout.height = static_cast<int>(height);
    layout.bottom_up = h.height > 0;
    layout.bit_count = static_cast<int>(h.bit_count);
    std::size_t masks = 0;
    switch (h.compression) {
        case 0: layout.coding = BitmapCoding::rgb; break;
        case 1:
        case 2:
            layout.coding = h.compression == 1 ? BitmapCoding::rle8 : BitmapCoding::rle4;
            if (h.bit_count != (h.compression == 1 ? 8u : 4u) || !layout.bottom_up)
                return std::nullopt;
            break;
        case 3:
            layout.coding = BitmapCoding::bitfields;
            if (h.bit_count != 16 && h.bit_count != 32) return std::nullopt;
            // After a plain header or inside a longer one: at offset 40 either way.
            if (h.size != info_header_size && h.size < info_header_size + masks_size)
                return std::nullopt;
            masks = masks_size;
            break;
        default: return std::nullopt;
    }
    const std::optional<std::size_t> table = palette_size(h.bit_count);
    if (!table) return std::nullopt;
    const std::size_t colours =
        h.colours_used != 0 && h.colours_used < *table ? h.colours_used : *table;
    const std::size_t table_at = h.size + (h.size == info_header_size ? masks : 0);
    if (info.size() < info_header_size + masks || info.size() < table_at ||
        (info.size() - table_at) / 4 < colours)
        return std::nullopt;
    for (std::size_t m = 0; m < masks / 4; ++m)
        layout.masks[m] = u32(info, info_header_size + m * 4);
    for (std::size_t c = 0; c < colours; ++c) layout.colours.push_back(u32(info, table_at + c * 4));

    const std::size_t data_bytes =
        layout.coding == BitmapCoding::rle8 || layout.coding == BitmapCoding::rle4
            ? h.image_size
            : row_bytes(h.width, h.bit_count) * std::size_t(height);
    const std::size_t data_at = u32(file, 10);
    if (data_bytes == 0 || data_at > file.size() || data_bytes > file.size() - data_at)
        return std::nullopt;
    layout.pixels = file.subspan(data_at, data_bytes);
    return layout;
}

std::optional<IconImage> pick_icon_image(Bytes file) {
    // The directory: reserved 0, type 1, the count, then 16 bytes an image.
    if (!is_ico_file(file) || file.size() < 6) return std::nullopt;
    const std::size_t count = u16(file, 4);
    if (file.size() < 6 + directory_entry_size * count) return std::nullopt;
    std::optional<IconImage> best;
    std::uint64_t best_rank = 0;
    for (std::size_t e = 6; e < 6 + directory_entry_size * count; e += directory_entry_size) {
        const std::size_t size = u32(file, e + 8), at = u32(file, e + 12);
        if (size == 0 || at > file.size() || size > file.size() - at) continue;
        const std::uint64_t area =
            std::uint64_t(file[e] ? file[e] : 256) * (file[e + 1] ? file[e + 1] : 256);
        const std::uint64_t rank = area << 16 | u16(file, e + 6);
        const Bytes image = file.subspan(at, size);
        if (rank >= best_rank && icon_image_valid(image)) {
            best_rank = rank;
            best = IconImage{image, is_png_file(image)};
        }
    }
    return best;
}

}  // namespace huebox
