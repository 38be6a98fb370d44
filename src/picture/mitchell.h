// The machinery of the Mitchell-Netravali shrink of RGBA pictures: the weights of one dimension,
// the row kernels (SSE2, AVX2 + FMA, or plain C++ away from x86), and a shrink that takes the
// source rows one at a time, top to bottom, so that a decoder can feed it as rows come out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace huebox {

// The taps of every target pixel along one dimension, shrinking `from` pixels to `to`.
// Kernel: the cubic with B = C = 1/3, support 2, widened to 2 / s for the scale s < 1 and
// evaluated at the source distance times s. Support of target i: the source pixels inside the
// picture around (i + 0.5) / s - 0.5 with a nonzero weight, weights normalised to sum 1.
// The kernels sum in floats; where a float sum lies within `margin` of a rounding tie (a whole
// number and a half), its rounding could differ from the double sum's, and the value is summed
// again in doubles. The result is thus the double-precision filter's, to the bit.
struct MitchellAxis {
    int from = 0, to = 0;
    int stride = 0;  // weights kept per target pixel: the most taps, rounded up to even
    std::vector<int> first, count;  // per target pixel: its first source pixel and its taps
    std::vector<float> weights;     // to x stride, zero past each pixel's count
    std::vector<float> spread;      // to x stride x 4: each weight four times, one per channel
    // The same weights in double precision, without the zeros: each target pixel's count of
    // them, one pixel's after another's, from exact_at.
    std::vector<double> exact;
    std::vector<int> exact_at;
    float margin = 0;  // a bound on the error of every float sum
    // A float at most 0.5 - margin: a sum nearer than this to its nearest whole number rounds
    // to it as the double sum does.
    float safe = 0.5f;
};
MitchellAxis mitchell_axis(int from, int to);
// Target pixel i's weights in double precision.
inline const double* mitchell_exact_weights(const MitchellAxis& axis, int i) {
    return axis.exact.data() + axis.exact_at[std::size_t(i)];
}

// A channel value summed in doubles: `taps` samples `step` values apart from `p` (horizontal),
// or the byte `at` of each of the `taps` rows (vertical), rounded and clamped.
std::uint8_t mitchell_exact(const float* p, std::size_t step, const double* weights, int taps);
std::uint8_t mitchell_exact(const std::uint8_t* const* rows, std::size_t at, const double* weights,
                            int taps);
// For the kernels: values whose float sums lie too near a rounding tie, summed again in
// doubles. Vertical: out[at + i] for each bit i of `lanes`, in target row y of `down`, whose
// source rows are rows[0 .. count - 1]. Horizontal: channel c of target pixel x + i for each
// bit 4 i + c of `lanes`.
void mitchell_settle(std::uint64_t lanes, const std::uint8_t* const* rows, const MitchellAxis& down,
                     int y, std::size_t at, float* out);
void mitchell_settle(std::uint64_t lanes, int x, const float* in, const MitchellAxis& axis,
                     std::uint8_t* out);

// The most source rows a block of the vertical pass holds, of any kernel set.
inline constexpr int mitchell_most_block_rows = 8;

// The part of a block of source rows in one target row of the vertical pass: the block's rows
// from .. to - 1, with weights[0 .. to - from - 1].
struct MitchellTap {
    const float* weights;
    int from, to;
    float* sums;  // the target row's float sums so far
    bool first;   // the block holds the target row's first source row: its sums start here
    // The block holds its last: the sums are finished, rounded to whole floats in 0..255 in
    // place, with the values near a tie settled from `rows`, the target row's source rows.
    bool last;
    int y;  // the target row
    const std::uint8_t* const* rows;
};

// One pass over RGBA rows. Both round to the nearest whole number, which is what adding 0.5 and
// truncating gives away from ties, and clamp to 0..255.
struct MitchellKernels {
    // The source rows the vertical pass takes at once, at most mitchell_most_block_rows.
    int block_rows;
    // The vertical pass of axis `down` over a block of `k` (1 to block_rows) source rows,
    // `bytes` (a multiple of 4) long, added to the `n` target rows they reach. Each source byte
    // is converted to a float once, whatever the number of taps, and each target row's sums
    // are read and written once a block.
    void (*vertical)(const std::uint8_t* const* block, int k, std::size_t bytes,
                     const MitchellTap* taps, int n, const MitchellAxis& down);
    // A row's bytes as floats, for the horizontal pass.
    void (*to_floats)(const std::uint8_t* in, std::size_t bytes, float* out);
    // One row of axis.from pixels, given as floats, to axis.to pixels. `in` holds
    // (axis.from + axis.stride) * 4 floats, the last axis.stride * 4 of them 0. The float rows
    // the kernels take and give (`in`, `out` of to_floats, the taps' sums) are 16-byte aligned,
    // as vectors of floats allocate them: the SSE2 kernels read them with aligned loads.
    void (*horizontal)(const float* in, const MitchellAxis& axis, std::uint8_t* out);
    // Rows in[0 .. n - 1] (n from 1 to mitchell_most_rows_at_once) at once, each as horizontal
    // gives it, into out and the rows after it. Null where n rows cost what one does n times.
    void (*horizontal_rows)(const float* const* in, int n, const MitchellAxis& axis,
                            std::uint8_t* out);
};
inline constexpr int mitchell_most_rows_at_once = 3;
// The fastest kernels this processor runs; the others exist for the tests to compare.
const MitchellKernels& mitchell_kernels();
extern const MitchellKernels mitchell_kernels_portable;  // SSE2 on x86-64, plain C++ elsewhere
// Null where not built or where the processor lacks AVX2 or FMA.
const MitchellKernels* mitchell_kernels_avx2();

// A shrink of a width x height RGBA picture, fed its rows top to bottom. The pass that gives the
// smaller intermediate runs first: the vertical one when width x new height is less than new
// width x height. Rows are kept as pointers, not copied: a row given to feed must stay unchanged
// while the next rows_kept - 1 rows are fed.
struct MitchellShrink {
    bool vertical_first = false;
    int rows_kept = 1;
    // Rows the vertical pass reaches back: the most taps of a target row, and the rest of a
    // block.
    int ring = 1;
    int pending = 1;            // target rows of the vertical pass summed at once, at most
    int fed = 0;                // source rows fed; they go to the vertical pass a block at a time
    int started = 0, made = 0;  // target rows with a tap summed, target rows finished
    MitchellAxis across, down;
    const MitchellKernels* kernels = nullptr;
    std::vector<const std::uint8_t*> recent;  // the vertical pass's last `ring` input rows
    std::vector<std::uint8_t> middle;         // horizontal first: that pass's last `ring` rows
    // The float sums of `pending` target rows of the vertical pass, target row y in slot
    // y % pending; vertical first, each is the horizontal pass's input, zero past the row.
    std::vector<float> sums;
    std::vector<MitchellTap> taps;          // one block's taps
    std::vector<const std::uint8_t*> rows;  // per tap, the source rows of a finished target row
    std::vector<float> floats;              // horizontal first: that pass's input, zero past it
    Picture out;
};
MitchellShrink mitchell_start(int width, int height, int new_width, int new_height,
                              const MitchellKernels& kernels = mitchell_kernels());
void mitchell_feed(MitchellShrink& shrink, const std::uint8_t* row);
// The shrunk picture, once every source row was fed; its rows so far before that.
Picture mitchell_finish(MitchellShrink& shrink);

}  // namespace huebox
