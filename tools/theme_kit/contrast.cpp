#include "contrast.h"

#include "colour.h"

namespace huebox::kit {

std::span<const std::string_view> token_keys() {
    static constexpr std::string_view keys[] = {
        "BasicKeywordColor", "PureKeywordColor", "ASMKeywordColor", "CustomKeywordColor",
        "CommentColor",      "StringColor",      "NumberColor",     "ConstantColor",
        "StructureColor",    "PointerColor",     "LabelColor",      "OperatorColor",
        "SeparatorColor"};
    return keys;
}

LowestContrast lowest_token_contrast(const std::map<std::string, std::string>& values,
                                     std::string_view surface) {
    auto colour = [&values](std::string_view key) {
        auto it = values.find(std::string(key));
        return it == values.end() ? Rgb{} : parse_colour_setting(it->second).value_or(Rgb{});
    };
    LowestContrast lowest;
    for (std::string_view key : token_keys()) {
        const double ratio = contrast_ratio(colour(key), colour(surface));
        if (ratio < lowest.ratio) lowest = {ratio, std::string(key)};
    }
    return lowest;
}

}  // namespace huebox::kit
