// stb_image_resize2 from the shared peers folder, built twice: for the x86-64 baseline, and
// (HUEBOX_STB2_AVX2) for AVX2 with FMA, its fastest form on this processor.
#ifdef HUEBOX_HAVE_STB2
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC  // the two builds' functions must not meet
#ifdef HUEBOX_STB2_AVX2
#define STBIR_USE_FMA
#endif
#include "stb_image_resize2.h"
#endif

#include <cstdlib>
#include <cstring>

#include "peers.h"

namespace huebox::bench {

#ifdef HUEBOX_STB2_AVX2
bool stb2_avx2_mitchell(
#else
bool stb2_mitchell(
#endif
    [[maybe_unused]] const std::uint8_t* in, [[maybe_unused]] int width,
    [[maybe_unused]] int height, [[maybe_unused]] int new_width, [[maybe_unused]] int new_height,
    [[maybe_unused]] std::uint8_t* check) {
#ifdef HUEBOX_HAVE_STB2
    // Given no output, it allocates one with malloc.
    void* out =
        stbir_resize(in, width, height, 0, nullptr, new_width, new_height, 0, STBIR_4CHANNEL,
                     STBIR_TYPE_UINT8, STBIR_EDGE_CLAMP, STBIR_FILTER_MITCHELL);
    if (out && check) std::memcpy(check, out, std::size_t(new_width) * std::size_t(new_height) * 4);
    std::free(out);
    return out != nullptr;
#else
    return false;
#endif
}

}  // namespace huebox::bench
