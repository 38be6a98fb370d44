// The ready-made themes Huebox ships, as designs: every colour the IDE's theme keys hold, in
// 0xRRGGBB, and the fonts. theme_entries turns a design into the 46 catalogue settings.
#pragma once

#include <string_view>
#include <vector>

#include "colour.h"
#include "themes/themes.h"

namespace huebox::kit {

struct Palette {
    // Text in the editor, by kind of token.
    Rgb normal_text{}, basic_keyword{}, pure_keyword{}, asm_keyword{}, custom_keyword{}, comment{},
        string{}, number{}, constant{}, structure{}, pointer{}, label{}, operator_{}, separator{};
    // The editor's surfaces and marks.
    Rgb background{}, procedure_back{}, current_line{}, selection{}, selection_front{}, cursor{},
        line_number{}, line_number_back{}, marker{}, indent{}, good_brace{}, bad_brace{},
        disabled_back{};
    // Debugger lines: the line's background and the symbol in the margin.
    Rgb debugger_line{}, debugger_line_symbol{}, error{}, error_symbol{}, breakpoint{},
        breakpoint_symbol{}, warning{}, warning_symbol{};
    Rgb panel_front{}, panel_back{};
    std::string_view editor_font{};
    int editor_font_size = 0;
    std::string_view panel_font{};
    int panel_font_size = 0;
};

struct ThemeDesign {
    std::string_view name;  // the file name without ".prefs"
    std::string_view author;
    std::string_view created;
    std::string_view web_site;
    Palette palette;
};

const std::vector<ThemeDesign>& shipped_designs();

// The design's settings, one per catalogue row, in catalogue order.
std::vector<ThemeEntry> theme_entries(const Palette& palette);

}  // namespace huebox::kit
