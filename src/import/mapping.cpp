// The tables that give catalogue keys their colours from a source's roles. THEMES.md shows the
// same tables ("Importing themes"); a key that no row names, or whose source role is absent, is
// derived afterwards (derive.cpp).
#include "import/import_internal.h"

namespace huebox::import {
namespace {

// A key and the source's roles for it, the first that the source gives winning.
struct RoleRow {
    std::string_view key;
    std::string_view roles[2];  // "" for none
};

// VS Code: the workbench colours. Each sits on the editor background, over which a colour with
// alpha is blended.
// clang-format off
constexpr RoleRow vscode_colors[] = {
    {"LineNumberColor",               {"editorLineNumber.foreground"}},
    {"LineNumberBackColor",           {"editorGutter.background"}},
    {"MarkerColor",                   {"editorLineNumber.activeForeground"}},
    {"CurrentLineColor",              {"editor.lineHighlightBackground"}},
    {"SelectionColor",                {"editor.selectionBackground"}},
    {"SelectionFrontColor",           {"editor.selectionForeground"}},
    {"CursorColor",                   {"editorCursor.foreground"}},
    {"Debugger_LineColor",            {"editor.stackFrameHighlightBackground"}},
    {"Debugger_LineSymbolColor",      {"editorInfo.foreground"}},
    {"Debugger_ErrorSymbolColor",     {"editorError.foreground"}},
    {"Debugger_BreakpoinSymbolColor", {"debugIcon.breakpointForeground"}},
    {"Debugger_WarningSymbolColor",   {"editorWarning.foreground"}},
    {"GoodBraceColor",                {"editorBracketMatch.border"}},
    {"BadBraceColor",                 {"editorBracketHighlight.unexpectedBracket.foreground"}},
    {"IndentColor",                   {"editorIndentGuide.background1", "editorIndentGuide.background"}},
};

// VS Code: the token colours, by the TextMate scope a token of that kind has.
struct ScopeRow {
    std::string_view key;
    std::string_view scope;
};
constexpr ScopeRow vscode_scopes[] = {
    {"CommentColor",       "comment"},
    {"StringColor",        "string"},
    {"NumberColor",        "constant.numeric"},
    {"BasicKeywordColor",  "keyword.control"},
    {"PureKeywordColor",   "support.function"},
    {"ASMKeywordColor",    "keyword.other.asm"},
    {"CustomKeywordColor", "storage.type"},
    {"ConstantColor",      "constant.language"},
    {"LabelColor",         "entity.name.label"},
    {"OperatorColor",      "keyword.operator"},
    {"PointerColor",       "variable.other"},
    {"SeparatorColor",     "punctuation.separator"},
    {"StructureColor",     "entity.name.type"},
};

// What VS Code itself shows for the editor and marker colours a theme leaves out, by the kind of
// theme:
// dark, light, high-contrast dark, high-contrast light.
struct DefaultRow {
    std::string_view key;
    std::string_view colours[4];
};
constexpr DefaultRow editor_defaults[] = {
    {"BackgroundColor",               {"#1E1E1E", "#FFFFFF", "#000000", "#FFFFFF"}},
    {"NormalTextColor",               {"#BBBBBB", "#333333", "#FFFFFF", "#292929"}},
};
constexpr DefaultRow vscode_defaults[] = {
    {"Debugger_LineSymbolColor",      {"#3794FF", "#1A85FF", "#3794FF", "#1A85FF"}},
    {"Debugger_ErrorSymbolColor",     {"#F14C4C", "#E51400", "#F48771", "#B5200D"}},
    {"Debugger_BreakpoinSymbolColor", {"#E51400", "#E51400", "#E51400", "#E51400"}},
    {"Debugger_WarningSymbolColor",   {"#CCA700", "#BF8803", "#FFD370", "#895503"}},
};

// base16 by its styling guidelines: base00 background, base01 lighter background (line
// numbers, current line), base02 selection, base03 comments and invisibles, base04 dark
// foreground, base05 text, caret, delimiters and operators, base08 variables, base09 numbers
// and constants, base0A classes and marked text, base0B strings, base0C support, base0D
// functions, base0E keywords, base0F embedded language. base24's bright colours (base12 red,
// base13 yellow, base15 cyan, base16 blue) come first for the margin symbols where given.
constexpr RoleRow base16_slots[] = {
    {"BackgroundColor",               {"base00"}},
    {"NormalTextColor",               {"base05"}},
    {"CommentColor",                  {"base03"}},
    {"StringColor",                   {"base0B"}},
    {"NumberColor",                   {"base09"}},
    {"ConstantColor",                 {"base09"}},
    {"BasicKeywordColor",             {"base0E"}},
    {"CustomKeywordColor",            {"base0E"}},
    {"PureKeywordColor",              {"base0D"}},
    {"ASMKeywordColor",               {"base0F"}},
    {"LabelColor",                    {"base0C"}},
    {"StructureColor",                {"base0A"}},
    {"PointerColor",                  {"base08"}},
    {"OperatorColor",                 {"base05"}},
    {"SeparatorColor",                {"base05"}},
    {"LineNumberColor",               {"base04"}},
    {"LineNumberBackColor",           {"base01"}},
    {"MarkerColor",                   {"base0A"}},
    {"CurrentLineColor",              {"base01"}},
    {"SelectionColor",                {"base02"}},
    {"SelectionFrontColor",           {"base05"}},
    {"CursorColor",                   {"base05"}},
    {"Debugger_LineSymbolColor",      {"base16", "base0D"}},
    {"Debugger_ErrorSymbolColor",     {"base12", "base08"}},
    {"Debugger_BreakpoinSymbolColor", {"base15", "base0C"}},
    {"Debugger_WarningSymbolColor",   {"base13", "base0A"}},
    {"DisabledBackColor",             {"base01"}},
    {"BadBraceColor",                 {"base08"}},
    {"IndentColor",                   {"base03"}},
};
// clang-format on

}  // namespace

std::optional<KeyColours> map_vscode_theme(const VsCodeTheme& theme, std::string& error) {
    // VS Code takes the editor's colours from the scopeless token rule when "colors" lacks them
    // (themes converted from TextMate ones).
    std::optional<Rgba> global_fg, global_bg;
    for (const TokenRule& rule : theme.rules) {
        if (!rule.selectors.empty()) continue;
        if (rule.foreground) global_fg = rule.foreground;
        if (rule.background) global_bg = rule.background;
    }
    auto color = [&theme](std::string_view name) -> std::optional<Rgba> {
        auto it = theme.colors.find(name);
        return it == theme.colors.end() ? std::nullopt : std::optional(it->second);
    };
    std::optional<Rgba> bg = color("editor.background");
    if (!bg) bg = global_bg;
    std::optional<Rgba> fg = color("editor.foreground");
    if (!fg) fg = global_fg;
    // Else VS Code's own editor colours for the kind of theme, when it has one.
    if (theme.kind) {
        int k = static_cast<int>(*theme.kind);
        if (!bg) bg = parse_colour(editor_defaults[0].colours[k], false);
        if (!fg) fg = parse_colour(editor_defaults[1].colours[k], false);
    }
    if (!bg || !fg) {
        error = std::string(!bg ? "no background colour (\"editor.background\")"
                                : "no text colour (\"editor.foreground\")") +
                " and no \"type\" to take VS Code's from";
        return std::nullopt;
    }
    // An editor background with alpha shows over the window's: black for a dark theme, white
    // for a light one.
    bool light = theme.kind == ThemeKind::light || theme.kind == ThemeKind::hc_light;
    Rgb background = blend(*bg, light ? Rgb{255, 255, 255} : Rgb{0, 0, 0});
    Rgb text = blend(*fg, background);
    KeyColours out{{"BackgroundColor", background}, {"NormalTextColor", text}};
    for (const ScopeRow& row : vscode_scopes) {
        auto c = token_foreground(theme.rules, row.scope);
        out[std::string(row.key)] = c ? blend(*c, background) : text;
    }
    for (const RoleRow& row : vscode_colors) {
        for (std::string_view name : row.roles) {
            if (auto c = name.empty() ? std::nullopt : color(name)) {
                out[std::string(row.key)] = blend(*c, background);
                break;
            }
        }
    }
    // Without a "type", the background tells dark from light.
    bool light_background = background.r * 299 + background.g * 587 + background.b * 114 > 128000;
    int kind = static_cast<int>(
        theme.kind.value_or(light_background ? ThemeKind::light : ThemeKind::dark));
    for (const DefaultRow& row : vscode_defaults) {
        if (!out.contains(row.key))
            out[std::string(row.key)] = parse_colour(row.colours[kind], false)->rgb;
    }
    return out;
}

KeyColours map_base16_scheme(const Base16Scheme& scheme) {
    KeyColours out;
    for (const RoleRow& row : base16_slots) {
        for (std::string_view slot : row.roles) {
            auto it = scheme.palette.find(slot);
            if (it != scheme.palette.end()) {
                out[std::string(row.key)] = it->second;
                break;
            }
        }
    }
    return out;
}

}  // namespace huebox::import
