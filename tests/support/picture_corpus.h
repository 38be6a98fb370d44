// Generated pictures for the tests and benchmarks of the preview: photo-like smooth noise,
// screenshot-like flat panels with text-like hard edges, and alpha ramps. The same seed gives
// the same picture.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace huebox::test {

// Smooth noise of a few octaves plus a little grain; alpha, when asked for, is noise too.
Picture photo_like(int width, int height, bool alpha, std::uint32_t seed);
// Flat panels, one-pixel rules and rows of text-like glyphs; alpha, when asked for, is opaque
// but for translucent panels and a transparent border.
Picture screenshot_like(int width, int height, bool alpha, std::uint32_t seed);
// Colour ramps across, alpha ramping from 0 at the top to 255 at the bottom.
Picture alpha_ramp(int width, int height);

}  // namespace huebox::test
