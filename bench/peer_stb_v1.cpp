// Debian's stb_image_resize (v1): its generic 8-bit entry with alpha as a plain channel.
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#define STBIR_ASSERT(x) ((void)0)
#include <stb/stb_image_resize.h>

#include <cstdlib>
#include <cstring>

#include "peers.h"

namespace huebox::bench {

bool stb_v1_mitchell(const std::uint8_t* in, int width, int height, int new_width, int new_height,
                     std::uint8_t* check) {
    const std::size_t bytes = std::size_t(new_width) * std::size_t(new_height) * 4;
    auto* out = static_cast<std::uint8_t*>(std::malloc(bytes));
    const bool done =
        stbir_resize_uint8_generic(in, width, height, 0, out, new_width, new_height, 0, 4,
                                   STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP,
                                   STBIR_FILTER_MITCHELL, STBIR_COLORSPACE_LINEAR, nullptr) == 1;
    if (done && check) std::memcpy(check, out, bytes);
    std::free(out);
    return done;
}

}  // namespace huebox::bench
