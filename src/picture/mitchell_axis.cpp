// The weights of one dimension of the Mitchell shrink, worked out in double precision once per
// shrink and kept as floats.
#include <algorithm>
#include <cmath>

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

}  // namespace

MitchellAxis mitchell_axis(int from, int to) {
    MitchellAxis axis;
    axis.from = from;
    axis.to = to;
    axis.first.resize(std::size_t(to));
    axis.count.resize(std::size_t(to));
    const double s = to < from ? static_cast<double>(to) / from : 1.0;
    const double support = 2.0 / s;
    std::vector<double> w;
    std::vector<double> packed;  // every pixel's weights, one after the other
    for (int i = 0; i < to; ++i) {
        const double centre = (i + 0.5) / s - 0.5;
        const int lo = std::max(0, static_cast<int>(std::floor(centre - support)));
        const int hi = std::min(from - 1, static_cast<int>(std::ceil(centre + support)));
        w.clear();
        double sum = 0;
        for (int j = lo; j <= hi; ++j) {
            w.push_back(mitchell((j - centre) * s));
            sum += w.back();
        }
        if (sum != 0)
            for (double& v : w) v /= sum;
        // Taps of weight 0 add nothing: leave them out at both ends.
        std::size_t a = 0, b = w.size();
        while (b > a + 1 && w[b - 1] == 0) --b;
        while (a + 1 < b && w[a] == 0) ++a;
        packed.insert(packed.end(), w.begin() + long(a), w.begin() + long(b));
        axis.first[std::size_t(i)] = lo + int(a);
        axis.count[std::size_t(i)] = int(b - a);
        axis.stride = std::max(axis.stride, int(b - a));
    }
    axis.stride += axis.stride % 2;
    axis.weights.assign(std::size_t(to) * std::size_t(axis.stride), 0.0f);
    axis.exact.assign(std::size_t(to) * std::size_t(axis.stride), 0.0);
    axis.spread.assign(axis.weights.size() * 4, 0.0f);
    std::size_t at = 0;
    for (int i = 0; i < to; ++i) {
        const int n = axis.count[std::size_t(i)];
        const std::size_t row = std::size_t(i) * std::size_t(axis.stride);
        double magnitude = 0;
        for (int k = 0; k < n; ++k) {
            axis.exact[row + std::size_t(k)] = packed[at + std::size_t(k)];
            axis.weights[row + std::size_t(k)] = static_cast<float>(packed[at + std::size_t(k)]);
            std::fill_n(axis.spread.begin() + long(4 * (row + std::size_t(k))), 4,
                        axis.weights[row + std::size_t(k)]);
            magnitude += std::fabs(packed[at + std::size_t(k)]);
        }
        at += std::size_t(n);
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
    const double* exact = &down.exact[std::size_t(y) * std::size_t(down.stride)];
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
                               &axis.exact[target * std::size_t(axis.stride)], axis.count[target]);
        }
}

}  // namespace huebox
