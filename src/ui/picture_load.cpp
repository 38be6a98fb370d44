// Preview pictures from files, recognised by content rather than by name, at their shown size.
#include <new>

#include "ui/picture_formats.h"
#include "ui/ui.h"

namespace huebox {
namespace {

constexpr std::uint64_t max_file_bytes = 256ull << 20;

std::optional<std::vector<std::uint8_t>> read_whole_file(const Platform& os,
                                                         const std::string& path) {
    std::optional<FileHandle> h =
        os.file_open(path, FileAccess::read, FileShare::read_write, FileDisposition::open_existing);
    if (!h) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> bytes;
    std::optional<std::uint64_t> size = os.file_size(*h);
    if (size && *size <= max_file_bytes) {
        try {
            bytes.emplace(static_cast<std::size_t>(*size));
        } catch (const std::bad_alloc&) {
            os.file_close(*h);
            return std::nullopt;
        }
        std::size_t got = 0;
        while (got < bytes->size()) {
            auto n = os.file_read(*h, bytes->data() + got,
                                  static_cast<std::uint32_t>(bytes->size() - got));
            if (!n || *n == 0) break;
            got += *n;
        }
        bytes->resize(got);
    }
    os.file_close(*h);
    return bytes;
}

}  // namespace

// Out of memory anywhere on the way, there is no picture, as for a file that does not decode.
std::optional<Picture> load_preview_picture(const Platform& os, const std::string& path,
                                            Size area) {
    try {
        std::optional<std::vector<std::uint8_t>> bytes = read_whole_file(os, path);
        if (!bytes) return std::nullopt;
        std::optional<Picture> picture;
        if (is_png_file(*bytes)) {
            picture = decode_png(*bytes, area);
        } else if (std::optional<BitmapLayout> bitmap = read_bmp(*bytes)) {
            picture = os.decode_bitmap(*bitmap);
        } else if (std::optional<IconImage> icon = pick_icon_image(*bytes)) {
            // Through the one PNG decoder, with its limits, rather than the system's.
            picture = icon->png ? decode_png({icon->bytes.begin(), icon->bytes.end()}, area)
                                : os.decode_icon_image(icon->bytes);
        }
        bytes.reset();
        if (!picture) return std::nullopt;
        std::optional<Size> fit = fit_size(picture->width, picture->height, area);
        if (!fit) return std::nullopt;
        // A shrunk PNG comes at its fitted size already, which fits as it is.
        if (fit->width != picture->width || fit->height != picture->height)
            *picture = picture->has_alpha ? shrink_mitchell(*picture, fit->width, fit->height)
                                          : os.shrink_picture(*picture, fit->width, fit->height);
        return picture;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace huebox
