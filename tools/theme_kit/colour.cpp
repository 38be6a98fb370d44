// Formulas: WCAG 2.1 relative luminance; sRGB (IEC 61966-2-1) to XYZ to CIE L*a*b* with the D65
// white; CIEDE2000 as given by Sharma, Wu and Dalal (2005).
#include "colour.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace huebox::kit {
namespace {

double linear(std::uint8_t channel) {
    double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(Rgb c) {
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

Lab lab_of_linear(double r, double g, double b) {
    double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }
double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

}  // namespace

std::string colour_setting(Rgb c) {
    return std::to_string(static_cast<std::uint32_t>(c.b) << 16 |
                          static_cast<std::uint32_t>(c.g) << 8 | c.r);
}

std::optional<Rgb> parse_colour_setting(std::string_view text) {
    std::uint32_t v = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() ||
        text.size() > 8 || v > 0xFFFFFF)
        return std::nullopt;
    return Rgb{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
               static_cast<std::uint8_t>(v >> 16)};
}

double contrast_ratio(Rgb a, Rgb b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Lab lab(Rgb c) { return lab_of_linear(linear(c.r), linear(c.g), linear(c.b)); }

Lab deuteranope_lab(Rgb c) {
    static constexpr double m[3][3] = {{0.367322, 0.860646, -0.227968},
                                       {0.280085, 0.672501, 0.047413},
                                       {-0.011820, 0.042940, 0.968881}};
    const double in[3] = {linear(c.r), linear(c.g), linear(c.b)};
    double out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0);
    return lab_of_linear(out[0], out[1], out[2]);
}

double ciede2000(Lab x, Lab y) {
    const double c7 = std::pow((std::hypot(x.a, x.b) + std::hypot(y.a, y.b)) / 2.0, 7.0);
    const double g = 0.5 * (1.0 - std::sqrt(c7 / (c7 + std::pow(25.0, 7.0))));
    const double a1 = (1.0 + g) * x.a, a2 = (1.0 + g) * y.a;
    const double c1 = std::hypot(a1, x.b), c2 = std::hypot(a2, y.b);
    auto hue = [](double b, double a) {
        if (b == 0.0 && a == 0.0) return 0.0;
        double h = degrees(std::atan2(b, a));
        return h < 0.0 ? h + 360.0 : h;
    };
    const double h1 = hue(x.b, a1), h2 = hue(y.b, a2);

    double dh = 0.0;
    if (c1 * c2 != 0.0) {
        dh = h2 - h1;
        if (dh > 180.0) dh -= 360.0;
        if (dh < -180.0) dh += 360.0;
    }
    const double d_l = y.l - x.l, d_c = c2 - c1;
    const double d_h = 2.0 * std::sqrt(c1 * c2) * std::sin(radians(dh / 2.0));

    const double l_mean = (x.l + y.l) / 2.0, c_mean = (c1 + c2) / 2.0;
    double h_mean = h1 + h2;
    if (c1 * c2 != 0.0) {
        if (std::abs(h1 - h2) <= 180.0)
            h_mean = (h1 + h2) / 2.0;
        else
            h_mean = (h1 + h2 + (h1 + h2 < 360.0 ? 360.0 : -360.0)) / 2.0;
    }
    const double t = 1.0 - 0.17 * std::cos(radians(h_mean - 30.0)) +
                     0.24 * std::cos(radians(2.0 * h_mean)) +
                     0.32 * std::cos(radians(3.0 * h_mean + 6.0)) -
                     0.20 * std::cos(radians(4.0 * h_mean - 63.0));
    const double rotation = 30.0 * std::exp(-std::pow((h_mean - 275.0) / 25.0, 2.0));
    const double cm7 = std::pow(c_mean, 7.0);
    const double r_c = 2.0 * std::sqrt(cm7 / (cm7 + std::pow(25.0, 7.0)));
    const double s_l =
        1.0 + 0.015 * std::pow(l_mean - 50.0, 2.0) / std::sqrt(20.0 + std::pow(l_mean - 50.0, 2.0));
    const double s_c = 1.0 + 0.045 * c_mean;
    const double s_h = 1.0 + 0.015 * c_mean * t;
    const double r_t = -std::sin(radians(2.0 * rotation)) * r_c;
    const double l = d_l / s_l, c = d_c / s_c, h = d_h / s_h;
    return std::sqrt(l * l + c * c + h * h + r_t * c * h);
}

}  // namespace huebox::kit
