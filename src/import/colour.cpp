// Colour texts as VS Code and base16 write them, and colours as the catalogue writes them.
#include <cstdio>

#include "import/import_internal.h"

namespace huebox::import {
namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Rgba> parse_colour(std::string_view text, bool hash_optional) {
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    } else if (!hash_optional) {
        return std::nullopt;
    }
    std::uint8_t channels[4] = {0, 0, 0, 255};
    bool short_form = text.size() == 3 || text.size() == 4;
    if (!short_form && text.size() != 6 && text.size() != 8) return std::nullopt;
    std::size_t width = short_form ? 1 : 2;
    for (std::size_t i = 0; i * width < text.size(); ++i) {
        int value = 0;
        for (std::size_t j = 0; j < width; ++j) {
            int digit = hex_digit(text[i * width + j]);
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
        }
        channels[i] = static_cast<std::uint8_t>(short_form ? value * 17 : value);
    }
    return Rgba{{channels[0], channels[1], channels[2]}, channels[3]};
}

Rgb mix(Rgb a, Rgb b, int percent) {
    auto channel = [percent](int x, int y) {
        return static_cast<std::uint8_t>((x * percent + y * (100 - percent) + 50) / 100);
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

Rgb blend(Rgba over, Rgb under) {
    auto channel = [&over](int x, int y) {
        return static_cast<std::uint8_t>((x * over.a + y * (255 - over.a) + 127) / 255);
    };
    return {channel(over.rgb.r, under.r), channel(over.rgb.g, under.g),
            channel(over.rgb.b, under.b)};
}

std::string catalogue_colour(Rgb c) {
    char text[12];
    std::snprintf(text, sizeof text, "%lu",
                  static_cast<unsigned long>(c.r) | static_cast<unsigned long>(c.g) << 8 |
                      static_cast<unsigned long>(c.b) << 16);
    return text;
}

}  // namespace huebox::import
