// Peak heap use, counted by wrapping the C allocator of the whole process (libpng's allocations
// and operator new's included). One thread only.
#pragma once

#include <cstddef>

namespace huebox::bench {

// Starts a measurement at the bytes in use now.
void peak_reset();
// The most bytes in use at once since peak_reset, less those in use at peak_reset.
std::size_t peak_since_reset();

}  // namespace huebox::bench
