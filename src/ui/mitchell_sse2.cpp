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

// Lanes of t (a sum plus 0.5) within `margin` of a whole number: all ones. The conversion
// rounds to nearest, the processor's default.
__m128 near_whole(__m128 t, __m128 margin) {
    const __m128 off = _mm_sub_ps(t, _mm_cvtepi32_ps(_mm_cvtps_epi32(t)));
    return _mm_cmplt_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), off), margin);
}

// Four pixels' values plus 0.5 to 16 bytes: truncated, clamped by the saturating packs.
__m128i packed(__m128 t0, __m128 t1, __m128 t2, __m128 t3) {
    return _mm_packus_epi16(_mm_packs_epi32(_mm_cvttps_epi32(t0), _mm_cvttps_epi32(t1)),
                            _mm_packs_epi32(_mm_cvttps_epi32(t2), _mm_cvttps_epi32(t3)));
}

void vertical(const std::uint8_t* const* rows, const MitchellAxis& down, int y, std::size_t bytes,
              std::uint8_t* out) {
    const float* weights = &down.weights[std::size_t(y) * std::size_t(down.stride)];
    const int taps = down.count[std::size_t(y)];
    const __m128 margins = _mm_set1_ps(down.margin), half = _mm_set1_ps(0.5f);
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
        __m128 near = _mm_setzero_ps();
        for (__m128& v : a) {
            v = _mm_add_ps(v, half);
            near = _mm_or_ps(near, near_whole(v, margins));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + b), packed(a[0], a[1], a[2], a[3]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + b + 16), packed(a[4], a[5], a[6], a[7]));
        if (_mm_movemask_ps(near)) {  // rare
            std::uint64_t lanes = 0;
            for (int q = 0; q < 8; ++q)
                lanes |= std::uint64_t(_mm_movemask_ps(near_whole(a[q], margins))) << (4 * q);
            mitchell_settle(lanes, rows, down, y, b, out);
        }
    }
    for (; b < bytes; b += 4) {  // the same sums, one pixel at a time
        __m128 acc = _mm_setzero_ps();
        for (int k = 0; k < taps; ++k)
            acc = _mm_add_ps(acc, _mm_mul_ps(_mm_set1_ps(weights[k]), pixel_floats(rows[k] + b)));
        const __m128 t = _mm_add_ps(acc, half);
        const __m128i n = _mm_cvttps_epi32(t);
        const std::int32_t packed_pixel =
            _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(n, n), n));
        std::memcpy(out + b, &packed_pixel, 4);
        if (const int lanes = _mm_movemask_ps(near_whole(t, margins)))
            mitchell_settle(std::uint64_t(lanes), rows, down, y, b, out);
    }
}

// Target pixel x's four channels plus 0.5, over its own taps; 0.5 alone past the row's end.
__m128 target(const float* scratch, const MitchellAxis& axis, int x) {
    __m128 acc = _mm_setzero_ps();
    if (x < axis.to) {
        const float* p = scratch + 4 * axis.first[std::size_t(x)];
        const float* w = &axis.spread[std::size_t(x) * std::size_t(axis.stride) * 4];
        for (int k = 0; k < axis.count[std::size_t(x)]; ++k)
            acc = _mm_add_ps(acc, _mm_mul_ps(_mm_loadu_ps(w + 4 * k), _mm_loadu_ps(p + 4 * k)));
    }
    return _mm_add_ps(acc, _mm_set1_ps(0.5f));
}

// Target pixels x to x + 3, each plus 0.5. All four run over the axis's stride of taps, which
// past a pixel's own count have weight 0: four sums in flight hide the latency of each step.
void four_targets(const float* scratch, const MitchellAxis& axis, int x, __m128 t[4]) {
    const float* p[4];
    const float* w[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = scratch + 4 * axis.first[std::size_t(x + i)];
        w[i] = &axis.spread[std::size_t(x + i) * std::size_t(axis.stride) * 4];
        t[i] = _mm_setzero_ps();
    }
    for (int k = 0; k < axis.stride; ++k)
        for (int i = 0; i < 4; ++i)
            t[i] = _mm_add_ps(t[i],
                              _mm_mul_ps(_mm_loadu_ps(w[i] + 4 * k), _mm_loadu_ps(p[i] + 4 * k)));
    for (int i = 0; i < 4; ++i) t[i] = _mm_add_ps(t[i], _mm_set1_ps(0.5f));
}

void horizontal(const std::uint8_t* in, const MitchellAxis& axis, float* scratch,
                std::uint8_t* out) {
    for (int x = 0; x < axis.from; ++x) _mm_storeu_ps(scratch + 4 * x, pixel_floats(in + 4 * x));
    for (int x = axis.from; x < axis.from + axis.stride;
         ++x)  // what the stride reaches past the row
        _mm_storeu_ps(scratch + 4 * x, _mm_setzero_ps());
    const __m128 margins = _mm_set1_ps(axis.margin);
    for (int x = 0; x < axis.to; x += 4) {  // four target pixels a step
        const int n = axis.to - x < 4 ? axis.to - x : 4;
        __m128 four[4];
        if (n == 4) {
            four_targets(scratch, axis, x, four);
        } else {
            for (int i = 0; i < 4; ++i) four[i] = target(scratch, axis, x + i);
        }
        if (n == 4) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x),
                             packed(four[0], four[1], four[2], four[3]));
        } else {
            alignas(16) std::uint8_t bytes[16];
            _mm_store_si128(reinterpret_cast<__m128i*>(bytes),
                            packed(four[0], four[1], four[2], four[3]));
            std::memcpy(out + 4 * x, bytes, std::size_t(4 * n));
        }
        // Bit 4 i + c: channel c of pixel x + i.
        std::uint64_t lanes = 0;
        for (int i = 0; i < 4; ++i)
            lanes |= std::uint64_t(_mm_movemask_ps(near_whole(four[i], margins))) << (4 * i);
        if (lanes) mitchell_settle(lanes, x, in, axis, out);  // rare
    }
}

}  // namespace

const MitchellKernels mitchell_kernels_portable{vertical, horizontal};

}  // namespace huebox
#endif
