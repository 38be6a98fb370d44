// The Mitchell row kernels on SSE2, the x86-64 baseline: four floats a pixel, one per channel.
#if defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>

#include <cstring>

#include "ui/mitchell.h"

namespace huebox {
namespace {

__m128 pixel_floats(const std::uint8_t* p) {
    std::int32_t v;
    std::memcpy(&v, p, 4);
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_cvtsi32_si128(v);
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
}

// The lanes of t (a sum plus 0.5) within `margin` of a whole number, as mask bits.
int near_whole(__m128 t, __m128i whole, float margin) {
    const __m128 m = _mm_set1_ps(margin);
    const __m128 f = _mm_andnot_ps(_mm_set1_ps(-0.0f), _mm_sub_ps(t, _mm_cvtepi32_ps(whole)));
    return _mm_movemask_ps(
        _mm_or_ps(_mm_cmplt_ps(f, m), _mm_cmpgt_ps(f, _mm_sub_ps(_mm_set1_ps(1.0f), m))));
}

// Rounds, clamps (by the saturating packs) and stores one pixel; gives its near-tie lanes.
int store_pixel(__m128 sum, float margin, std::uint8_t* out) {
    const __m128 t = _mm_add_ps(sum, _mm_set1_ps(0.5f));
    const __m128i n = _mm_cvttps_epi32(t);
    const std::int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(n, n), n));
    std::memcpy(out, &bytes, 4);
    return near_whole(t, n, margin);
}

void vertical(const std::uint8_t* const* rows, const MitchellAxis& down, int y, std::size_t bytes,
              std::uint8_t* out) {
    const float* weights = &down.weights[std::size_t(y) * std::size_t(down.stride)];
    const double* exact = &down.exact[std::size_t(y) * std::size_t(down.stride)];
    const int taps = down.count[std::size_t(y)];
    const float margin = down.margin[std::size_t(y)];
    const __m128i zero = _mm_setzero_si128();
    std::size_t b = 0;
    for (; b + 16 <= bytes; b += 16) {
        __m128 acc[4] = {};
        for (int k = 0; k < taps; ++k) {
            const __m128 w = _mm_set1_ps(weights[k]);
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + b));
            const __m128i lo = _mm_unpacklo_epi8(v, zero), hi = _mm_unpackhi_epi8(v, zero);
            acc[0] = _mm_add_ps(acc[0], _mm_mul_ps(w, _mm_cvtepi32_ps(_mm_unpacklo_epi16(lo, zero))));
            acc[1] = _mm_add_ps(acc[1], _mm_mul_ps(w, _mm_cvtepi32_ps(_mm_unpackhi_epi16(lo, zero))));
            acc[2] = _mm_add_ps(acc[2], _mm_mul_ps(w, _mm_cvtepi32_ps(_mm_unpacklo_epi16(hi, zero))));
            acc[3] = _mm_add_ps(acc[3], _mm_mul_ps(w, _mm_cvtepi32_ps(_mm_unpackhi_epi16(hi, zero))));
        }
        __m128 t[4];
        __m128i n[4];
        for (int q = 0; q < 4; ++q) {
            t[q] = _mm_add_ps(acc[q], _mm_set1_ps(0.5f));
            n[q] = _mm_cvttps_epi32(t[q]);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + b),
                         _mm_packus_epi16(_mm_packs_epi32(n[0], n[1]), _mm_packs_epi32(n[2], n[3])));
        for (int q = 0; q < 4; ++q)
            if (const int near = near_whole(t[q], n[q], margin))
                for (int c = 0; c < 4; ++c)
                    if (near >> c & 1) {
                        const std::size_t at = b + std::size_t(4 * q + c);
                        out[at] = mitchell_exact(rows, at, exact, taps);
                    }
    }
    for (; b < bytes; b += 4) {  // the same sums, one pixel at a time
        __m128 acc = _mm_setzero_ps();
        for (int k = 0; k < taps; ++k)
            acc = _mm_add_ps(acc, _mm_mul_ps(_mm_set1_ps(weights[k]), pixel_floats(rows[k] + b)));
        if (const int near = store_pixel(acc, margin, out + b))
            for (std::size_t c = 0; c < 4; ++c)
                if (near >> c & 1) out[b + c] = mitchell_exact(rows, b + c, exact, taps);
    }
}

void horizontal(const std::uint8_t* in, const MitchellAxis& axis, float* scratch,
                std::uint8_t* out) {
    for (int x = 0; x < axis.from; ++x) _mm_storeu_ps(scratch + 4 * x, pixel_floats(in + 4 * x));
    for (int x = 0; x < axis.to; ++x) {
        const std::size_t row = std::size_t(x) * std::size_t(axis.stride);
        const int first = axis.first[std::size_t(x)], taps = axis.count[std::size_t(x)];
        const float* p = scratch + 4 * first;
        const float* w = &axis.weights[row];
        __m128 acc = _mm_setzero_ps();
        for (int k = 0; k < taps; ++k)
            acc = _mm_add_ps(acc, _mm_mul_ps(_mm_set1_ps(w[k]), _mm_loadu_ps(p + 4 * k)));
        if (const int near = store_pixel(acc, axis.margin[std::size_t(x)], out + 4 * x))
            for (int c = 0; c < 4; ++c)
                if (near >> c & 1)
                    out[4 * x + c] = mitchell_exact(in + 4 * first + c, 4, &axis.exact[row], taps);
    }
}

}  // namespace

const MitchellKernels mitchell_kernels_portable{vertical, horizontal};

}  // namespace huebox
#endif
