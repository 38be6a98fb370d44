// The built-in catalogue of IDE settings that make up a theme, with the values of an IDE whose
// look was never changed, and the rule of what a theme may set. Names are the IDE's own,
// misspellings included.
#include <algorithm>

#include "themes/themes.h"

namespace huebox {
namespace {

// clang-format off
constexpr CatalogueRow catalogue[] = {
    {"Global",     "CurrentTheme",                  "SilkTheme.zip"},
    {"Editor",     "ASMKeywordColor",               "7490450"},
    {"Editor",     "BackgroundColor",               "14680063"},
    {"Editor",     "BasicKeywordColor",             "6710784"},
    {"Editor",     "CommentColor",                  "11184640"},
    {"Editor",     "ConstantColor",                 "7490450"},
    {"Editor",     "LabelColor",                    "0"},
    {"Editor",     "NormalTextColor",               "0"},
    {"Editor",     "NumberColor",                   "0"},
    {"Editor",     "OperatorColor",                 "0"},
    {"Editor",     "PointerColor",                  "0"},
    {"Editor",     "PureKeywordColor",              "6710784"},
    {"Editor",     "SeparatorColor",                "0"},
    {"Editor",     "StringColor",                   "0"},
    {"Editor",     "StructureColor",                "0"},
    {"Editor",     "LineNumberColor",               "8421504"},
    {"Editor",     "LineNumberBackColor",           "14155775"},
    {"Editor",     "MarkerColor",                   "11184640"},
    {"Editor",     "CurrentLineColor",              "12058623"},
    {"Editor",     "SelectionColor",                "16750899"},
    {"Editor",     "SelectionFrontColor",           "16777215"},
    {"Editor",     "CursorColor",                   "0"},
    {"Editor",     "Debugger_LineColor",            "16771304"},
    {"Editor",     "Debugger_LineSymbolColor",      "16771304"},
    {"Editor",     "Debugger_ErrorColor",           "255"},
    {"Editor",     "Debugger_ErrorSymbolColor",     "255"},
    {"Editor",     "Debugger_BreakPointColor",      "16776960"},
    {"Editor",     "Debugger_BreakpoinSymbolColor", "16776960"},
    {"Editor",     "DisabledBackColor",             "16316664"},
    {"Editor",     "GoodBraceColor",                "6710784"},
    {"Editor",     "BadBraceColor",                 "255"},
    {"Editor",     "ProcedureBackColor",            "14680063"},
    {"Editor",     "CustomKeywordColor",            "6684672"},
    {"Editor",     "Debugger_WarningColor",         "53503"},
    {"Editor",     "Debugger_WarningSymbolColor",   "53503"},
    {"Editor",     "IndentColor",                   "11184640"},
    {"Editor",     "EditorFontName",                "Courier"},
    {"Editor",     "EditorFontSize",                "10"},
    {"Editor",     "EditorFontStyle",               ""},
    {"ToolsPanel", "UseColors",                     "1"},
    {"ToolsPanel", "Font",                          ""},
    {"ToolsPanel", "Fontsize",                      "12"},
    {"ToolsPanel", "FontStyle",                     ""},
    {"ToolsPanel", "FrontColor",                    "0"},
    {"ToolsPanel", "BackColor",                     "14680063"},
    {"ToolsPanel", "NoIndependantColors",           "1"},
};
// clang-format on

}  // namespace

std::span<const CatalogueRow> theme_key_catalogue() { return catalogue; }

bool is_look_entry(std::string_view group, std::string_view key) {
    if (std::ranges::any_of(catalogue, [&](const CatalogueRow& row) {
            return names_match(row.group, group) && names_match(row.key, key);
        }))
        return true;
    constexpr std::string_view colour = "Color";
    return (names_match(group, "Editor") || names_match(group, "ToolsPanel")) &&
           key.size() >= colour.size() &&
           names_match(key.substr(key.size() - colour.size()), colour);
}

std::optional<ThemeEntries> read_theme_look(PreferenceStore& store, const Platform& os,
                                            std::string_view path) {
    std::optional<ThemeEntries> theme = read_theme_file(store, os, path);
    if (theme)
        std::erase_if(theme->entries,
                      [](const ThemeEntry& e) { return !is_look_entry(e.group, e.key); });
    return theme;
}

}  // namespace huebox
