// The Mitchell row kernels on SSE2, the x86-64 baseline: four floats a pixel, one per channel.
#if defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>

#include <cstring>

#include "picture/mitchell.h"

namespace huebox {
namespace {

__m128 pixel_floats(const std::uint8_t* p) {
    std::int32_t v;
    std::memcpy(&v, p, 4);
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_cvtsi32_si128(v);
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
}

// A sum's nearest whole number, as an integer and as a float. The conversion rounds to nearest,
// the processor's default.
struct Nearest {
    __m128i n;
    __m128 r;
};
Nearest nearest(__m128 a) {
    const __m128i n = _mm_cvtps_epi32(a);
    return {n, _mm_cvtepi32_ps(n)};
}

// The nearest whole number, as the conversion gives it: adding 1.5 * 2^23 leaves no bits below
// the units for sums of this size.
__m128 rounded(__m128 a) {
    const __m128 big = _mm_set1_ps(12582912.0f);
    return _mm_sub_ps(_mm_add_ps(a, big), big);
}

__m128 distance(__m128 a, __m128 r) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), _mm_sub_ps(a, r)); }

// Lanes of the sum a whose distance from r, its nearest whole number, is not below `safe`: all
// ones. Their rounding could differ from the double sum's.
__m128 near_tie(__m128 a, __m128 r, __m128 safe) { return _mm_cmpge_ps(distance(a, r), safe); }

// The lanes of four vectors' distances d that are not below `safe`, bit 4 q + i for lane i of
// d[q]. Ties are rare: the four are tested at once, by their largest.
std::uint64_t tie_lanes(const __m128 (&d)[4], __m128 safe) {
    const __m128 most = _mm_max_ps(_mm_max_ps(d[0], d[1]), _mm_max_ps(d[2], d[3]));
    if (!_mm_movemask_ps(_mm_cmpge_ps(most, safe))) return 0;
    std::uint64_t lanes = 0;
    for (int q = 0; q < 4; ++q)
        lanes |= std::uint64_t(_mm_movemask_ps(_mm_cmpge_ps(d[q], safe))) << (4 * q);
    return lanes;
}

// Values to 0..255.
__m128 clamped(__m128 r) {
    return _mm_min_ps(_mm_max_ps(r, _mm_setzero_ps()), _mm_set1_ps(255.0f));
}

// Four pixels' whole values to 16 bytes, clamped by the saturating packs.
__m128i packed(__m128i n0, __m128i n1, __m128i n2, __m128i n3) {
    return _mm_packus_epi16(_mm_packs_epi32(n0, n1), _mm_packs_epi32(n2, n3));
}

// Sixteen bytes as floats, four a register.
void sixteen_floats(const std::uint8_t* p, __m128 v[4]) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i lo = _mm_unpacklo_epi8(in, zero), hi = _mm_unpackhi_epi8(in, zero);
    v[0] = _mm_cvtepi32_ps(_mm_unpacklo_epi16(lo, zero));
    v[1] = _mm_cvtepi32_ps(_mm_unpackhi_epi16(lo, zero));
    v[2] = _mm_cvtepi32_ps(_mm_unpacklo_epi16(hi, zero));
    v[3] = _mm_cvtepi32_ps(_mm_unpackhi_epi16(hi, zero));
}

void to_floats(const std::uint8_t* in, std::size_t bytes, float* out) {
    std::size_t b = 0;
    for (; b + 16 <= bytes; b += 16) {
        __m128 v[4];
        sixteen_floats(in + b, v);
        for (int q = 0; q < 4; ++q) _mm_store_ps(out + b + 4 * q, v[q]);
    }
    for (; b < bytes; b += 4) _mm_store_ps(out + b, pixel_floats(in + b));
}

// Source rows a block: each target row's sums are read and written once for up to this many
// taps. The block's rows are converted a strip at a time into floats that stay in the
// first-level cache while each target row takes them, in a loop of its own per target row.
// Measured here: 4, 12 or 16 rows, or strips of 64, 256 or 512 floats, were no faster.
constexpr int block_rows = 8;
constexpr std::size_t strip = 128;

// One target row's part over `len` values (a multiple of 4) of a strip: x the values of its
// first block row there, the next rows `strip` further each; sums and settle from `at`.
template <int Count, bool First, bool Last>
void add_part(const MitchellTap& t, const float* x, std::size_t len, std::size_t at,
              const MitchellAxis& down) {
    float* sums = t.sums + at;
    __m128 w[Count];
    for (int c = 0; c < Count; ++c) w[c] = _mm_set1_ps(t.weights[c]);
    const __m128 safe = _mm_set1_ps(down.safe);
    const auto sum = [&](std::size_t j) {
        __m128 a = _mm_mul_ps(w[0], _mm_load_ps(x + j));
        if (!First) a = _mm_add_ps(_mm_load_ps(sums + j), a);
        for (int c = 1; c < Count; ++c)
            a = _mm_add_ps(a, _mm_mul_ps(w[c], _mm_load_ps(x + std::size_t(c) * strip + j)));
        return a;
    };
    if (!Last) {
        for (std::size_t j = 0; j < len; j += 4) _mm_store_ps(sums + j, sum(j));
        return;
    }
    // Clamped first, which rounds to what clamping the nearest whole number gives; a tie beyond
    // 0..255 rounds either way to the same clamped value. One test for four vectors' ties.
    std::size_t j = 0;
    for (; j + 16 <= len; j += 16) {
        __m128 d[4];
        for (int q = 0; q < 4; ++q) {
            const __m128 a = clamped(sum(j + 4 * q));
            const __m128 r = rounded(a);
            _mm_store_ps(sums + j + 4 * q, r);
            d[q] = distance(a, r);
        }
        if (const std::uint64_t lanes = tie_lanes(d, safe))  // rare
            mitchell_settle(lanes, t.rows, down, t.y, at + j, t.sums);
    }
    for (; j < len; j += 4) {
        const __m128 a = clamped(sum(j));
        const __m128 r = rounded(a);
        _mm_store_ps(sums + j, r);
        if (const int lanes = _mm_movemask_ps(near_tie(a, r, safe)))  // rare
            mitchell_settle(std::uint64_t(lanes), t.rows, down, t.y, at + j, t.sums);
    }
}

template <int Count>
void add_part(const MitchellTap& t, const float* x, std::size_t len, std::size_t at,
              const MitchellAxis& down) {
    if (t.first)
        t.last ? add_part<Count, true, true>(t, x, len, at, down)
               : add_part<Count, true, false>(t, x, len, at, down);
    else
        t.last ? add_part<Count, false, true>(t, x, len, at, down)
               : add_part<Count, false, false>(t, x, len, at, down);
}

void vertical(const std::uint8_t* const* block, int k, std::size_t bytes, const MitchellTap* taps,
              int n, const MitchellAxis& down) {
    alignas(16) float x[block_rows][strip];
    for (std::size_t at = 0; at < bytes; at += strip) {
        const std::size_t len = bytes - at < strip ? bytes - at : strip;
        // The source rows come from memory a strip, two lines a row, at a time: too short a run
        // for the processor's prefetchers, so the strip four ahead is asked for here.
        const std::size_t ahead = at + 4 * strip;
        for (int row = 0; row < k; ++row) {
            if (ahead < bytes) {
                const char* next = reinterpret_cast<const char*>(block[row] + ahead);
                _mm_prefetch(next, _MM_HINT_T0);
                _mm_prefetch(next + 64, _MM_HINT_T0);
            }
            to_floats(block[row] + at, len, x[row]);
        }
        for (int i = 0; i < n; ++i) {
            const MitchellTap& t = taps[i];
            const float* from = x[t.from];
            switch (t.to - t.from) {
                case 1: add_part<1>(t, from, len, at, down); break;
                case 2: add_part<2>(t, from, len, at, down); break;
                case 3: add_part<3>(t, from, len, at, down); break;
                case 4: add_part<4>(t, from, len, at, down); break;
                case 5: add_part<5>(t, from, len, at, down); break;
                case 6: add_part<6>(t, from, len, at, down); break;
                case 7: add_part<7>(t, from, len, at, down); break;
                default: add_part<8>(t, from, len, at, down); break;
            }
        }
    }
}

// Target pixel x's four channels over its own taps; 0 past the row's end.
__m128 target(const float* in, const MitchellAxis& axis, int x) {
    __m128 acc = _mm_setzero_ps();
    if (x < axis.to) {
        const float* p = in + 4 * axis.first[std::size_t(x)];
        const float* w = &axis.spread[std::size_t(x) * std::size_t(axis.stride) * 4];
        for (int k = 0; k < axis.count[std::size_t(x)]; ++k)
            acc = _mm_add_ps(acc, _mm_mul_ps(_mm_load_ps(w + 4 * k), _mm_load_ps(p + 4 * k)));
    }
    return acc;
}

// Target pixels x to x + 3 of `Rows` rows, whose weights are loaded once for all the rows. All
// four run over the axis's stride of taps, which past a pixel's own count have weight 0: four
// sums a row in flight hide the latency of each step.
template <int Rows>
void four_targets(const float* const (&in)[Rows], const int* first, const float* spread, int stride,
                  __m128 (&t)[Rows][4]) {
    const float* p[Rows][4];
    for (int r = 0; r < Rows; ++r)
        for (int i = 0; i < 4; ++i) {
            p[r][i] = in[r] + 4 * first[i];
            t[r][i] = _mm_setzero_ps();
        }
    const std::size_t next = std::size_t(stride) * 4;  // from one target's weights to the next's
    for (int k = 0; k < 4 * stride; k += 4)
        for (int i = 0; i < 4; ++i) {
            const __m128 w = _mm_load_ps(spread + i * next + std::size_t(k));
            for (int r = 0; r < Rows; ++r)
                t[r][i] = _mm_add_ps(t[r][i], _mm_mul_ps(w, _mm_load_ps(p[r][i] + k)));
        }
}

// Four target pixels' sums, n of them in the row, to bytes at out + 4 x, with the values near a
// tie settled from `in`.
inline __attribute__((always_inline)) void finish_four(const __m128 (&four)[4], int n, int x,
                                                       const float* in, const MitchellAxis& axis,
                                                       std::uint8_t* out) {
    Nearest v[4];
    for (int i = 0; i < 4; ++i) v[i] = nearest(four[i]);
    const __m128i bytes16 = packed(v[0].n, v[1].n, v[2].n, v[3].n);
    if (n == 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), bytes16);
    } else {
        alignas(16) std::uint8_t bytes[16];
        _mm_store_si128(reinterpret_cast<__m128i*>(bytes), bytes16);
        std::memcpy(out + 4 * x, bytes, std::size_t(4 * n));
    }
    const __m128 safe = _mm_set1_ps(axis.safe);
    __m128 d[4];
    for (int i = 0; i < 4; ++i) d[i] = distance(four[i], v[i].r);
    // Bit 4 i + c of the lanes: channel c of pixel x + i.
    if (const std::uint64_t lanes = tie_lanes(d, safe))  // rare
        mitchell_settle(lanes, x, in, axis, out);
}

template <int Rows>
void horizontal_rows(const float* const (&in)[Rows], const MitchellAxis& axis,
                     std::uint8_t* const (&out)[Rows]) {
    // Kept in locals: the stores could alias the axis's fields, which the compiler would read
    // again after each.
    const int to = axis.to, stride = axis.stride;
    const int* first = axis.first.data();
    const float* spread = axis.spread.data();
    for (int x = 0; x < to; x += 4) {  // four target pixels a step
        const int n = to - x < 4 ? to - x : 4;
        __m128 four[Rows][4];
        if (n == 4) {
            four_targets<Rows>(in, first + x, spread + std::size_t(x) * std::size_t(stride) * 4,
                               stride, four);
        } else {
            for (int r = 0; r < Rows; ++r)
                for (int i = 0; i < 4; ++i) four[r][i] = target(in[r], axis, x + i);
        }
        for (int r = 0; r < Rows; ++r) finish_four(four[r], n, x, in[r], axis, out[r]);
    }
}

void horizontal(const float* in, const MitchellAxis& axis, std::uint8_t* out) {
    const float* const rows[1] = {in};
    std::uint8_t* const outs[1] = {out};
    horizontal_rows<1>(rows, axis, outs);
}

// Three rows at most: four targets of each, twelve sums, and the weights and an input in the
// sixteen registers.
static_assert(mitchell_most_rows_at_once == 3);
void horizontal_some(const float* const* in, int n, const MitchellAxis& axis, std::uint8_t* out) {
    const std::size_t row = std::size_t(axis.to) * 4;
    if (n == 3) {
        const float* const rows[3] = {in[0], in[1], in[2]};
        std::uint8_t* const outs[3] = {out, out + row, out + 2 * row};
        horizontal_rows<3>(rows, axis, outs);
    } else if (n == 2) {
        const float* const rows[2] = {in[0], in[1]};
        std::uint8_t* const outs[2] = {out, out + row};
        horizontal_rows<2>(rows, axis, outs);
    } else {
        horizontal(in[0], axis, out);
    }
}

}  // namespace

const MitchellKernels mitchell_kernels_portable{block_rows, vertical, to_floats, horizontal,
                                                horizontal_some};

}  // namespace huebox
#endif
