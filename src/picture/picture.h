// Preview pictures from files anyone may hand out: PNG decoded with libpng, the system's BMP and
// ICO checked here and drawn by the platform, each fitted into an area and shrunk smoothly. The
// module knows nothing of the window: the caller names the area. It depends on the platform
// alone.
//
// Pictures keep to the limits of platform.h, checked before any pixel is allocated. A picture
// without alpha is handed on with the room of rgb_rows_reserve (platform.h) reserved where this
// module allocates its pixels, so that the platform's shrink can pad its rows in place: the
// capacity is part of what decode_png and load_preview_picture give, not only the size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace huebox {

struct Size {
    int width, height;
};

// The size a picture is shown at in `area`: shrunk to fit, never enlarged, aspect kept;
// nothing when a side rounds to 0.
std::optional<Size> fit_size(int width, int height, Size area);

// The picture in a file, recognised by its content: PNG, or the system's BMP and ICO, whose
// headers are checked here (picture_formats.h) and whose pixels the platform draws; at the size
// it is shown: fitted into `area` by fit_size and shrunk, by shrink_mitchell where it has alpha
// and by the platform's shrink where not. Nothing when the file is missing or undecodable, or
// when a side of the fit rounds to 0. Reads the file anew on every call.
std::optional<Picture> load_preview_picture(const Platform& os, const std::string& path, Size area);

// PNG bytes to RGB, or RGBA where the picture has alpha or transparent palette entries.
// Pictures over the limits of platform.h are refused before decoding.
// With an `area`: nothing where fit_size into it gives nothing, and a picture with alpha comes
// out as shrink_mitchell makes it at the fitted size, shrunk row by row as it is decoded unless
// it is interlaced; other pictures come out whole, with the room of rgb_rows_reserve.
std::optional<Picture> decode_png(const std::vector<std::uint8_t>& bytes,
                                  std::optional<Size> area = std::nullopt);
// The same from bytes handed over a chunk at a time, so that a whole file need not be held:
// `read` fills up to `count` bytes of `out` and gives how many, 0 at the end or on a failure.
using ByteReader = std::function<std::size_t(std::uint8_t* out, std::size_t count)>;
std::optional<Picture> decode_png(const ByteReader& read, std::optional<Size> area = std::nullopt);

// Mitchell-Netravali (B = C = 1/3) two-pass shrink of an RGBA picture, each of the four
// channels on its own.
Picture shrink_mitchell(const Picture& picture, int width, int height);

}  // namespace huebox
