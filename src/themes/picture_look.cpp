// Which of a theme's values paint which part of its picture, read as the IDE reads them.
#include <charconv>

#include "themes/theme_picture.h"

namespace huebox {
namespace {

const CatalogueRow* catalogue_row(std::string_view key) {
    for (const CatalogueRow& row : theme_key_catalogue())
        if (row.key == key) return &row;
    return nullptr;
}

// 0xBBGGRR in 1 to 8 decimal digits, as 0xRRGGBB.
std::optional<std::uint32_t> parse_colour(std::string_view text) {
    std::uint32_t v = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || text.size() > 8 || error != std::errc() ||
        end != text.data() + text.size() || v > 0xFFFFFF)
        return std::nullopt;
    return (v & 0xFF) << 16 | (v & 0xFF00) | v >> 16;
}

std::optional<int> parse_decimal(std::string_view text) {
    int v = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// A size the picture can hold a few lines of.
int points(const ThemeEntries& look, std::string_view key) {
    const std::optional<int> v = parse_decimal(look_text(look, key));
    if (v && *v >= 1 && *v <= 72) return *v;
    return parse_decimal(catalogue_row(key)->default_value).value_or(10);
}

PictureFont font(const ThemeEntries& look, std::string_view face, std::string_view size,
                 std::string_view style) {
    const int flags = parse_decimal(look_text(look, style)).value_or(0);
    std::string name = look_text(look, face);
    if (look.utf8) name = utf8_to_latin1(name);
    return {std::move(name), points(look, size), (flags & 256) != 0, (flags & 512) != 0};
}

}  // namespace

std::string look_text(const ThemeEntries& look, std::string_view key) {
    const CatalogueRow* row = catalogue_row(key);
    if (row == nullptr) return {};
    for (auto e = look.entries.rbegin(); e != look.entries.rend(); ++e)
        if (names_match(e->key, key) && names_match(e->group, row->group)) return e->value;
    return std::string(row->default_value);
}

std::uint32_t look_colour(const ThemeEntries& look, std::string_view key) {
    if (std::optional<std::uint32_t> c = parse_colour(look_text(look, key))) return *c;
    const CatalogueRow* row = catalogue_row(key);
    return row != nullptr ? parse_colour(row->default_value).value_or(0) : 0;
}

std::string_view ink_key(Ink ink) {
    switch (ink) {
        case Ink::text: return "NormalTextColor";
        case Ink::basic_keyword: return "BasicKeywordColor";
        case Ink::pure_keyword: return "PureKeywordColor";
        case Ink::asm_keyword: return "ASMKeywordColor";
        case Ink::custom_keyword: return "CustomKeywordColor";
        case Ink::comment: return "CommentColor";
        case Ink::string: return "StringColor";
        case Ink::number: return "NumberColor";
        case Ink::constant: return "ConstantColor";
        case Ink::structure: return "StructureColor";
        case Ink::pointer: return "PointerColor";
        case Ink::label: return "LabelColor";
        case Ink::operator_: return "OperatorColor";
        case Ink::separator: return "SeparatorColor";
        case Ink::good_brace: return "GoodBraceColor";
        case Ink::bad_brace: return "BadBraceColor";
    }
    return "NormalTextColor";
}

std::string_view line_background_key(const SampleLine& line) {
    switch (line.mark) {
        case LineMark::current: return "CurrentLineColor";
        case LineMark::debugger: return "Debugger_LineColor";
        case LineMark::error: return "Debugger_ErrorColor";
        case LineMark::breakpoint: return "Debugger_BreakPointColor";
        case LineMark::warning: return "Debugger_WarningColor";
        case LineMark::none:
        case LineMark::marker: break;
    }
    return line.in_procedure ? "ProcedureBackColor" : "BackgroundColor";
}

std::string_view mark_symbol_key(LineMark mark) {
    switch (mark) {
        case LineMark::marker: return "MarkerColor";
        case LineMark::breakpoint: return "Debugger_BreakpoinSymbolColor";
        case LineMark::debugger: return "Debugger_LineSymbolColor";
        case LineMark::error: return "Debugger_ErrorSymbolColor";
        case LineMark::warning: return "Debugger_WarningSymbolColor";
        case LineMark::none:
        case LineMark::current: break;
    }
    return "";
}

PictureFont editor_font(const ThemeEntries& look) {
    return font(look, "EditorFontName", "EditorFontSize", "EditorFontStyle");
}

PictureFont panel_font(const ThemeEntries& look) {
    return font(look, "Font", "Fontsize", "FontStyle");
}

}  // namespace huebox
