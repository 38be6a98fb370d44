// The Mitchell shrink driven row by row: the first pass runs on each source row as it is fed,
// the second as soon as the rows it needs are in.
#include "picture/mitchell.h"

#include <algorithm>
#include <utility>

#include "picture/picture.h"

namespace huebox {
namespace {

std::size_t row_bytes(int width) { return std::size_t(width) * 4; }

// Finishes every target row whose last source row of the vertical pass has been fed.
void vertical_steps(MitchellShrink& s) {
    const MitchellAxis& d = s.down;
    while (s.made < d.to && d.first[std::size_t(s.made)] + d.count[std::size_t(s.made)] <= s.fed) {
        const int y = s.made++;
        const int first = d.first[std::size_t(y)];
        const int count = d.count[std::size_t(y)];
        for (int k = 0; k < count; ++k)
            s.taps[std::size_t(k)] = s.recent[std::size_t((first + k) % s.ring)];
        std::uint8_t* target = s.out.pixels.data() + std::size_t(y) * row_bytes(s.out.width);
        if (s.vertical_first) {
            // The values pass between the two as floats: the horizontal pass need not convert.
            s.kernels->vertical_floats(s.taps.data(), d, y, row_bytes(s.across.from),
                                       s.floats.data());
            s.kernels->horizontal(s.floats.data(), s.across, target);
        } else {
            s.kernels->vertical(s.taps.data(), d, y, row_bytes(s.across.to), target);
        }
    }
}

}  // namespace

const MitchellKernels& mitchell_kernels() {
    static const MitchellKernels* const avx2 = mitchell_kernels_avx2();
    return avx2 ? *avx2 : mitchell_kernels_portable;
}

MitchellShrink mitchell_start(int width, int height, int new_width, int new_height,
                              const MitchellKernels& kernels) {
    MitchellShrink s;
    s.vertical_first = std::int64_t(width) * new_height < std::int64_t(new_width) * height;
    s.across = mitchell_axis(width, new_width);
    s.down = mitchell_axis(height, new_height);
    s.kernels = &kernels;
    s.ring = std::max(1, s.down.stride);  // no rows at all for a target height of 0
    s.rows_kept = s.vertical_first ? s.ring : 1;
    s.recent.assign(std::size_t(s.ring), nullptr);
    s.taps.resize(std::size_t(s.ring));
    s.floats.resize(std::size_t(width + s.across.stride) * 4);
    if (!s.vertical_first) s.middle.resize(std::size_t(s.ring) * row_bytes(new_width));
    s.out = Picture{new_width, new_height, true, {}};
    s.out.pixels.resize(std::size_t(new_height) * row_bytes(new_width));
    return s;
}

void mitchell_feed(MitchellShrink& s, const std::uint8_t* row) {
    const std::size_t slot = std::size_t(s.fed % s.ring);
    if (s.vertical_first) {
        s.recent[slot] = row;
    } else {
        std::uint8_t* across = s.middle.data() + slot * row_bytes(s.across.to);
        s.kernels->to_floats(row, row_bytes(s.across.from), s.floats.data());
        s.kernels->horizontal(s.floats.data(), s.across, across);
        s.recent[slot] = across;
    }
    ++s.fed;
    vertical_steps(s);
}

Picture mitchell_finish(MitchellShrink& s) { return std::move(s.out); }

Picture shrink_mitchell(const Picture& picture, int width, int height) {
    MitchellShrink s = mitchell_start(picture.width, picture.height, width, height);
    for (int y = 0; y < picture.height; ++y)
        mitchell_feed(s, picture.pixels.data() + std::size_t(y) * row_bytes(picture.width));
    return mitchell_finish(s);
}

}  // namespace huebox
