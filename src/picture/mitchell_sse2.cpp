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

__m128 distance(__m128 a, __m128 r) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), _mm_sub_ps(a, r)); }

// Lanes of the sum a whose distance from r, its nearest whole number, is not below `safe`: all
// ones. Their rounding could differ from the double sum's.
__m128 near_tie(__m128 a, __m128 r, __m128 safe) { return _mm_cmpge_ps(distance(a, r), safe); }

// Whole values to 0..255, as floats for the horizontal pass.
__m128 clamped(__m128 r) {
    return _mm_min_ps(_mm_max_ps(r, _mm_setzero_ps()), _mm_set1_ps(255.0f));
}

// Four pixels' whole values to 16 bytes, clamped by the saturating packs.
__m128i packed(__m128i n0, __m128i n1, __m128i n2, __m128i n3) {
    return _mm_packus_epi16(_mm_packs_epi32(n0, n1), _mm_packs_epi32(n2, n3));
}

// A block's part in one target row, worked out once a block: its weights broadcast, and its
// kind (First | Two << 1 | Last << 2 | From << 3, as add_part takes them).
struct Part {
    __m128 w0, w1;
    float* sums;
    int kind;
};

// The part's new sums of four values, x0 of block row From and x1 of row 1 (Two: the part
// takes both rows), in the order of the taps.
template <int Kind>
__m128 part_sums(const Part& p, __m128 x0, __m128 x1, const float* at) {
    constexpr bool first = Kind & 1, two = Kind & 2, from = Kind & 8;
    const __m128 product = _mm_mul_ps(p.w0, from ? x1 : x0);
    __m128 a = first ? product : _mm_add_ps(_mm_load_ps(at), product);
    if (two) a = _mm_add_ps(a, _mm_mul_ps(p.w1, x1));
    return a;
}

// One part over `Count` pixels at b; finished (Last) to whole floats in 0..255. Gives the lanes
// too near a tie, bit i for value b + i.
template <int Kind, int Count>
std::uint64_t add_part(const Part& p, const __m128 (&v0)[Count], const __m128 (&v1)[Count],
                       std::size_t b, __m128 safe) {
    constexpr bool last = Kind & 4;
    float* at = p.sums + b;
    std::uint64_t lanes = 0;
    for (int q = 0; q < Count; ++q) {
        const __m128 a = part_sums<Kind>(p, v0[q], v1[q], at + 4 * q);
        if (!last) {
            _mm_store_ps(at + 4 * q, a);
            continue;
        }
        const Nearest r = nearest(a);
        _mm_store_ps(at + 4 * q, clamped(r.r));
        lanes |= std::uint64_t(_mm_movemask_ps(near_tie(a, r.r, safe))) << (4 * q);
    }
    return lanes;
}

template <int Count>
std::uint64_t add_any_part(const Part& p, const __m128 (&v0)[Count], const __m128 (&v1)[Count],
                           std::size_t b, __m128 safe) {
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

void vertical(const std::uint8_t* const* block, int k, std::size_t bytes, const MitchellTap* taps,
              int n, const MitchellAxis& down) {
    const __m128 safe = _mm_set1_ps(down.safe);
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
            parts[i] = {_mm_set1_ps(t.weights[0]), _mm_set1_ps(two ? t.weights[1] : 0.0f), t.sums,
                        int(t.first) | int(two) << 1 | int(t.last) << 2 | t.from << 3};
        }
        std::size_t b = 0;
        // Eight pixels a step, converted once for all the parts.
        for (; b + 32 <= bytes; b += 32) {
            __m128 v0[8], v1[8];
            sixteen_floats(row0 + b, v0);
            sixteen_floats(row0 + b + 16, v0 + 4);
            sixteen_floats(row1 + b, v1);
            sixteen_floats(row1 + b + 16, v1 + 4);
            for (int i = 0; i < m; ++i)
                if (const std::uint64_t lanes = add_any_part(parts[i], v0, v1, b, safe))  // rare
                    mitchell_settle(lanes, taps[g + i].rows, down, taps[g + i].y, b, parts[i].sums);
        }
        for (; b < bytes; b += 4) {  // the same sums, one pixel at a time
            const __m128 v0[1] = {pixel_floats(row0 + b)}, v1[1] = {pixel_floats(row1 + b)};
            for (int i = 0; i < m; ++i)
                if (const std::uint64_t lanes = add_any_part(parts[i], v0, v1, b, safe))
                    mitchell_settle(lanes, taps[g + i].rows, down, taps[g + i].y, b, parts[i].sums);
        }
    }
}

void to_floats(const std::uint8_t* in, std::size_t bytes, float* out) {
    for (std::size_t b = 0; b < bytes; b += 4) _mm_store_ps(out + b, pixel_floats(in + b));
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

// Target pixels x to x + 3. All four run over the axis's stride of taps, which past a pixel's
// own count have weight 0: four sums in flight hide the latency of each step.
void four_targets(const float* in, const int* first, const float* spread, int stride, __m128 t[4]) {
    const float* p[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = in + 4 * first[i];
        t[i] = _mm_setzero_ps();
    }
    const std::size_t next = std::size_t(stride) * 4;  // from one target's weights to the next's
    for (int k = 0; k < 4 * stride; k += 4)
        for (int i = 0; i < 4; ++i)
            t[i] = _mm_add_ps(t[i], _mm_mul_ps(_mm_load_ps(spread + i * next + std::size_t(k)),
                                               _mm_load_ps(p[i] + k)));
}

void horizontal(const float* in, const MitchellAxis& axis, std::uint8_t* out) {
    // Kept in locals: the stores could alias the axis's fields, which the compiler would read
    // again after each.
    const int to = axis.to, stride = axis.stride;
    const int* first = axis.first.data();
    const float* spread = axis.spread.data();
    const __m128 safe = _mm_set1_ps(axis.safe);
    for (int x = 0; x < to; x += 4) {  // four target pixels a step
        const int n = to - x < 4 ? to - x : 4;
        __m128 four[4];
        if (n == 4) {
            four_targets(in, first + x, spread + std::size_t(x) * std::size_t(stride) * 4, stride,
                         four);
        } else {
            for (int i = 0; i < 4; ++i) four[i] = target(in, axis, x + i);
        }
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
        // Bit 4 i + c: channel c of pixel x + i.
        std::uint64_t lanes = 0;
        for (int i = 0; i < 4; ++i)
            lanes |= std::uint64_t(_mm_movemask_ps(near_tie(four[i], v[i].r, safe))) << (4 * i);
        if (lanes) mitchell_settle(lanes, x, in, axis, out);  // rare
    }
}

}  // namespace

const MitchellKernels mitchell_kernels_portable{2, vertical, to_floats, horizontal};

}  // namespace huebox
#endif
