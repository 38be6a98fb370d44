// PNG encoding of a canvas that gives the same bytes for the same pixels on every run: fixed
// compression level and filters, and no time or text chunks.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas.h"

namespace huebox::preview {

// The PNG file's bytes; empty when libpng fails.
std::vector<std::uint8_t> encode_png(const Canvas& canvas);

}  // namespace huebox::preview
