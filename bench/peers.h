// The resizers the preview shrink is measured against, each in a file of its own (the two stb
// versions share their names). Every one shrinks 4-channel 8-bit pixels with the Mitchell
// filter and clamped edges, each channel on its own, into a buffer it allocates, as the preview
// shrink does, and frees; `check`, when given, gets a copy of the result. False when the peer
// was not built.
#pragma once

#include <cstdint>

namespace huebox::bench {

bool stb_v1_mitchell(const std::uint8_t* in, int width, int height, int new_width, int new_height,
                     std::uint8_t* check = nullptr);
bool stb2_mitchell(const std::uint8_t* in, int width, int height, int new_width, int new_height,
                   std::uint8_t* check = nullptr);
bool stb2_avx2_mitchell(const std::uint8_t* in, int width, int height, int new_width,
                        int new_height, std::uint8_t* check = nullptr);

}  // namespace huebox::bench
