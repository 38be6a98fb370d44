// Colour arithmetic for judging themes: the settings' 0xBBGGRR decimal texts, WCAG contrast,
// how a deuteranope sees a colour, and how far apart two colours look.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace huebox::kit {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

// 0xRRGGBB as designers write it.
constexpr Rgb rgb(std::uint32_t hex) {
    return {static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
            static_cast<std::uint8_t>(hex)};
}

// `amount` of the way from `base` to `over`, 0 to 1, each channel rounded to the nearest.
constexpr Rgb mix(Rgb base, Rgb over, double amount) {
    auto channel = [amount](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(a + (b - a) * amount + 0.5);
    };
    return {channel(base.r, over.r), channel(base.g, over.g), channel(base.b, over.b)};
}

// The IDE's colour text: 0xBBGGRR in decimal. Parsing gives nothing for anything but 1 to 8
// decimal digits of a value up to 0xFFFFFF.
std::string colour_setting(Rgb c);
std::optional<Rgb> parse_colour_setting(std::string_view text);

// WCAG 2 contrast ratio, 1 to 21, whichever of the two is the lighter.
double contrast_ratio(Rgb a, Rgb b);

struct Lab {
    double l = 0, a = 0, b = 0;
};

// CIE L*a*b* (D65) of the colour a deuteranope sees: Machado, Oliveira and Fernandes (2009),
// severity 1.0, applied to linear sRGB and clamped to the gamut.
Lab deuteranope_lab(Rgb c);
Lab lab(Rgb c);

// CIEDE2000 colour difference.
double ciede2000(Lab x, Lab y);

}  // namespace huebox::kit
