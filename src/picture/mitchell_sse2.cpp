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

// Eight pixels' values to the output: bytes or floats.
void store_eight(const Nearest v[8], std::uint8_t* out) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), packed(v[0].n, v[1].n, v[2].n, v[3].n));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), packed(v[4].n, v[5].n, v[6].n, v[7].n));
}
void store_eight(const Nearest v[8], float* out) {
    for (int q = 0; q < 8; ++q) _mm_storeu_ps(out + 4 * q, clamped(v[q].r));
}

void store_pixel(Nearest v, std::uint8_t* out) {
    const std::int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(v.n, v.n), v.n));
    std::memcpy(out, &bytes, 4);
}
void store_pixel(Nearest v, float* out) { _mm_storeu_ps(out, clamped(v.r)); }

// Target row y as bytes, or as whole floats in 0..255.
template <typename Value>
void vertical(const std::uint8_t* const* rows, const MitchellAxis& down, int y, std::size_t bytes,
              Value* out) {
    const float* weights = &down.weights[std::size_t(y) * std::size_t(down.stride)];
    const int taps = down.count[std::size_t(y)];
    const __m128 safe = _mm_set1_ps(down.safe);
    const __m128i zero = _mm_setzero_si128();
    std::size_t b = 0;
    // Eight pixels a step: eight sums in flight hide the latency of each multiply and add.
    for (; b + 32 <= bytes; b += 32) {
        __m128 a[8];
        for (__m128& v : a) v = _mm_setzero_ps();
        for (int k = 0; k < taps; ++k) {
            const __m128 w = _mm_set1_ps(weights[k]);
            for (int h = 0; h < 2; ++h) {
                const __m128i v =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + b + 16 * h));
                const __m128i lo = _mm_unpacklo_epi8(v, zero), hi = _mm_unpackhi_epi8(v, zero);
                const __m128i quarters[4] = {
                    _mm_unpacklo_epi16(lo, zero), _mm_unpackhi_epi16(lo, zero),
                    _mm_unpacklo_epi16(hi, zero), _mm_unpackhi_epi16(hi, zero)};
                for (int q = 0; q < 4; ++q)
                    a[4 * h + q] =
                        _mm_add_ps(a[4 * h + q], _mm_mul_ps(w, _mm_cvtepi32_ps(quarters[q])));
            }
        }
        // The farthest any sum lies from its nearest whole number, compared once.
        Nearest v[8];
        __m128 farthest = _mm_setzero_ps();
        for (int q = 0; q < 8; ++q) {
            v[q] = nearest(a[q]);
            farthest = _mm_max_ps(farthest, distance(a[q], v[q].r));
        }
        store_eight(v, out + b);
        if (_mm_movemask_ps(_mm_cmpge_ps(farthest, safe))) {  // rare
            std::uint64_t lanes = 0;
            for (int q = 0; q < 8; ++q)
                lanes |= std::uint64_t(_mm_movemask_ps(near_tie(a[q], v[q].r, safe))) << (4 * q);
            mitchell_settle(lanes, rows, down, y, b, out);
        }
    }
    for (; b < bytes; b += 4) {  // the same sums, one pixel at a time
        __m128 acc = _mm_setzero_ps();
        for (int k = 0; k < taps; ++k)
            acc = _mm_add_ps(acc, _mm_mul_ps(_mm_set1_ps(weights[k]), pixel_floats(rows[k] + b)));
        const Nearest v = nearest(acc);
        store_pixel(v, out + b);
        if (const int lanes = _mm_movemask_ps(near_tie(acc, v.r, safe)))
            mitchell_settle(std::uint64_t(lanes), rows, down, y, b, out);
    }
}

void to_floats(const std::uint8_t* in, std::size_t bytes, float* out) {
    for (std::size_t b = 0; b < bytes; b += 4) _mm_storeu_ps(out + b, pixel_floats(in + b));
}

// Target pixel x's four channels over its own taps; 0 past the row's end.
__m128 target(const float* in, const MitchellAxis& axis, int x) {
    __m128 acc = _mm_setzero_ps();
    if (x < axis.to) {
        const float* p = in + 4 * axis.first[std::size_t(x)];
        const float* w = &axis.spread[std::size_t(x) * std::size_t(axis.stride) * 4];
        for (int k = 0; k < axis.count[std::size_t(x)]; ++k)
            acc = _mm_add_ps(acc, _mm_mul_ps(_mm_loadu_ps(w + 4 * k), _mm_loadu_ps(p + 4 * k)));
    }
    return acc;
}

// Target pixels x to x + 3. All four run over the axis's stride of taps, which past a pixel's
// own count have weight 0: four sums in flight hide the latency of each step.
void four_targets(const float* in, const int* first, const float* spread, int stride,
                  __m128 t[4]) {
    const float* p[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = in + 4 * first[i];
        t[i] = _mm_setzero_ps();
    }
    const std::size_t next = std::size_t(stride) * 4;  // from one target's weights to the next's
    for (int k = 0; k < 4 * stride; k += 4)
        for (int i = 0; i < 4; ++i)
            t[i] = _mm_add_ps(t[i], _mm_mul_ps(_mm_loadu_ps(spread + i * next + std::size_t(k)),
                                               _mm_loadu_ps(p[i] + k)));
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

const MitchellKernels mitchell_kernels_portable{vertical<std::uint8_t>, vertical<float>, to_floats,
                                                horizontal};

}  // namespace huebox
#endif
