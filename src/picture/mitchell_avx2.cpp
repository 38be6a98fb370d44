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

HUEBOX_AVX2 void store(float* at, __m256 v) { _mm256_storeu_ps(at, v); }
HUEBOX_AVX2 void store(float* at, __m128 v) { _mm_storeu_ps(at, v); }
HUEBOX_AVX2 int movemask(__m256 v) { return _mm256_movemask_ps(v); }
HUEBOX_AVX2 int movemask(__m128 v) { return _mm_movemask_ps(v); }

// Whole values to 0..255, as floats for the horizontal pass.
HUEBOX_AVX2 __m256 clamped(__m256 r) {
    return _mm256_min_ps(_mm256_max_ps(r, _mm256_setzero_ps()), _mm256_set1_ps(255.0f));
}
HUEBOX_AVX2 __m128 clamped(__m128 r) {
    return _mm_min_ps(_mm_max_ps(r, _mm_setzero_ps()), _mm_set1_ps(255.0f));
}

// A block's part in one target row, worked out once a block: its weights broadcast, and its
// kind (First | Two << 1 | Last << 2 | From << 3, as add_part takes them).
struct Part {
    __m256 w0, w1;
    float* sums;
    int kind;
};

// The part's new sums of eight values, x0 of block row From and x1 of row 1 (Two: the part
// takes both rows), in the order of the taps, one rounding per tap; finished (Last) to whole
// floats in 0..255, with bit i of `lanes` set for value i lying too near a tie.
template <int Kind, typename V>
HUEBOX_AVX2 V part_sums(const Part& p, V x0, V x1, const float* at);
template <int Kind>
HUEBOX_AVX2 __m256 part_sums(const Part& p, __m256 x0, __m256 x1, const float* at) {
    constexpr bool first = Kind & 1, two = Kind & 2, from = Kind & 8;
    const __m256 x = from ? x1 : x0;
    __m256 a = first ? _mm256_mul_ps(p.w0, x) : _mm256_fmadd_ps(p.w0, x, _mm256_loadu_ps(at));
    if (two) a = _mm256_fmadd_ps(p.w1, x1, a);
    return a;
}
template <int Kind>
HUEBOX_AVX2 __m128 part_sums(const Part& p, __m128 x0, __m128 x1, const float* at) {
    constexpr bool first = Kind & 1, two = Kind & 2, from = Kind & 8;
    const __m128 w0 = _mm256_castps256_ps128(p.w0), w1 = _mm256_castps256_ps128(p.w1);
    const __m128 x = from ? x1 : x0;
    __m128 a = first ? _mm_mul_ps(w0, x) : _mm_fmadd_ps(w0, x, _mm_loadu_ps(at));
    if (two) a = _mm_fmadd_ps(w1, x1, a);
    return a;
}

// One part over eight pixels at b (V = __m256, four registers a row) or one (V = __m128).
// Gives the lanes too near a tie, bit i for value b + i.
template <int Kind, typename V, int Count>
HUEBOX_AVX2 std::uint64_t add_part(const Part& p, const V (&v0)[Count], const V (&v1)[Count],
                                   std::size_t b, V safe) {
    constexpr bool last = Kind & 4;
    constexpr int width = sizeof(V) / sizeof(float);
    float* at = p.sums + b;
    std::uint64_t lanes = 0;
    for (int q = 0; q < Count; ++q) {
        const V a = part_sums<Kind>(p, v0[q], v1[q], at + width * q);
        if (!last) {
            store(at + width * q, a);
            continue;
        }
        const V r = nearest(a);
        store(at + width * q, clamped(r));
        lanes |= std::uint64_t(movemask(near_tie(a, r, safe))) << (width * q);
    }
    return lanes;
}

template <typename V, int Count>
HUEBOX_AVX2 std::uint64_t add_any_part(const Part& p, const V (&v0)[Count], const V (&v1)[Count],
                                       std::size_t b, V safe) {
    switch (p.kind) {
        case 0: return add_part<0>(p, v0, v1, b, safe);
        case 1: return add_part<1>(p, v0, v1, b, safe);
        case 2: return add_part<2>(p, v0, v1, b, safe);
        case 3: return add_part<3>(p, v0, v1, b, safe);
        case 4: return add_part<4>(p, v0, v1, b, safe);
        case 5: return add_part<5>(p, v0, v1, b, safe);
        case 6: return add_part<6>(p, v0, v1, b, safe);
        case 7: return add_part<7>(p, v0, v1, b, safe);
        case 8: return add_part<8>(p, v0, v1, b, safe);
        case 9: return add_part<9>(p, v0, v1, b, safe);
        case 12: return add_part<12>(p, v0, v1, b, safe);
        default: return add_part<13>(p, v0, v1, b, safe);
    }
}

HUEBOX_AVX2 void vertical(const std::uint8_t* const* block, int k, std::size_t bytes,
                          const MitchellTap* taps, int n, const MitchellAxis& down) {
    const __m256 safe = _mm256_set1_ps(down.safe);
    const std::uint8_t* row0 = block[0];
    const std::uint8_t* row1 = block[k - 1];
    // A few parts at a time, each group over the whole row; more than a group's are rare.
    constexpr int group = 8;
    for (int g = 0; g < n; g += group) {
        Part parts[group];
        const int m = n - g < group ? n - g : group;
        for (int i = 0; i < m; ++i) {
            const MitchellTap& t = taps[g + i];
            const bool two = t.to - t.from == 2;
            parts[i] = {_mm256_set1_ps(t.weights[0]), _mm256_set1_ps(two ? t.weights[1] : 0.0f),
                        t.sums, int(t.first) | int(two) << 1 | int(t.last) << 2 | t.from << 3};
        }
        std::size_t b = 0;
        // Eight pixels a step, converted once for all the parts.
        for (; b + 32 <= bytes; b += 32) {
            __m256 v0[4], v1[4];
            for (int q = 0; q < 4; ++q) {
                v0[q] = two_pixel_floats(row0 + b + 8 * q);
                v1[q] = two_pixel_floats(row1 + b + 8 * q);
            }
            for (int i = 0; i < m; ++i)
                if (const std::uint64_t lanes = add_any_part(parts[i], v0, v1, b, safe))  // rare
                    mitchell_settle(lanes, taps[g + i].rows, down, taps[g + i].y, b, parts[i].sums);
        }
        for (; b < bytes; b += 4) {  // the same sums, one pixel at a time
            const __m128 v0[1] = {pixel_floats(row0 + b)}, v1[1] = {pixel_floats(row1 + b)};
            for (int i = 0; i < m; ++i)
                if (const std::uint64_t lanes =
                        add_any_part(parts[i], v0, v1, b, _mm256_castps256_ps128(safe)))
                    mitchell_settle(lanes, taps[g + i].rows, down, taps[g + i].y, b, parts[i].sums);
        }
    }
}

HUEBOX_AVX2 void to_floats(const std::uint8_t* in, std::size_t bytes, float* out) {
    std::size_t b = 0;
    for (; b + 8 <= bytes; b += 8) _mm256_storeu_ps(out + b, two_pixel_floats(in + b));
    for (; b < bytes; b += 4) _mm_storeu_ps(out + b, pixel_floats(in + b));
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

const MitchellKernels kernels{vertical, to_floats, horizontal};

}  // namespace

const MitchellKernels* mitchell_kernels_avx2() {
    __builtin_cpu_init();
    const bool usable = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return usable ? &kernels : nullptr;
}

}  // namespace huebox
#endif
