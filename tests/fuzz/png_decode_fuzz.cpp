// Any bytes as a PNG file: a picture comes back whole (its pixel count matching its size and
// within the limits) or not at all, never a crash or a read out of bounds.
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "picture/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    const std::optional<huebox::Picture> picture = huebox::decode_png(bytes);
    if (!picture) return 0;
    FUZZ_CHECK(picture->width > 0 && picture->height > 0);
    FUZZ_CHECK(picture->width <= 16384 && picture->height <= 16384);
    const std::size_t channels = picture->has_alpha ? 4 : 3;
    FUZZ_CHECK(picture->pixels.size() == static_cast<std::size_t>(picture->width) *
                                             static_cast<std::size_t>(picture->height) * channels);
    return 0;
}
