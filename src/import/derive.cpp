// The colour keys a source has no role for, made from those it has: the catalogue's own
// defaults do the same (the procedure background is the background, the good brace the
// keyword colour, the debugger's line colours a pale shade of their symbols').
#include "import/import_internal.h"

namespace huebox::import {
namespace {

// key = percent of from over the background; 100 copies from. In an order where every from is
// there or derived before it is used.
struct DeriveRow {
    std::string_view key;
    std::string_view from;
    int percent;
};
// clang-format off
constexpr DeriveRow derived[] = {
    {"CommentColor",                  "NormalTextColor",               100},
    {"StringColor",                   "NormalTextColor",               100},
    {"NumberColor",                   "NormalTextColor",               100},
    {"BasicKeywordColor",             "NormalTextColor",               100},
    {"PureKeywordColor",              "BasicKeywordColor",             100},
    {"ASMKeywordColor",               "BasicKeywordColor",             100},
    {"CustomKeywordColor",            "BasicKeywordColor",             100},
    {"ConstantColor",                 "NormalTextColor",               100},
    {"LabelColor",                    "NormalTextColor",               100},
    {"OperatorColor",                 "NormalTextColor",               100},
    {"PointerColor",                  "NormalTextColor",               100},
    {"SeparatorColor",                "NormalTextColor",               100},
    {"StructureColor",                "NormalTextColor",               100},
    {"LineNumberColor",               "NormalTextColor",               50},
    {"LineNumberBackColor",           "BackgroundColor",               100},
    {"MarkerColor",                   "CommentColor",                  100},
    {"CurrentLineColor",              "NormalTextColor",               8},
    {"SelectionColor",                "NormalTextColor",               25},
    {"SelectionFrontColor",           "NormalTextColor",               100},
    {"CursorColor",                   "NormalTextColor",               100},
    {"Debugger_LineSymbolColor",      "BasicKeywordColor",             100},
    {"Debugger_LineColor",            "Debugger_LineSymbolColor",      25},
    {"Debugger_ErrorSymbolColor",     "NormalTextColor",               100},
    {"Debugger_ErrorColor",           "Debugger_ErrorSymbolColor",     25},
    {"Debugger_BreakpoinSymbolColor", "Debugger_ErrorSymbolColor",     100},
    {"Debugger_BreakPointColor",      "Debugger_BreakpoinSymbolColor", 25},
    {"Debugger_WarningSymbolColor",   "NormalTextColor",               100},
    {"Debugger_WarningColor",         "Debugger_WarningSymbolColor",   25},
    {"DisabledBackColor",             "NormalTextColor",               6},
    {"GoodBraceColor",                "BasicKeywordColor",             100},
    {"BadBraceColor",                 "Debugger_ErrorSymbolColor",     100},
    {"ProcedureBackColor",            "BackgroundColor",               100},
    {"IndentColor",                   "CommentColor",                  100},
    {"FrontColor",                    "NormalTextColor",               100},
    {"BackColor",                     "BackgroundColor",               100},
};
// clang-format on

}  // namespace

bool is_colour_key(std::string_view key) {
    if (key == "BackgroundColor" || key == "NormalTextColor") return true;
    for (const DeriveRow& row : derived) {
        if (row.key == key) return true;
    }
    return false;
}

void derive_missing(KeyColours& colours) {
    Rgb background = colours.at("BackgroundColor");
    for (const DeriveRow& row : derived) {
        if (colours.contains(row.key)) continue;
        colours[std::string(row.key)] =
            mix(colours.find(row.from)->second, background, row.percent);
    }
}

}  // namespace huebox::import
