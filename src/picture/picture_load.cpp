// Preview pictures from files, recognised by content rather than by name, at their shown size.
#include <algorithm>
#include <array>
#include <new>
#include <span>
#include <utility>

#include "picture/picture.h"
#include "picture/picture_formats.h"

namespace huebox {
namespace {

constexpr std::uint64_t max_file_bytes = 256ull << 20;

// An open file, closed when this goes.
struct OpenFile {
    const Platform& os;
    FileHandle handle;
    OpenFile(const Platform& os, FileHandle handle) : os(os), handle(handle) {}
    OpenFile(const OpenFile&) = delete;
    ~OpenFile() { os.file_close(handle); }

    // Up to `count` bytes, fewer only at the end of the file or on a failure.
    std::size_t read(std::uint8_t* out, std::size_t count) const {
        std::size_t got = 0;
        while (got < count) {
            const auto n = os.file_read(handle, out + got,
                                        static_cast<std::uint32_t>(std::min<std::size_t>(
                                            count - got, std::uint32_t(1) << 30)));
            if (!n || *n == 0) break;
            got += *n;
        }
        return got;
    }
};

// The whole file, its first `head` bytes already read.
std::vector<std::uint8_t> read_rest(const OpenFile& file, std::span<const std::uint8_t> head,
                                    std::uint64_t size) {
    std::vector<std::uint8_t> bytes(std::max<std::size_t>(head.size(), std::size_t(size)));
    std::copy(head.begin(), head.end(), bytes.begin());
    bytes.resize(head.size() + file.read(bytes.data() + head.size(), bytes.size() - head.size()));
    return bytes;
}

// The picture in the file at its full size, or a PNG with alpha already fitted into `area`.
std::optional<Picture> decode_file(const Platform& os, const std::string& path, Size area) {
    std::optional<FileHandle> handle =
        os.file_open(path, FileAccess::read, FileShare::read_write, FileDisposition::open_existing);
    if (!handle) return std::nullopt;
    const OpenFile file(os, *handle);
    std::optional<std::uint64_t> size = os.file_size(*handle);
    if (!size || *size > max_file_bytes) return std::nullopt;
    // A PNG file, known by its signature, is decoded as it is read, without holding it; the
    // system's formats are small and read whole.
    std::array<std::uint8_t, 8> head{};
    const std::span<const std::uint8_t> got(head.data(), file.read(head.data(), head.size()));
    std::optional<Picture> picture;
    if (is_png_file(got)) {
        std::size_t served = 0;
        picture = decode_png(
            [&](std::uint8_t* out, std::size_t count) -> std::size_t {
                if (served < got.size()) {
                    const std::size_t n = std::min(count, got.size() - served);
                    std::copy_n(got.begin() + std::ptrdiff_t(served), n, out);
                    served += n;
                    return n;
                }
                return file.read(out, count);
            },
            area);
    } else {
        const std::vector<std::uint8_t> bytes = read_rest(file, got, *size);
        if (std::optional<BitmapLayout> bitmap = read_bmp(bytes)) {
            picture = os.decode_bitmap(*bitmap);
        } else if (std::optional<IconImage> icon = pick_icon_image(bytes)) {
            // Through the one PNG decoder, with its limits, rather than the system's.
            picture = icon->png ? decode_png({icon->bytes.begin(), icon->bytes.end()}, area)
                                : os.decode_icon_image(icon->bytes);
        }
    }
    return picture;
}

}  // namespace

// Out of memory anywhere on the way, there is no picture, as for a file that does not decode.
std::optional<Picture> load_preview_picture(const Platform& os, const std::string& path,
                                            Size area) {
    try {
        std::optional<Picture> picture = decode_file(os, path, area);
        if (!picture) return std::nullopt;
        std::optional<Size> fit = fit_size(picture->width, picture->height, area);
        if (!fit) return std::nullopt;
        // A shrunk PNG comes at its fitted size already, which fits as it is.
        if (fit->width != picture->width || fit->height != picture->height)
            *picture = picture->has_alpha
                           ? shrink_mitchell(*picture, fit->width, fit->height)
                           : os.shrink_picture(std::move(*picture), fit->width, fit->height);
        return picture;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace huebox
