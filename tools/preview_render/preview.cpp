#include "preview.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "glyphs.h"
#include "png_file.h"
#include "sample.h"

namespace huebox::preview {
namespace {

constexpr int panel_width = 184;
constexpr int indent_columns = 2;

std::string_view catalogue_default(std::string_view key) {
    for (const CatalogueRow& row : theme_key_catalogue())
        if (row.key == key) return row.default_value;
    return {};
}

struct Settings {
    const kit::ThemeFile& theme;

    std::string text(std::string_view key) const {
        for (const ThemeEntry& e : theme.entries)
            if (names_match(e.key, key)) return e.value;
        return std::string(catalogue_default(key));
    }
    Rgb colour(std::string_view key) const {
        if (std::optional<Rgb> c = kit::parse_colour_setting(text(key))) return *c;
        return kit::parse_colour_setting(catalogue_default(key)).value_or(Rgb{});
    }
    // A size in points up to one the picture can hold a few lines of, else the fallback.
    int points(std::string_view key, int fallback) const {
        std::string t = text(key);
        int v = 0;
        auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), v);
        return error == std::errc() && end == t.data() + t.size() && v > 0 && v <= 72 ? v
                                                                                      : fallback;
    }
};

Rgb ink_colour(const Settings& s, Ink ink) {
    switch (ink) {
        case Ink::text: return s.colour("NormalTextColor");
        case Ink::basic_keyword: return s.colour("BasicKeywordColor");
        case Ink::pure_keyword: return s.colour("PureKeywordColor");
        case Ink::asm_keyword: return s.colour("ASMKeywordColor");
        case Ink::custom_keyword: return s.colour("CustomKeywordColor");
        case Ink::comment: return s.colour("CommentColor");
        case Ink::string: return s.colour("StringColor");
        case Ink::number: return s.colour("NumberColor");
        case Ink::constant: return s.colour("ConstantColor");
        case Ink::structure: return s.colour("StructureColor");
        case Ink::pointer: return s.colour("PointerColor");
        case Ink::label: return s.colour("LabelColor");
        case Ink::operator_: return s.colour("OperatorColor");
        case Ink::separator: return s.colour("SeparatorColor");
        case Ink::good_brace: return s.colour("GoodBraceColor");
        case Ink::bad_brace: return s.colour("BadBraceColor");
    }
    return {};
}

Rgb line_background(const Settings& s, const SampleLine& line) {
    switch (line.mark) {
        case LineMark::current: return s.colour("CurrentLineColor");
        case LineMark::debugger: return s.colour("Debugger_LineColor");
        case LineMark::error: return s.colour("Debugger_ErrorColor");
        case LineMark::breakpoint: return s.colour("Debugger_BreakPointColor");
        case LineMark::warning: return s.colour("Debugger_WarningColor");
        case LineMark::none:
        case LineMark::marker: break;
    }
    return s.colour(line.in_procedure ? "ProcedureBackColor" : "BackgroundColor");
}

// The margin symbol of a mark, in a square box of `size` pixels; a shape of its own for each,
// so that the marks differ without their colours.
void draw_symbol(Canvas& c, const Settings& s, LineMark mark, int x, int y, int size) {
    const double h = size / 2.0;
    switch (mark) {
        case LineMark::marker:  // a bookmark ribbon
            fill_shape(c, x, y, size, size, s.colour("MarkerColor"), [=](double px, double py) {
                return px > h * 0.45 && px < size - h * 0.45 && py < size - std::abs(px - h) * 0.9;
            });
            break;
        case LineMark::breakpoint:  // a disc
            fill_shape(c, x, y, size, size, s.colour("Debugger_BreakpoinSymbolColor"),
                       [=](double px, double py) { return std::hypot(px - h, py - h) < h * 0.92; });
            break;
        case LineMark::debugger:  // an arrow pointing at the line
            fill_shape(c, x, y, size, size, s.colour("Debugger_LineSymbolColor"),
                       [=](double px, double py) {
                           bool stem = px < h && std::abs(py - h) < h * 0.32;
                           bool head = px >= h * 0.8 && std::abs(py - h) < (size - px) * 0.85;
                           return stem || head;
                       });
            break;
        case LineMark::error:  // a cross
            fill_shape(c, x, y, size, size, s.colour("Debugger_ErrorSymbolColor"),
                       [=](double px, double py) {
                           double u = px - h, v = py - h;
                           bool in_box = std::abs(u) < h * 0.9 && std::abs(v) < h * 0.9;
                           return in_box && std::min(std::abs(u - v), std::abs(u + v)) < h * 0.42;
                       });
            break;
        case LineMark::warning:  // a triangle
            fill_shape(c, x, y, size, size, s.colour("Debugger_WarningSymbolColor"),
                       [=](double px, double py) {
                           return py > size * 0.06 && py < size * 0.94 &&
                                  std::abs(px - h) < (py - size * 0.06) * 0.6;
                       });
            break;
        case LineMark::none:
        case LineMark::current: break;
    }
}

void draw_editor(Canvas& c, const Settings& s, const Font& font, int width) {
    const Sample& sample = code_sample();
    const int cw = text_width(font, "0"), lh = font.line_height;
    const int numbers_width = cw * 3 + 6, symbols_width = std::min(lh, 18) + 2;
    const int gutter = numbers_width + symbols_width, code_x = gutter + cw;
    const int top = 4;
    fill_rect(c, 0, 0, gutter, c.height, s.colour("LineNumberBackColor"));

    // Backgrounds first: a glyph's descender may reach into the line below.
    for (std::size_t i = 0; i < sample.lines.size(); ++i)
        fill_rect(c, gutter, top + static_cast<int>(i) * lh, width - gutter, lh,
                  line_background(s, sample.lines[i]));

    for (std::size_t i = 0; i < sample.lines.size(); ++i) {
        const SampleLine& line = sample.lines[i];
        const int y = top + static_cast<int>(i) * lh, baseline = y + font.ascent;

        const std::string number = std::to_string(i + 1);
        draw_text(c, font, numbers_width - 4 - text_width(font, number), baseline, number,
                  s.colour("LineNumberColor"));
        const int symbol = std::min(lh - 4, 14);
        draw_symbol(c, s, line.mark, numbers_width + (symbols_width - symbol) / 2,
                    y + (lh - symbol) / 2, symbol);

        for (int level = 0; level < line.indent; ++level)
            for (int py = y; py < y + lh; py += 2)
                blend(c, code_x + level * indent_columns * cw, py, s.colour("IndentColor"), 255);

        const bool selected_line = static_cast<int>(i) == sample.selection_line;
        int column = 0;
        for (const Span& span : line.spans)
            for (char ch : span.text) {
                const int x = code_x + (line.indent * indent_columns + column) * cw;
                Rgb ink = ink_colour(s, span.ink);
                if (selected_line && column >= sample.selection_column &&
                    column < sample.selection_column + sample.selection_length) {
                    fill_rect(c, x, y, cw, lh, s.colour("SelectionColor"));
                    ink = s.colour("SelectionFrontColor");
                }
                draw_text(c, font, x, baseline, std::string_view(&ch, 1), ink);
                ++column;
            }
        if (static_cast<int>(i) == sample.cursor_line)
            fill_rect(c, code_x + (line.indent * indent_columns + sample.cursor_column) * cw, y, 2,
                      lh, s.colour("CursorColor"));
    }
}

void draw_panel(Canvas& c, const Settings& s, const Font& font, int x) {
    const Rgb front = s.colour("FrontColor"), back = s.colour("BackColor");
    const Rgb faint = kit::mix(back, front, 0.55), rule = kit::mix(back, front, 0.25);
    fill_rect(c, x, 0, c.width - x, c.height, back);
    fill_rect(c, x, 0, 1, c.height, rule);

    const int left = x + 12, lh = font.line_height + 4;
    int y = 8;
    int after = draw_text(c, font, left, y + font.ascent, "Procedures", front);
    fill_rect(c, left, y + lh - 2, after - left, 2, front);
    draw_text(c, font, after + 14, y + font.ascent, "Explorer", faint);
    y += lh + 1;
    fill_rect(c, x + 1, y, c.width - x - 1, 1, rule);
    y += 8;
    for (std::string_view item : {"Shrink()", "Thumb", "Retry:"}) {
        draw_text(c, font, left, y + font.ascent, item, front);
        y += lh;
    }

    // The fonts the theme names, which the picture can only stand in for.
    const std::string editor_font =
        s.text("EditorFontName") + " " + std::to_string(s.points("EditorFontSize", 10)) + " pt";
    const std::string panel_font =
        s.text("Font").empty()
            ? std::string("system font")
            : s.text("Font") + " " + std::to_string(s.points("Fontsize", 12)) + " pt";
    y = c.height - 16 - 4 * lh;
    fill_rect(c, x + 1, y - 8, c.width - x - 1, 1, rule);
    for (auto [label, name] : {std::pair{"Editor font", editor_font}, {"Panel font", panel_font}}) {
        draw_text(c, font, left, y + font.ascent, label, faint);
        draw_text(c, font, left, y + lh + font.ascent, name, front);
        y += 2 * lh + 6;
    }
}

}  // namespace

std::optional<Canvas> render_preview(const kit::ThemeFile& theme, const PreviewFonts& fonts) {
    const Settings s{theme};
    std::optional<Font> editor = open_font(fonts.monospace, s.points("EditorFontSize", 10));
    std::optional<Font> panel = open_font(fonts.proportional, s.points("Fontsize", 12));
    if (!editor || !panel) return std::nullopt;
    Canvas c = make_canvas(preview_width, preview_height, s.colour("BackgroundColor"));
    draw_editor(c, s, *editor, preview_width - panel_width);
    draw_panel(c, s, *panel, preview_width - panel_width);
    return c;
}

PreviewFile preview_of_theme_file(const std::string& theme_path, const PreviewFonts& fonts) {
    for (const std::string& f : {fonts.monospace, fonts.proportional})
        if (!std::filesystem::is_regular_file(f))
            return {{}, "font file " + f + " is missing (Debian package fonts-dejavu-core)"};
    std::optional<kit::ThemeFile> theme = kit::load_theme(theme_path);
    if (!theme) return {{}, "cannot read the theme file " + theme_path};
    std::optional<Canvas> canvas = render_preview(*theme, fonts);
    if (!canvas)
        return {{}, "cannot open the fonts " + fonts.monospace + ", " + fonts.proportional};
    std::vector<std::uint8_t> png = encode_png(*canvas);
    if (png.empty()) return {{}, "cannot encode the PNG"};
    return {std::move(png), {}};
}

}  // namespace huebox::preview
