// The Mitchell row kernels on AVX2 with FMA, used when the processor has both: eight floats at a
// time, two pixels, and one rounding per tap.
#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>

#include <cstring>

#include "ui/mitchell.h"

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

// The lanes of t (a sum plus 0.5) within `margin` of a whole number, as mask bits.
HUEBOX_AVX2 int near_whole(__m256 t, __m256i whole, __m256 margin) {
    const __m256 f =
        _mm256_andnot_ps(_mm256_set1_ps(-0.0f), _mm256_sub_ps(t, _mm256_cvtepi32_ps(whole)));
    const __m256 far = _mm256_sub_ps(_mm256_set1_ps(1.0f), margin);
    return _mm256_movemask_ps(
        _mm256_or_ps(_mm256_cmp_ps(f, margin, _CMP_LT_OQ), _mm256_cmp_ps(f, far, _CMP_GT_OQ)));
}

// Rounds, clamps (by the saturating packs) and stores one pixel; gives its near-tie lanes.
HUEBOX_AVX2 int store_pixel(__m128 sum, float margin, std::uint8_t* out) {
    const __m128 t = _mm_add_ps(sum, _mm_set1_ps(0.5f));
    const __m128i n = _mm_cvttps_epi32(t);
    const std::int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(n, n), n));
    std::memcpy(out, &bytes, 4);
    const __m128 m = _mm_set1_ps(margin);
    const __m128 f = _mm_andnot_ps(_mm_set1_ps(-0.0f), _mm_sub_ps(t, _mm_cvtepi32_ps(n)));
    return _mm_movemask_ps(
        _mm_or_ps(_mm_cmplt_ps(f, m), _mm_cmpgt_ps(f, _mm_sub_ps(_mm_set1_ps(1.0f), m))));
}

HUEBOX_AVX2 void vertical(const std::uint8_t* const* rows, const MitchellAxis& down, int y,
                          std::size_t bytes, std::uint8_t* out) {
    const float* weights = &down.weights[std::size_t(y) * std::size_t(down.stride)];
    const double* exact = &down.exact[std::size_t(y) * std::size_t(down.stride)];
    const int taps = down.count[std::size_t(y)];
    const float margin = down.margin[std::size_t(y)];
    const __m256 margins = _mm256_set1_ps(margin);
    const __m256 half = _mm256_set1_ps(0.5f);
    std::size_t b = 0;
    for (; b + 32 <= bytes; b += 32) {
        __m256 a[4] = {};
        for (int k = 0; k < taps; ++k) {
            const __m256 w = _mm256_set1_ps(weights[k]);
            const std::uint8_t* r = rows[k] + b;
            a[0] = _mm256_fmadd_ps(w, two_pixel_floats(r), a[0]);
            a[1] = _mm256_fmadd_ps(w, two_pixel_floats(r + 8), a[1]);
            a[2] = _mm256_fmadd_ps(w, two_pixel_floats(r + 16), a[2]);
            a[3] = _mm256_fmadd_ps(w, two_pixel_floats(r + 24), a[3]);
        }
        __m256 t[4];
        __m256i n[4];
        for (int q = 0; q < 4; ++q) {
            t[q] = _mm256_add_ps(a[q], half);
            n[q] = _mm256_cvttps_epi32(t[q]);
        }
        // The packs work within each 128-bit half; the permute puts the pixels back in order.
        const __m256i packed = _mm256_packus_epi16(_mm256_packs_epi32(n[0], n[1]),
                                                   _mm256_packs_epi32(n[2], n[3]));
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(out + b),
            _mm256_permutevar8x32_epi32(packed, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7)));
        for (int q = 0; q < 4; ++q)
            if (const int near = near_whole(t[q], n[q], margins))
                for (int c = 0; c < 8; ++c)
                    if (near >> c & 1) {
                        const std::size_t at = b + std::size_t(8 * q + c);
                        out[at] = mitchell_exact(rows, at, exact, taps);
                    }
    }
    for (; b < bytes; b += 4) {  // the same sums, one pixel at a time
        __m128 acc = _mm_setzero_ps();
        for (int k = 0; k < taps; ++k)
            acc = _mm_fmadd_ps(_mm_set1_ps(weights[k]), pixel_floats(rows[k] + b), acc);
        if (const int near = store_pixel(acc, margin, out + b))
            for (std::size_t c = 0; c < 4; ++c)
                if (near >> c & 1) out[b + c] = mitchell_exact(rows, b + c, exact, taps);
    }
}

HUEBOX_AVX2 void horizontal(const std::uint8_t* in, const MitchellAxis& axis, float* scratch,
                            std::uint8_t* out) {
    int x = 0;
    for (; x + 2 <= axis.from; x += 2)
        _mm256_storeu_ps(scratch + 4 * x, two_pixel_floats(in + 4 * x));
    for (; x < axis.from; ++x) _mm_storeu_ps(scratch + 4 * x, pixel_floats(in + 4 * x));
    _mm_storeu_ps(scratch + 4 * axis.from, _mm_setzero_ps());  // an odd count's last pair
    // Two taps a step: the weights of a pair spread over the two pixels' four channels.
    const __m256i spread = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1);
    for (x = 0; x < axis.to; ++x) {
        const std::size_t row = std::size_t(x) * std::size_t(axis.stride);
        const int first = axis.first[std::size_t(x)], taps = axis.count[std::size_t(x)];
        const float* p = scratch + 4 * first;
        const float* w = &axis.weights[row];
        __m256 acc = _mm256_setzero_ps();
        for (int k = 0; k < taps; k += 2) {
            const __m128 pair =
                _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(w + k)));
            acc = _mm256_fmadd_ps(_mm256_permutevar8x32_ps(_mm256_castps128_ps256(pair), spread),
                                  _mm256_loadu_ps(p + 4 * k), acc);
        }
        const __m128 sum = _mm_add_ps(_mm256_castps256_ps128(acc), _mm256_extractf128_ps(acc, 1));
        if (const int near = store_pixel(sum, axis.margin[std::size_t(x)], out + 4 * x))
            for (int c = 0; c < 4; ++c)
                if (near >> c & 1)
                    out[4 * x + c] = mitchell_exact(in + 4 * first + c, 4, &axis.exact[row], taps);
    }
}

const MitchellKernels kernels{vertical, horizontal};

}  // namespace

const MitchellKernels* mitchell_kernels_avx2() {
    __builtin_cpu_init();
    const bool usable = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return usable ? &kernels : nullptr;
}

}  // namespace huebox
#endif
