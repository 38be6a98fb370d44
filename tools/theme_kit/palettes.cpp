// The shipped designs. Line backgrounds of the debugger are tints of their margin symbol's
// colour over the editor background, so each pair reads as one mark and text stays legible.
#include "palettes.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace huebox::kit {
namespace {

constexpr std::string_view created = "2026-12-23";

// Fills the debugger's line backgrounds from the symbols, `tint` of the way from the background.
constexpr Palette with_debugger_tints(Palette p, double tint) {
    p.debugger_line = mix(p.background, p.debugger_line_symbol, tint);
    p.error = mix(p.background, p.error_symbol, tint);
    p.breakpoint = mix(p.background, p.breakpoint_symbol, tint);
    p.warning = mix(p.background, p.warning_symbol, tint);
    return p;
}

// Original: a quiet warm-white page with saturated, well separated token colours.
constexpr Palette daylight = with_debugger_tints(
    {
        .normal_text = rgb(0x1F2328), .basic_keyword = rgb(0x0550AE),
        .pure_keyword = rgb(0x8250DF), .asm_keyword = rgb(0x57606A),
        .custom_keyword = rgb(0xBF3989), .comment = rgb(0x6A737D), .string = rgb(0x116329),
        .number = rgb(0xB54708), .constant = rgb(0x0A7E8C), .structure = rgb(0x953800),
        .pointer = rgb(0xCF222E), .label = rgb(0x9A6700), .operator_ = rgb(0x424A53),
        .separator = rgb(0x424A53),
        .background = rgb(0xFCFCFA), .procedure_back = rgb(0xF4F6F9),
        .current_line = rgb(0xFBF1D0), .selection = rgb(0xB6D7FF),
        .selection_front = rgb(0x1F2328), .cursor = rgb(0x0550AE),
        .line_number = rgb(0x8C959F), .line_number_back = rgb(0xEFF1F3),
        .marker = rgb(0x2DA44E), .indent = rgb(0xD0D7DE), .good_brace = rgb(0x1A7F37),
        .bad_brace = rgb(0xCF222E), .disabled_back = rgb(0xEEEFF1),
        .debugger_line_symbol = rgb(0x0969DA), .error_symbol = rgb(0xCF222E),
        .breakpoint_symbol = rgb(0x8250DF), .warning_symbol = rgb(0xBF8700),
        .panel_front = rgb(0x1F2328), .panel_back = rgb(0xEFF1F3),
        .editor_font = "Consolas", .editor_font_size = 10,
        .panel_font = "Segoe UI", .panel_font_size = 9,
    },
    0.16);

// Original: a blue-black night with soft pastel tokens.
constexpr Palette midnight = with_debugger_tints(
    {
        .normal_text = rgb(0xD6DAE0), .basic_keyword = rgb(0x79B8FF),
        .pure_keyword = rgb(0xD2A8FF), .asm_keyword = rgb(0x9DA5B4),
        .custom_keyword = rgb(0xFF7BB0), .comment = rgb(0x7D8590), .string = rgb(0xA5D6A7),
        .number = rgb(0xF7A35C), .constant = rgb(0x56D4DD), .structure = rgb(0xFFCB6B),
        .pointer = rgb(0xFF8A80), .label = rgb(0xFFCB6B), .operator_ = rgb(0xB3BAC5),
        .separator = rgb(0x8B949E),
        .background = rgb(0x17191E), .procedure_back = rgb(0x1B1E24),
        .current_line = rgb(0x252A33), .selection = rgb(0x264F78),
        .selection_front = rgb(0xF0F4F8), .cursor = rgb(0x79B8FF),
        .line_number = rgb(0x636B78), .line_number_back = rgb(0x131519),
        .marker = rgb(0x56D4DD), .indent = rgb(0x2E333C), .good_brace = rgb(0x7EE787),
        .bad_brace = rgb(0xFF6B6B), .disabled_back = rgb(0x202329),
        .debugger_line_symbol = rgb(0x79B8FF), .error_symbol = rgb(0xFF6B6B),
        .breakpoint_symbol = rgb(0xD2A8FF), .warning_symbol = rgb(0xE3B341),
        .panel_front = rgb(0xD6DAE0), .panel_back = rgb(0x1F2228),
        .editor_font = "Consolas", .editor_font_size = 10,
        .panel_font = "Segoe UI", .panel_font_size = 9,
    },
    0.22);

// Solarized by Ethan Schoonover (MIT): its sixteen colours; the two variants share the accents.
namespace solarized {
constexpr Rgb base03 = rgb(0x002B36), base02 = rgb(0x073642), base01 = rgb(0x586E75),
              base00 = rgb(0x657B83), base0 = rgb(0x839496), base1 = rgb(0x93A1A1),
              base2 = rgb(0xEEE8D5), base3 = rgb(0xFDF6E3), yellow = rgb(0xB58900),
              orange = rgb(0xCB4B16), red = rgb(0xDC322F), magenta = rgb(0xD33682),
              violet = rgb(0x6C71C4), blue = rgb(0x268BD2), cyan = rgb(0x2AA198),
              green = rgb(0x859900);

constexpr Palette accents(Palette p) {
    p.basic_keyword = green, p.pure_keyword = blue, p.custom_keyword = red;
    p.string = cyan, p.number = magenta, p.constant = violet, p.structure = yellow;
    p.pointer = orange, p.label = orange;
    p.marker = blue, p.good_brace = green, p.bad_brace = red;
    p.debugger_line_symbol = blue, p.error_symbol = red, p.breakpoint_symbol = violet;
    p.warning_symbol = yellow;
    p.editor_font = "Courier New", p.editor_font_size = 10;
    p.panel_font = "Segoe UI", p.panel_font_size = 9;
    return p;
}

// Body text is a step darker than the scheme's own base00, which stays under 4.5:1 on base3 and
// under its current-line and debugger tints; base02 keeps it legible on all of them. The comment
// tones base1 and base0 stay under 3:1 on base3, so comments take base00. Green, cyan and yellow
// do too, and the scheme has no darker tone of them: the five accents left serve allied kinds,
// keywords blue, functions violet, values magenta, strings red, structures orange.
constexpr Palette on_base3(Palette p) {
    p.basic_keyword = blue, p.custom_keyword = blue, p.pure_keyword = violet;
    p.number = magenta, p.constant = magenta, p.string = red, p.structure = orange;
    return p;
}
constexpr Palette light = with_debugger_tints(
    on_base3(accents({
        .normal_text = base02, .asm_keyword = base01, .comment = base00, .operator_ = base01,
        .separator = base00,
        .background = base3, .procedure_back = mix(base3, base2, 0.4), .current_line = base2,
        .selection = mix(base3, blue, 0.25), .selection_front = base02, .cursor = base02,
        .line_number = base1, .line_number_back = base2, .indent = mix(base3, base1, 0.35),
        .disabled_back = base2, .panel_front = base02, .panel_back = base2,
    })),
    0.16);

// Body text is base1, the emphasis tone: base0 falls under 4.5:1 on the current line. Red,
// magenta, violet and orange stay under 3:1 on base02 and have no lighter tone, so the current
// line lies half-way from base03 to base02; comments take base00, as base01 is under 3:1 on base03.
constexpr Palette dark = with_debugger_tints(
    accents({
        .normal_text = base1, .asm_keyword = base1, .comment = base00, .operator_ = base0,
        .separator = base00,
        .background = base03, .procedure_back = mix(base03, base02, 0.25),
        .current_line = mix(base03, base02, 0.5), .selection = base01, .selection_front = base3,
        .cursor = base1, .line_number = base01, .line_number_back = base02,
        .indent = mix(base03, base01, 0.35), .disabled_back = base02, .panel_front = base1,
        .panel_back = base02,
    }),
    0.14);
}  // namespace solarized

// Nord by Sven Greb (MIT). Its comment tones, nord3 and the brighter 616E88, and the red nord11
// stay under 3:1 on nord1, the current line, and no blue or grey of it between them and the text
// is free: comments take the dimmest Aurora tone, nord15, with numbers; pointers nord12.
constexpr Palette nord = with_debugger_tints(
    {
        .normal_text = rgb(0xD8DEE9), .basic_keyword = rgb(0x81A1C1),
        .pure_keyword = rgb(0x88C0D0), .asm_keyword = rgb(0x81A1C1),
        .custom_keyword = rgb(0xEBCB8B), .comment = rgb(0xB48EAD), .string = rgb(0xA3BE8C),
        .number = rgb(0xB48EAD), .constant = rgb(0xD08770), .structure = rgb(0x8FBCBB),
        .pointer = rgb(0xD08770), .label = rgb(0xEBCB8B), .operator_ = rgb(0x81A1C1),
        .separator = rgb(0xECEFF4),
        .background = rgb(0x2E3440), .procedure_back = rgb(0x313744),
        .current_line = rgb(0x3B4252), .selection = rgb(0x434C5E),
        .selection_front = rgb(0xECEFF4), .cursor = rgb(0xD8DEE9),
        .line_number = rgb(0x616E88), .line_number_back = rgb(0x2A2F3A),
        .marker = rgb(0x88C0D0), .indent = rgb(0x3B4252), .good_brace = rgb(0x8FBCBB),
        .bad_brace = rgb(0xBF616A), .disabled_back = rgb(0x3B4252),
        .debugger_line_symbol = rgb(0x88C0D0), .error_symbol = rgb(0xBF616A),
        .breakpoint_symbol = rgb(0xB48EAD), .warning_symbol = rgb(0xEBCB8B),
        .panel_front = rgb(0xD8DEE9), .panel_back = rgb(0x3B4252),
        .editor_font = "Consolas", .editor_font_size = 10,
        .panel_font = "Segoe UI", .panel_font_size = 9,
    },
    0.22);

// Gruvbox by Pavel Pertsev (MIT), the dark variant at its medium contrast.
constexpr Palette gruvbox_dark = with_debugger_tints(
    {
        .normal_text = rgb(0xEBDBB2), .basic_keyword = rgb(0xFB4934),
        .pure_keyword = rgb(0x8EC07C), .asm_keyword = rgb(0xFE8019),
        .custom_keyword = rgb(0x83A598), .comment = rgb(0x928374), .string = rgb(0xB8BB26),
        .number = rgb(0xD3869B), .constant = rgb(0xD3869B), .structure = rgb(0xFABD2F),
        .pointer = rgb(0xFE8019), .label = rgb(0x83A598), .operator_ = rgb(0xEBDBB2),
        .separator = rgb(0xA89984),
        .background = rgb(0x282828), .procedure_back = rgb(0x2C2B2A),
        .current_line = rgb(0x3C3836), .selection = rgb(0x504945),
        .selection_front = rgb(0xFBF1C7), .cursor = rgb(0xEBDBB2),
        .line_number = rgb(0x7C6F64), .line_number_back = rgb(0x32302F),
        .marker = rgb(0x83A598), .indent = rgb(0x3C3836), .good_brace = rgb(0x8EC07C),
        .bad_brace = rgb(0xFB4934), .disabled_back = rgb(0x3C3836),
        .debugger_line_symbol = rgb(0x83A598), .error_symbol = rgb(0xFB4934),
        .breakpoint_symbol = rgb(0xD3869B), .warning_symbol = rgb(0xFABD2F),
        .panel_front = rgb(0xEBDBB2), .panel_back = rgb(0x32302F),
        .editor_font = "Lucida Console", .editor_font_size = 10,
        .panel_font = "Segoe UI", .panel_font_size = 9,
    },
    0.24);

// Original: every text colour at 7:1 or more on its background; a bigger font.
constexpr Palette high_contrast_light = with_debugger_tints(
    {
        .normal_text = rgb(0x000000), .basic_keyword = rgb(0x0000B8),
        .pure_keyword = rgb(0x6A00A8), .asm_keyword = rgb(0x5A4000),
        .custom_keyword = rgb(0x9A0052), .comment = rgb(0x4A5360), .string = rgb(0x005C00),
        .number = rgb(0x8A3300), .constant = rgb(0x00566B), .structure = rgb(0x6B4700),
        .pointer = rgb(0xA00000), .label = rgb(0x6B4700), .operator_ = rgb(0x000000),
        .separator = rgb(0x000000),
        .background = rgb(0xFFFFFF), .procedure_back = rgb(0xFFFFFF),
        .current_line = rgb(0xFFF4BF), .selection = rgb(0x0A3D91),
        .selection_front = rgb(0xFFFFFF), .cursor = rgb(0x000000),
        .line_number = rgb(0x000000), .line_number_back = rgb(0xE6E6E6),
        .marker = rgb(0x0000B8), .indent = rgb(0x8C8C8C), .good_brace = rgb(0x005C00),
        .bad_brace = rgb(0xC00000), .disabled_back = rgb(0xE6E6E6),
        .debugger_line_symbol = rgb(0x0050D0), .error_symbol = rgb(0xC00000),
        .breakpoint_symbol = rgb(0x7A00C0), .warning_symbol = rgb(0xB07800),
        .panel_front = rgb(0x000000), .panel_back = rgb(0xF2F2F2),
        .editor_font = "Consolas", .editor_font_size = 11,
        .panel_font = "Segoe UI", .panel_font_size = 10,
    },
    0.16);

constexpr Palette high_contrast_dark = with_debugger_tints(
    {
        .normal_text = rgb(0xFFFFFF), .basic_keyword = rgb(0x6CB6FF),
        .pure_keyword = rgb(0xD7A6FF), .asm_keyword = rgb(0xC8C8C8),
        .custom_keyword = rgb(0xFF8FC8), .comment = rgb(0xB8B8B8), .string = rgb(0x8EE08E),
        .number = rgb(0xFFB86B), .constant = rgb(0x5FE8E8), .structure = rgb(0xFFE066),
        .pointer = rgb(0xFF9A8A), .label = rgb(0xFFE066), .operator_ = rgb(0xFFFFFF),
        .separator = rgb(0xFFFFFF),
        .background = rgb(0x000000), .procedure_back = rgb(0x000000),
        .current_line = rgb(0x1F1F1F), .selection = rgb(0x1A4D8F),
        .selection_front = rgb(0xFFFFFF), .cursor = rgb(0xFFFFFF),
        .line_number = rgb(0xD0D0D0), .line_number_back = rgb(0x141414),
        .marker = rgb(0x6CB6FF), .indent = rgb(0x707070), .good_brace = rgb(0x8EE08E),
        .bad_brace = rgb(0xFF5555), .disabled_back = rgb(0x1E1E1E),
        .debugger_line_symbol = rgb(0x6CB6FF), .error_symbol = rgb(0xFF5555),
        .breakpoint_symbol = rgb(0xD7A6FF), .warning_symbol = rgb(0xFFD75F),
        .panel_front = rgb(0xFFFFFF), .panel_back = rgb(0x0A0A0A),
        .editor_font = "Consolas", .editor_font_size = 11,
        .panel_font = "Segoe UI", .panel_font_size = 10,
    },
    0.28);

// After the Okabe-Ito palette (Okabe and Ito, Color Universal Design, 2008), lightened for a
// dark page. Token kinds that share a colour are allied; every colour left differs from every
// other in lightness or on the blue-yellow axis, the two a deuteranope still sees.
constexpr Palette color_blind_safe = with_debugger_tints(
    {
        .normal_text = rgb(0xE6E6E6), .basic_keyword = rgb(0x56B4E9),
        .pure_keyword = rgb(0xE69F00), .asm_keyword = rgb(0x9EE3FF),
        .custom_keyword = rgb(0x9EE3FF), .comment = rgb(0x8C8C8C), .string = rgb(0x5DBB7A),
        .number = rgb(0xF0E442), .constant = rgb(0xD78BBE), .structure = rgb(0xD8653A),
        .pointer = rgb(0xD78BBE), .label = rgb(0xF0E442), .operator_ = rgb(0xE6E6E6),
        .separator = rgb(0xE6E6E6),
        .background = rgb(0x1B1D21), .procedure_back = rgb(0x1F2126),
        .current_line = rgb(0x2A2D33), .selection = rgb(0x3A4A63),
        .selection_front = rgb(0xFFFFFF), .cursor = rgb(0xF0E442),
        .line_number = rgb(0x7A7F87), .line_number_back = rgb(0x16181B),
        .marker = rgb(0x56B4E9), .indent = rgb(0x33373E), .good_brace = rgb(0x56B4E9),
        .bad_brace = rgb(0xE69F00), .disabled_back = rgb(0x24262B),
        .debugger_line_symbol = rgb(0x0072B2), .error_symbol = rgb(0xD55E00),
        .breakpoint_symbol = rgb(0xCC79A7), .warning_symbol = rgb(0xF0E442),
        .panel_front = rgb(0xE6E6E6), .panel_back = rgb(0x23262B),
        .editor_font = "Consolas", .editor_font_size = 10,
        .panel_font = "Segoe UI", .panel_font_size = 9,
    },
    0.26);

// The theme file's author data: who made the file, short enough for the window's field (the full
// credits are in THEMES.md), and the home page of the palette it follows; none for the originals.
constexpr std::string_view huebox = "Huebox";
constexpr std::string_view solarized_home = "https://ethanschoonover.com/solarized/";

// Every catalogue key but the three that are the same for all designs, with its setting.
std::string setting(const Palette& p, std::string_view key) {
    struct Colour {
        std::string_view key;
        Rgb Palette::*field;
    };
    static constexpr Colour colours[] = {
        {"ASMKeywordColor", &Palette::asm_keyword},
        {"BackgroundColor", &Palette::background},
        {"BasicKeywordColor", &Palette::basic_keyword},
        {"CommentColor", &Palette::comment},
        {"ConstantColor", &Palette::constant},
        {"LabelColor", &Palette::label},
        {"NormalTextColor", &Palette::normal_text},
        {"NumberColor", &Palette::number},
        {"OperatorColor", &Palette::operator_},
        {"PointerColor", &Palette::pointer},
        {"PureKeywordColor", &Palette::pure_keyword},
        {"SeparatorColor", &Palette::separator},
        {"StringColor", &Palette::string},
        {"StructureColor", &Palette::structure},
        {"LineNumberColor", &Palette::line_number},
        {"LineNumberBackColor", &Palette::line_number_back},
        {"MarkerColor", &Palette::marker},
        {"CurrentLineColor", &Palette::current_line},
        {"SelectionColor", &Palette::selection},
        {"SelectionFrontColor", &Palette::selection_front},
        {"CursorColor", &Palette::cursor},
        {"Debugger_LineColor", &Palette::debugger_line},
        {"Debugger_LineSymbolColor", &Palette::debugger_line_symbol},
        {"Debugger_ErrorColor", &Palette::error},
        {"Debugger_ErrorSymbolColor", &Palette::error_symbol},
        {"Debugger_BreakPointColor", &Palette::breakpoint},
        {"Debugger_BreakpoinSymbolColor", &Palette::breakpoint_symbol},
        {"DisabledBackColor", &Palette::disabled_back},
        {"GoodBraceColor", &Palette::good_brace},
        {"BadBraceColor", &Palette::bad_brace},
        {"ProcedureBackColor", &Palette::procedure_back},
        {"CustomKeywordColor", &Palette::custom_keyword},
        {"Debugger_WarningColor", &Palette::warning},
        {"Debugger_WarningSymbolColor", &Palette::warning_symbol},
        {"IndentColor", &Palette::indent},
        {"FrontColor", &Palette::panel_front},
        {"BackColor", &Palette::panel_back},
    };
    for (const Colour& c : colours)
        if (c.key == key) return colour_setting(p.*c.field);
    if (key == "EditorFontName") return std::string(p.editor_font);
    if (key == "EditorFontSize") return std::to_string(p.editor_font_size);
    if (key == "Font") return std::string(p.panel_font);
    if (key == "Fontsize") return std::to_string(p.panel_font_size);
    // The IDE's icon set, its own default; and the panel in its own colours.
    if (key == "CurrentTheme") return "SilkTheme.zip";
    if (key == "UseColors" || key == "NoIndependantColors") return "1";
    if (key == "EditorFontStyle" || key == "FontStyle") return "";
    std::fprintf(stderr, "no setting for catalogue key %.*s\n", static_cast<int>(key.size()),
                 key.data());
    std::abort();
}

}  // namespace

const std::vector<ThemeDesign>& shipped_designs() {
    static const std::vector<ThemeDesign> designs = {
        {"Daylight", huebox, created, "", daylight},
        {"Midnight", huebox, created, "", midnight},
        {"SolarizedLight", "Huebox / Solarized", created, solarized_home, solarized::light},
        {"SolarizedDark", "Huebox / Solarized", created, solarized_home, solarized::dark},
        {"Nord", "Huebox / Nord", created, "https://www.nordtheme.com/", nord},
        {"GruvboxDark", "Huebox / Gruvbox", created, "https://github.com/morhetz/gruvbox",
         gruvbox_dark},
        {"HighContrastLight", huebox, created, "", high_contrast_light},
        {"HighContrastDark", huebox, created, "", high_contrast_dark},
        {"ColorBlindSafe", "Huebox / Okabe-Ito", created, "https://jfly.uni-koeln.de/color/",
         color_blind_safe},
    };
    return designs;
}

std::vector<ThemeEntry> theme_entries(const Palette& palette) {
    std::vector<ThemeEntry> entries;
    for (const CatalogueRow& row : theme_key_catalogue())
        entries.push_back({std::string(row.group), std::string(row.key), setting(palette, row.key)});
    return entries;
}

}  // namespace huebox::kit
