// The Mitchell shrink driven row by row: the first pass runs on each source row as it is fed,
// the second as soon as the rows it needs are in.
#include "picture/mitchell.h"

#include <algorithm>
#include <utility>

#include "picture/picture.h"

namespace huebox {
namespace {

std::size_t row_bytes(int width) { return std::size_t(width) * 4; }

// Adds the block of source rows r0 .. r0 + k - 1 of the vertical pass to every target row they
// reach, and hands on each target row they finish.
void vertical_block(MitchellShrink& s, int r0, int k) {
    const MitchellAxis& d = s.down;
    const int r1 = r0 + k - 1;
    while (s.started < d.to && d.first[std::size_t(s.started)] <= r1) ++s.started;
    if (s.made == s.started) return;
    // First and last source rows grow with the target row: those in [made, started) all reach
    // the block.
    const std::size_t sums_floats = s.sums.size() / std::size_t(s.pending);
    int n = 0;
    for (int y = s.made; y < s.started; ++y, ++n) {
        const int first = d.first[std::size_t(y)];
        const int last = first + d.count[std::size_t(y)] - 1;
        MitchellTap& t = s.taps[std::size_t(n)];
        t.from = std::max(first, r0) - r0;
        t.to = std::min(last, r1) - r0 + 1;
        t.weights =
            &d.weights[std::size_t(y) * std::size_t(d.stride) + std::size_t(r0 + t.from - first)];
        t.sums = s.sums.data() + std::size_t(y % s.pending) * sums_floats;
        t.first = first >= r0;
        t.last = last <= r1;
        t.y = y;
        if (t.last) {
            const std::uint8_t** rows = s.rows.data() + std::size_t(n) * std::size_t(s.ring);
            for (int j = first; j <= last; ++j) rows[j - first] = s.recent[std::size_t(j % s.ring)];
            t.rows = rows;
        }
    }
    const std::uint8_t* block[mitchell_most_block_rows];
    for (int j = 0; j < k; ++j) block[j] = s.recent[std::size_t((r0 + j) % s.ring)];
    s.kernels->vertical(block, k, row_bytes(s.vertical_first ? s.across.from : s.across.to),
                        s.taps.data(), n, d);
    int done = 0;
    while (done < n && s.taps[std::size_t(done)].last) ++done;
    // Target rows finish in order: each is added to the picture as it is made, written once
    // while in the cache, where zeroing the whole picture first would be a pass more.
    const std::size_t out_row = row_bytes(s.out.width);
    std::vector<std::uint8_t>& pixels = s.out.pixels;
    pixels.resize(pixels.size() + std::size_t(done) * out_row);
    for (int i = 0; i < done;) {
        const MitchellTap& t = s.taps[std::size_t(i)];
        std::uint8_t* target = pixels.data() + std::size_t(t.y) * out_row;
        if (!s.vertical_first) {
            for (std::size_t b = 0; b < out_row; ++b)
                target[b] = static_cast<std::uint8_t>(t.sums[b]);
            ++i;
        } else if (s.kernels->horizontal_rows) {
            const int rows = std::min(done - i, mitchell_most_rows_at_once);
            const float* in[mitchell_most_rows_at_once];
            for (int r = 0; r < rows; ++r) in[r] = s.taps[std::size_t(i + r)].sums;
            s.kernels->horizontal_rows(in, rows, s.across, target);
            i += rows;
        } else {
            s.kernels->horizontal(t.sums, s.across, target);
            ++i;
        }
    }
    s.made += done;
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
    // A target row's last source row may be the first of a block, whose settle still reads
    // the rows before its first once the block is in.
    const int block = kernels.block_rows;
    s.ring = std::max(1, s.down.stride + block - 1);  // no rows at all for a target height of 0
    s.rows_kept = s.vertical_first ? s.ring : 1;
    // The most target rows summed at once: those from y on that start by the rows after y's
    // last that a block may hold with it.
    const MitchellAxis& d = s.down;
    for (int y = 0, z = 0; y < d.to; ++y) {
        const int last = d.first[std::size_t(y)] + d.count[std::size_t(y)] - 1;
        while (z < d.to && d.first[std::size_t(z)] <= last + block - 1) ++z;
        s.pending = std::max(s.pending, z - y);
    }
    s.recent.assign(std::size_t(s.ring), nullptr);
    s.taps.resize(std::size_t(s.pending));
    s.rows.resize(std::size_t(s.pending) * std::size_t(s.ring));
    if (s.vertical_first) {
        s.sums.resize(std::size_t(s.pending) * std::size_t(width + s.across.stride) * 4);
    } else {
        s.sums.resize(std::size_t(s.pending) * row_bytes(new_width));
        s.floats.resize(std::size_t(width + s.across.stride) * 4);
        s.middle.resize(std::size_t(s.ring) * row_bytes(new_width));
    }
    s.out = Picture{new_width, new_height, true, {}};
    s.out.pixels.reserve(std::size_t(new_height) * row_bytes(new_width));
    return s;
}

void mitchell_feed(MitchellShrink& s, const std::uint8_t* row) {
    const std::size_t slot = std::size_t(s.fed % s.ring);
    if (!s.vertical_first) {
        std::uint8_t* across = s.middle.data() + slot * row_bytes(s.across.to);
        s.kernels->to_floats(row, row_bytes(s.across.from), s.floats.data());
        s.kernels->horizontal(s.floats.data(), s.across, across);
        row = across;
    }
    s.recent[slot] = row;
    ++s.fed;
    const int block = s.kernels->block_rows;
    if (s.fed % block == 0)
        vertical_block(s, s.fed - block, block);
    else if (s.fed == s.down.from)
        vertical_block(s, s.fed - s.fed % block, s.fed % block);
}

Picture mitchell_finish(MitchellShrink& s) { return std::move(s.out); }

Picture shrink_mitchell(const Picture& picture, int width, int height) {
    MitchellShrink s = mitchell_start(picture.width, picture.height, width, height);
    for (int y = 0; y < picture.height; ++y)
        mitchell_feed(s, picture.pixels.data() + std::size_t(y) * row_bytes(picture.width));
    return mitchell_finish(s);
}

}  // namespace huebox
