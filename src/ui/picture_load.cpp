// Preview pictures from files, recognised by content rather than by name.
#include <algorithm>
#include <new>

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
std::optional<Picture> load_picture(const Platform& os, const std::string& path) {
    try {
        std::optional<std::vector<std::uint8_t>> bytes = read_whole_file(os, path);
        if (!bytes) return std::nullopt;
        static constexpr std::uint8_t png_signature[] = {0x89, 'P',  'N',  'G',
                                                         '\r', '\n', 0x1A, '\n'};
        if (bytes->size() >= 8 && std::equal(png_signature, png_signature + 8, bytes->begin()))
            return decode_png(*bytes);
        return os.decode_picture(*bytes);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace huebox
