// The built-in catalogue of IDE settings that make up a theme, with the values of an IDE whose
// look was never changed. Names are the IDE's own, misspellings included.
#include "themes/themes.h"

namespace huebox {
namespace {

// A group name, then key and default pairs closed by an empty pair; an empty group name ends it.
// clang-format off
constexpr std::string_view catalogue_texts[] = {
    "Global",
    "CurrentTheme", "SilkTheme.zip",
    "", "",
    "Editor",
    "ASMKeywordColor", "7490450",
    "BackgroundColor", "14680063",
    "BasicKeywordColor", "6710784",
    "CommentColor", "11184640",
    "ConstantColor", "7490450",
    "LabelColor", "0",
    "NormalTextColor", "0",
    "NumberColor", "0",
    "OperatorColor", "0",
    "PointerColor", "0",
    "PureKeywordColor", "6710784",
    "SeparatorColor", "0",
    "StringColor", "0",
    "StructureColor", "0",
    "LineNumberColor", "8421504",
    "LineNumberBackColor", "14155775",
    "MarkerColor", "11184640",
    "CurrentLineColor", "12058623",
    "SelectionColor", "16750899",
    "SelectionFrontColor", "16777215",
    "CursorColor", "0",
    "Debugger_LineColor", "16771304",
    "Debugger_LineSymbolColor", "16771304",
    "Debugger_ErrorColor", "255",
    "Debugger_ErrorSymbolColor", "255",
    "Debugger_BreakPointColor", "16776960",
    "Debugger_BreakpoinSymbolColor", "16776960",
    "DisabledBackColor", "16316664",
    "GoodBraceColor", "6710784",
    "BadBraceColor", "255",
    "ProcedureBackColor", "14680063",
    "CustomKeywordColor", "6684672",
    "Debugger_WarningColor", "53503",
    "Debugger_WarningSymbolColor", "53503",
    "IndentColor", "11184640",
    "EditorFontName", "Courier",
    "EditorFontSize", "10",
    "EditorFontStyle", "",
    "", "",
    "ToolsPanel",
    "UseColors", "1",
    "Font", "",
    "Fontsize", "12",
    "FontStyle", "",
    "FrontColor", "0",
    "BackColor", "14680063",
    "NoIndependantColors", "1",
    "", "",
    "",
};
// clang-format on

}  // namespace

std::vector<CatalogueRow> theme_key_catalogue() {
    std::vector<CatalogueRow> rows;
    const std::string_view* p = catalogue_texts;
    for (std::string_view group; !(group = *p++).empty();) {
        for (;;) {
            std::string_view key = *p++;
            std::string_view default_value = *p++;
            if (key.empty()) break;
            rows.push_back({group, key, default_value});
        }
    }
    return rows;
}

}  // namespace huebox
