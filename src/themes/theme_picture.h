// The picture of a theme, NAME.png beside NAME.prefs: a short program in the IDE's editor and a
// strip of its tools panel, drawn in the theme's own colours and fonts. One description serves
// every drawing of it: the sample (what each run of text is, and the marks on lines), which of
// the catalogue's values paint what, and the layout of a 1540 x 866 picture (twice the 770 x 433
// of a 96 DPI preview, so that it stays sharp up to 200%); the platform draws the layout.
//
// A picture Huebox writes carries its mark, PNG tEXt chunks before the pixels: "Software" =
// "Huebox", and "Huebox look" = the digest of the look it shows. Only a picture with that mark
// is ever replaced, and only when the look has changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "themes/themes.h"

namespace huebox {

// --- The sample ---

// What a run of code shows, each with a colour of the theme.
enum class Ink {
    text,
    basic_keyword,
    pure_keyword,
    asm_keyword,
    custom_keyword,
    comment,
    string,
    number,
    constant,
    structure,
    pointer,
    label,
    operator_,
    separator,
    good_brace,
    bad_brace,
};

// What the margin and the line's background say; `current` is the line with the cursor.
enum class LineMark { none, marker, breakpoint, warning, current, debugger, error };

struct Span {
    Ink ink;
    std::string_view text;
};

struct SampleLine {
    int indent;  // leading levels of two blanks, shown with indentation guides
    bool in_procedure;
    LineMark mark;
    std::vector<Span> spans;  // after the indentation
};

struct Sample {
    std::vector<SampleLine> lines;
    int cursor_line, cursor_column;  // column in characters after the indentation
    int selection_line, selection_column, selection_length;
    // The tools panel: its two tabs, the first one open, and the open tab's items.
    std::string_view open_tab, other_tab;
    std::vector<std::string_view> panel_items;
};

// A program in the IDE's language with a token of every kind the theme colours.
const Sample& code_sample();

// --- The theme's values ---
//
// The value of a catalogue key in a look: its last entry of the key's group and name (names
// matched as the store matches them), else the catalogue's default, as in an IDE whose look was
// never changed.
std::string look_text(const ThemeEntries& look, std::string_view key);
// A colour key as 0xRRGGBB; the default's colour where the value is not the IDE's colour text
// (1 to 8 decimal digits of 0xBBGGRR).
std::uint32_t look_colour(const ThemeEntries& look, std::string_view key);

// The colour keys of the sample's parts.
std::string_view ink_key(Ink ink);
std::string_view line_background_key(const SampleLine& line);
std::string_view mark_symbol_key(LineMark mark);  // "" for marks without a symbol

struct PictureFont {
    std::string face;  // single-byte; "" for the system's font
    int points;        // 1 to 72; another value gives the key's default
    bool bold, italic;
};
// "EditorFontName", "EditorFontSize", "EditorFontStyle"; and the tools panel's "Font",
// "Fontsize", "FontStyle". A style is the IDE's font flags in decimal: 256 bold, 512 italic.
PictureFont editor_font(const ThemeEntries& look);
PictureFont panel_font(const ThemeEntries& look);

// --- The layout ---

constexpr int theme_picture_width = 1540;
constexpr int theme_picture_height = 866;
// The picture's pixels per inch, by which font sizes in points become pixels.
constexpr int theme_picture_dpi = 192;

// The picture of the look: the editor, then the tools panel at the right. Fonts: 0 the
// editor's (fixed pitch; its text laid out on a grid of columns), 1 the panel's. Only whole
// lines are shown: a line that does not fit below the others is left out, and text that does not
// fit beside the others is cut at a character.
Drawing theme_picture_drawing(const ThemeEntries& look);

// --- The picture file ---

// 16 hexadecimal digits that change with any of the 46 values the picture shows.
std::string look_digest(const ThemeEntries& look);

// An RGB picture as PNG bytes, with tEXt chunks (keyword, text) before the pixels. The same
// picture and texts give the same bytes; empty when libpng fails.
std::vector<std::uint8_t> encode_png(const Picture& rgb,
                                     const std::vector<std::pair<std::string, std::string>>& texts);

enum class PictureOutcome { written, kept_user_picture, unchanged, failed };

// Writes the picture of the look to png_path, as the mark decides: no file, or an empty one, is
// written; a file without Huebox's mark (not a PNG, or a PNG of someone else) is never touched
// (kept_user_picture); one with the mark of the same look is left as it is (unchanged), without
// drawing; one with the mark of another look is written anew. Only the chunks before the
// pixels are read to decide. The picture is drawn and encoded whole before the file is opened
// for writing; a write that fails cuts the file to nothing, so no half picture is left, and an
// empty file is written at the next call. failed: the path is a folder, the file cannot be
// read or written, or the platform cannot draw.
PictureOutcome write_theme_picture(const Platform& os, const std::string& png_path,
                                   const ThemeEntries& look);

}  // namespace huebox
