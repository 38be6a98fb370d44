// The Mitchell shrink in plain double precision, one channel of one pixel at a time: the oracle
// the fast shrink is held to.
#include "support/mitchell_reference.h"

#include <algorithm>
#include <cmath>

namespace huebox::test {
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

struct Taps {
    int first;  // source index of weights[0]
    std::vector<double> weights;
};

// The taps of every target pixel along one dimension of `from` source pixels.
std::vector<Taps> taps_for(int from, int to) {
    const double s = to < from ? static_cast<double>(to) / from : 1.0;
    const double support = 2.0 / s;
    std::vector<Taps> all(static_cast<std::size_t>(to));
    for (int i = 0; i < to; ++i) {
        const double centre = (i + 0.5) / s - 0.5;
        int lo = std::max(0, static_cast<int>(std::floor(centre - support)));
        int hi = std::min(from - 1, static_cast<int>(std::ceil(centre + support)));
        Taps& t = all[static_cast<std::size_t>(i)];
        t.first = lo;
        double sum = 0;
        for (int j = lo; j <= hi; ++j) {
            double w = mitchell((j - centre) * s);
            t.weights.push_back(w);
            sum += w;
        }
        if (sum != 0)
            for (double& w : t.weights) w /= sum;
    }
    return all;
}

std::uint8_t to_byte(double v) {
    int n = static_cast<int>(v + 0.5);
    return static_cast<std::uint8_t>(n < 0 ? 0 : n > 255 ? 255 : n);
}

// One pass along rows (horizontal) or columns (vertical).
Picture pass(const Picture& in, int width, int height, bool horizontal) {
    const int channels = in.has_alpha ? 4 : 3;
    Picture out{width, height, in.has_alpha, {}};
    out.pixels.resize(static_cast<std::size_t>(width) * height * channels);
    const std::vector<Taps> taps =
        horizontal ? taps_for(in.width, width) : taps_for(in.height, height);
    auto at = [&](int x, int y) { return (static_cast<std::size_t>(y) * in.width + x) * channels; };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Taps& t = taps[static_cast<std::size_t>(horizontal ? x : y)];
            for (int c = 0; c < channels; ++c) {
                double v = 0;
                for (std::size_t k = 0; k < t.weights.size(); ++k) {
                    int j = t.first + static_cast<int>(k);
                    v += t.weights[k] * in.pixels[(horizontal ? at(j, y) : at(x, j)) + c];
                }
                out.pixels[(static_cast<std::size_t>(y) * width + x) * channels + c] = to_byte(v);
            }
        }
    }
    return out;
}

}  // namespace

Picture reference_mitchell(const Picture& picture, int width, int height) {
    // The pass that gives the smaller intermediate goes first.
    if (static_cast<std::int64_t>(picture.width) * height <
        static_cast<std::int64_t>(width) * picture.height)
        return pass(pass(picture, picture.width, height, false), width, height, true);
    return pass(pass(picture, width, picture.height, true), width, height, false);
}

}  // namespace huebox::test
