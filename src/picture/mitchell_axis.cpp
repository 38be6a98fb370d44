// The weights of one dimension of the Mitchell shrink, worked out in double precision once per
// shrink and kept as floats.
#include <algorithm>
#include <cmath>
#if defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include "picture/mitchell.h"

namespace huebox {
namespace {

constexpr double B = 1.0 / 3.0;
constexpr double C = 1.0 / 3.0;

double mitchell(double x) {
    x = std::fabs(x);
    if (x < 1.0)
        return ((12 - 9 * B - 6 * C) * x * x * x + (-18 + 12 * B + 6 * C) * x * x + (6 - 2 * B)) /
               6;
    if (x < 2.0)
        return ((-B - 6 * C) * x * x * x + (6 * B + 30 * C) * x * x + (-12 * B - 48 * C) * x +
                (8 * B + 24 * C)) /
               6;
    return 0.0;
}

#if defined(__x86_64__) || defined(_M_X64)
// mitchell() of two distances at once, with the same operations in the same order, so the same
// bits: both pieces are worked out and the one that applies kept, without the branches, which
// the run of pieces along a pixel's taps mispredicts.
__m128d mitchell(__m128d x) {
    x = _mm_andnot_pd(_mm_set1_pd(-0.0), x);
    const auto k = [](double v) { return _mm_set1_pd(v); };
    const auto cube = [&](double c) { return _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(k(c), x), x), x); };
    const auto square = [&](double c) { return _mm_mul_pd(_mm_mul_pd(k(c), x), x); };
    const __m128d near = _mm_add_pd(
        _mm_add_pd(cube(12 - 9 * B - 6 * C), square(-18 + 12 * B + 6 * C)), k(6 - 2 * B));
    const __m128d far = _mm_add_pd(_mm_add_pd(_mm_add_pd(cube(-B - 6 * C), square(6 * B + 30 * C)),
                                              _mm_mul_pd(k(-12 * B - 48 * C), x)),
                                   k(8 * B + 24 * C));
    // The numerator kept, then divided once: 0 / 6 is the 0 beyond the support.
    const __m128d below1 = _mm_cmplt_pd(x, k(1.0)), below2 = _mm_cmplt_pd(x, k(2.0));
    return _mm_div_pd(
        _mm_or_pd(_mm_and_pd(below1, near), _mm_andnot_pd(below1, _mm_and_pd(below2, far))), k(6));
}
#endif

// The taps j = lo .. hi around `centre` into w, as mitchell() gives them; their sum, added in
// order.
double mitchell_taps(int lo, int hi, double centre, double s, double* w) {
    double sum = 0;
    int j = lo;
#if defined(__x86_64__) || defined(_M_X64)
    for (; j + 1 <= hi; j += 2) {
        const __m128d at = _mm_set_pd(double(j + 1), double(j));
        const __m128d v = mitchell(_mm_mul_pd(_mm_sub_pd(at, _mm_set1_pd(centre)), _mm_set1_pd(s)));
        _mm_storeu_pd(w + (j - lo), v);
        sum += _mm_cvtsd_f64(v);
        sum += _mm_cvtsd_f64(_mm_unpackhi_pd(v, v));
    }
#endif
    for (; j <= hi; ++j) {
        w[j - lo] = mitchell((j - centre) * s);
        sum += w[j - lo];
    }
    return sum;
}

}  // namespace

MitchellAxis mitchell_axis(int from, int to) {
    MitchellAxis axis;
    axis.from = from;
    axis.to = to;
    axis.first.resize(std::size_t(to));
    axis.count.resize(std::size_t(to));
    const double s = to < from ? static_cast<double>(to) / from : 1.0;
    const double support = 2.0 / s;
    // At most the taps of the widest support, reserved at once: one allocation, no copies.
    const std::size_t widest = std::size_t(std::min(double(from), 2 * support + 3));
    axis.exact.reserve(std::size_t(to) * widest);
    axis.exact_at.resize(std::size_t(to));
    for (int i = 0; i < to; ++i) {
        const double centre = (i + 0.5) / s - 0.5;
        const int lo = std::max(0, static_cast<int>(std::floor(centre - support)));
        const int hi = std::min(from - 1, static_cast<int>(std::ceil(centre + support)));
        const std::size_t start = axis.exact.size();
        // Written in place, not pushed: around a push_back, which could reallocate, the compiler
        // keeps the sum in memory, a store and a load in each step of its chain.
        axis.exact.resize(start + std::size_t(std::max(0, hi - lo + 1)));
        double* w = axis.exact.data() + start;
        const double sum = mitchell_taps(lo, hi, centre, s, w);
        std::size_t a = 0, b = axis.exact.size() - start;
        if (sum != 0)
            for (std::size_t k = 0; k < b; ++k) w[k] /= sum;
        // Taps of weight 0 add nothing: leave them out at both ends.
        while (b > a + 1 && w[b - 1] == 0) --b;
        while (a + 1 < b && w[a] == 0) ++a;
        axis.exact.erase(axis.exact.begin() + long(start + b), axis.exact.end());
        axis.exact.erase(axis.exact.begin() + long(start), axis.exact.begin() + long(start + a));
        axis.exact_at[std::size_t(i)] = int(start);
        axis.first[std::size_t(i)] = lo + int(a);
        axis.count[std::size_t(i)] = int(b - a);
        axis.stride = std::max(axis.stride, int(b - a));
    }
    axis.stride += axis.stride % 2;
    axis.weights.assign(std::size_t(to) * std::size_t(axis.stride), 0.0f);
    axis.spread.assign(axis.weights.size() * 4, 0.0f);
    for (int i = 0; i < to; ++i) {
        const int n = axis.count[std::size_t(i)];
        const double* exact = mitchell_exact_weights(axis, i);
        const std::size_t row = std::size_t(i) * std::size_t(axis.stride);
        double magnitude = 0;
        for (int k = 0; k < n; ++k) {
            axis.weights[row + std::size_t(k)] = static_cast<float>(exact[k]);
            std::fill_n(axis.spread.begin() + long(4 * (row + std::size_t(k))), 4,
                        axis.weights[row + std::size_t(k)]);
            magnitude += std::fabs(exact[k]);
        }
        // The roundings of each weight, each product, each sum and the one adding 0.5: each at
        // most half a float unit of the sum of the products' sizes; one more for the doubles'.
        axis.margin = std::max(axis.margin, static_cast<float>((n + 3) * std::ldexp(1.0, -24) *
                                                               (255 * magnitude + 1)));
    }
    axis.safe = static_cast<float>(0.5 - double(axis.margin));
    if (double(axis.safe) > 0.5 - double(axis.margin)) axis.safe = std::nextafter(axis.safe, 0.0f);
    return axis;
}

std::uint8_t mitchell_exact(const float* p, std::size_t step, const double* weights, int taps) {
    double v = 0;
    for (int k = 0; k < taps; ++k) v += weights[k] * p[std::size_t(k) * step];
    const int n = static_cast<int>(v + 0.5);
    return static_cast<std::uint8_t>(n < 0 ? 0 : n > 255 ? 255 : n);
}

std::uint8_t mitchell_exact(const std::uint8_t* const* rows, std::size_t at, const double* weights,
                            int taps) {
    double v = 0;
    for (int k = 0; k < taps; ++k) v += weights[k] * rows[k][at];
    const int n = static_cast<int>(v + 0.5);
    return static_cast<std::uint8_t>(n < 0 ? 0 : n > 255 ? 255 : n);
}

void mitchell_settle(std::uint64_t lanes, const std::uint8_t* const* rows, const MitchellAxis& down,
                     int y, std::size_t at, float* out) {
    const double* exact = mitchell_exact_weights(down, y);
    for (std::size_t i = 0; lanes; ++i, lanes >>= 1)
        if (lanes & 1)
            out[at + i] = mitchell_exact(rows, at + i, exact, down.count[std::size_t(y)]);
}

void mitchell_settle(std::uint64_t lanes, int x, const float* in, const MitchellAxis& axis,
                     std::uint8_t* out) {
    for (int i = 0; lanes; ++i, lanes >>= 1)
        if (lanes & 1) {
            const std::size_t target = std::size_t(x + i / 4);
            const int c = i % 4;
            out[4 * target + std::size_t(c)] =
                mitchell_exact(in + 4 * axis.first[target] + c, 4,
                               mitchell_exact_weights(axis, int(target)), axis.count[target]);
        }
}

}  // namespace huebox
