// How legible a theme's tokens are: the settings that colour a kind of token, and the lowest WCAG
// contrast among them on a surface.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

namespace huebox::kit {

// The 13 settings that colour a kind of token in the editor (keywords, comments, strings ...).
std::span<const std::string_view> token_keys();

struct LowestContrast {
    double ratio = 21;
    std::string key;  // the token setting that has it
};

// The lowest contrast of a token colour on the colour of `surface`, in a theme's values by key
// (a key missing or not a colour counts as black).
LowestContrast lowest_token_contrast(const std::map<std::string, std::string>& values,
                                     std::string_view surface);

}  // namespace huebox::kit
