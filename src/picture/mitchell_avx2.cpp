// The Mitchell row kernels on AVX2 with FMA, used when the processor has both: eight floats at a
// time, two pixels, and one rounding per tap.
#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>

#include <cstring>

#include "picture/mitchell.h"

#define HUEBOX_AVX2 __attribute__((target("avx2,fma")))

namespace huebox {
namespace {

HUEBOX_AVX2 __m128 pixel_floats(const std::uint8_t* p) {
    std::int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtepi32_ps(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(v)));
}

HUEBOX_AVX2 __m256 two_pixel_floats(const std::uint8_t* p) {
    return _mm256_cvtepi32_ps(
        _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
}

HUEBOX_AVX2 __m256 nearest(__m256 a) {
    return _mm256_round_ps(a, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
}
HUEBOX_AVX2 __m128 nearest(__m128 a) {
    return _mm_round_ps(a, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
}

HUEBOX_AVX2 __m256 distance(__m256 a, __m256 r) {
    return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), _mm256_sub_ps(a, r));
}

// Lanes of the sum a whose distance from r, its nearest whole number, is not below `safe`: all
// ones. Their rounding could differ from the double sum's.
HUEBOX_AVX2 __m256 near_tie(__m256 a, __m256 r, __m256 safe) {
    return _mm256_cmp_ps(distance(a, r), safe, _CMP_GE_OQ);
}
HUEBOX_AVX2 __m128 near_tie(__m128 a, __m128 r, __m128 safe) {
    return _mm_cmpge_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), _mm_sub_ps(a, r)), safe);
}

// Whole values to 0..255, as floats for the horizontal pass.
HUEBOX_AVX2 __m256 clamped(__m256 r) {
    return _mm256_min_ps(_mm256_max_ps(r, _mm256_setzero_ps()), _mm256_set1_ps(255.0f));
}
HUEBOX_AVX2 __m128 clamped(__m128 r) {
    return _mm_min_ps(_mm_max_ps(r, _mm_setzero_ps()), _mm_set1_ps(255.0f));
}

HUEBOX_AVX2 void to_floats(const std::uint8_t* in, std::size_t bytes, float* out) {
    std::size_t b = 0;
    for (; b + 8 <= bytes; b += 8) _mm256_storeu_ps(out + b, two_pixel_floats(in + b));
    for (; b < bytes; b += 4) _mm_storeu_ps(out + b, pixel_floats(in + b));
}

// Four source rows a block: each target row's sums are read and written once for up to four
// taps. The block's rows are converted a strip at a time into floats that stay in the
// first-level cache while each target row takes them, in a loop of its own per target row.
constexpr int block_rows = 4;
constexpr std::size_t strip = 256;

// One target row's part over `len` values (a multiple of 4) of a strip: x the values of its
// first block row there, the next rows `strip` further each; sums and settle from `at`. In the
// order of the taps, one rounding per tap.
template <int Count, bool First, bool Last>
HUEBOX_AVX2 void add_part(const MitchellTap& t, const float* x, std::size_t len, std::size_t at,
                          const MitchellAxis& down) {
    float* sums = t.sums + at;
    __m256 w[Count];
    for (int c = 0; c < Count; ++c) w[c] = _mm256_set1_ps(t.weights[c]);
    const __m256 safe = _mm256_set1_ps(down.safe);
    std::size_t j = 0;
    for (; j + 8 <= len; j += 8) {
        __m256 a = First ? _mm256_mul_ps(w[0], _mm256_loadu_ps(x + j))
                         : _mm256_fmadd_ps(w[0], _mm256_loadu_ps(x + j), _mm256_loadu_ps(sums + j));
        for (int c = 1; c < Count; ++c)
            a = _mm256_fmadd_ps(w[c], _mm256_loadu_ps(x + std::size_t(c) * strip + j), a);
        if (!Last) {
            _mm256_storeu_ps(sums + j, a);
            continue;
        }
        const __m256 r = nearest(a);
        _mm256_storeu_ps(sums + j, clamped(r));
        if (const int lanes = _mm256_movemask_ps(near_tie(a, r, safe)))  // rare
            mitchell_settle(std::uint64_t(lanes), t.rows, down, t.y, at + j, t.sums);
    }
    if (j < len) {  // the last pixel
        __m128 a = First ? _mm_mul_ps(_mm256_castps256_ps128(w[0]), _mm_loadu_ps(x + j))
                         : _mm_fmadd_ps(_mm256_castps256_ps128(w[0]), _mm_loadu_ps(x + j),
                                        _mm_loadu_ps(sums + j));
        for (int c = 1; c < Count; ++c)
            a = _mm_fmadd_ps(_mm256_castps256_ps128(w[c]),
                             _mm_loadu_ps(x + std::size_t(c) * strip + j), a);
        if (!Last) {
            _mm_storeu_ps(sums + j, a);
            return;
        }
        const __m128 r = nearest(a);
        _mm_storeu_ps(sums + j, clamped(r));
        if (const int lanes = _mm_movemask_ps(near_tie(a, r, _mm256_castps256_ps128(safe))))
            mitchell_settle(std::uint64_t(lanes), t.rows, down, t.y, at + j, t.sums);
    }
}

template <int Count>
HUEBOX_AVX2 void add_part(const MitchellTap& t, const float* x, std::size_t len, std::size_t at,
                          const MitchellAxis& down) {
    if (t.first)
        t.last ? add_part<Count, true, true>(t, x, len, at, down)
               : add_part<Count, true, false>(t, x, len, at, down);
    else
        t.last ? add_part<Count, false, true>(t, x, len, at, down)
               : add_part<Count, false, false>(t, x, len, at, down);
}

HUEBOX_AVX2 void vertical(const std::uint8_t* const* block, int k, std::size_t bytes,
                          const MitchellTap* taps, int n, const MitchellAxis& down) {
    // Read with unaligned loads all the same: GCC for 64-bit Windows may leave a stack array
    // short of the 32-byte alignment asked for.
    alignas(32) float x[block_rows][strip];
    for (std::size_t at = 0; at < bytes; at += strip) {
        const std::size_t len = bytes - at < strip ? bytes - at : strip;
        for (int row = 0; row < k; ++row) to_floats(block[row] + at, len, x[row]);
        for (int i = 0; i < n; ++i) {
            const MitchellTap& t = taps[i];
            const float* from = x[t.from];
            switch (t.to - t.from) {
                case 1: add_part<1>(t, from, len, at, down); break;
                case 2: add_part<2>(t, from, len, at, down); break;
                case 3: add_part<3>(t, from, len, at, down); break;
                default: add_part<4>(t, from, len, at, down); break;
            }
        }
    }
}

// Target pixels x to x + 3 over pairs of taps, each in both halves of its register. All four run
// over the axis's stride of taps, which past a pixel's own count have weight 0: four sums in
// flight hide the latency of each multiply-add.
HUEBOX_AVX2 void four_targets(const float* in, const int* first, const float* spread, int stride,
                              __m256 acc[4]) {
    const float* p[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = in + 4 * first[i];
        acc[i] = _mm256_setzero_ps();
    }
    const std::size_t next = std::size_t(stride) * 4;  // from one target's weights to the next's
    for (int k = 0; k < 4 * stride; k += 8)
        for (int i = 0; i < 4; ++i)
            acc[i] = _mm256_fmadd_ps(_mm256_loadu_ps(spread + i * next + std::size_t(k)),
                                     _mm256_loadu_ps(p[i] + k), acc[i]);
}

// Target pixel x over its own taps, in both halves.
HUEBOX_AVX2 __m256 one_target(const float* in, const MitchellAxis& axis, int x) {
    const float* p = in + 4 * axis.first[std::size_t(x)];
    const float* w = &axis.spread[std::size_t(x) * std::size_t(axis.stride) * 4];
    __m256 acc = _mm256_setzero_ps();
    for (int k = 0; k < axis.count[std::size_t(x)]; k += 2)
        acc = _mm256_fmadd_ps(_mm256_loadu_ps(w + 4 * k), _mm256_loadu_ps(p + 4 * k), acc);
    return acc;
}

// Two targets' halves added: the first in the low half, the second in the high.
HUEBOX_AVX2 __m256 joined(__m256 a, __m256 b) {
    return _mm256_add_ps(_mm256_permute2f128_ps(a, b, 0x20), _mm256_permute2f128_ps(a, b, 0x31));
}

HUEBOX_AVX2 void horizontal(const float* in, const MitchellAxis& axis, std::uint8_t* out) {
    // Kept in locals: the stores could alias the axis's fields, which the compiler would read
    // again after each.
    const int to = axis.to, stride = axis.stride;
    const int* first = axis.first.data();
    const float* spread = axis.spread.data();
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    const __m256 safe = _mm256_set1_ps(axis.safe);
    for (int x = 0; x < to; x += 4) {
        const int n = to - x < 4 ? to - x : 4;
        __m256 acc[4];
        if (n == 4) {
            four_targets(in, first + x, spread + std::size_t(x) * std::size_t(stride) * 4, stride,
                         acc);
        } else {
            for (int i = 0; i < 4; ++i)
                acc[i] = i < n ? one_target(in, axis, x + i) : _mm256_setzero_ps();
        }
        // Target pixels 0 and 1 in one register, 2 and 3 in the other.
        const __m256 t01 = joined(acc[0], acc[1]), t23 = joined(acc[2], acc[3]);
        const __m256 r01 = nearest(t01), r23 = nearest(t23);
        const __m256i packed = _mm256_packus_epi16(
            _mm256_packs_epi32(_mm256_cvtps_epi32(r01), _mm256_cvtps_epi32(r23)),
            _mm256_setzero_si256());
        const __m128i in_order = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(packed, order));
        if (n == 4) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), in_order);
        } else {
            alignas(16) std::uint8_t bytes[16];
            _mm_store_si128(reinterpret_cast<__m128i*>(bytes), in_order);
            std::memcpy(out + 4 * x, bytes, std::size_t(4 * n));
        }
        // Bit 4 i + c: channel c of pixel x + i.
        const std::uint64_t lanes = std::uint64_t(_mm256_movemask_ps(near_tie(t01, r01, safe))) |
                                    std::uint64_t(_mm256_movemask_ps(near_tie(t23, r23, safe)))
                                        << 8;
        if (lanes) mitchell_settle(lanes, x, in, axis, out);  // rare
    }
}

const MitchellKernels kernels{block_rows, vertical, to_floats, horizontal, nullptr};

}  // namespace

const MitchellKernels* mitchell_kernels_avx2() {
    __builtin_cpu_init();
    const bool usable = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return usable ? &kernels : nullptr;
}

}  // namespace huebox
#endif
