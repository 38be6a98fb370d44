// Where everything of a theme's picture goes. The layout measures no font: the editor's text
// stands on a grid of columns 0.6 em wide, as wide as the usual fixed-pitch fonts' characters,
// which the platform keeps to; the editor's lines are 1.2 em high, room for the cell of the
// usual fixed-pitch fonts, and the panel's 1.5 em, room for that of any usual font.
#include <algorithm>

#include "themes/theme_picture.h"

namespace huebox {
namespace {

constexpr int panel_width = 368;
constexpr int editor_width = theme_picture_width - panel_width;
constexpr int top = 8;
constexpr int indent_columns = 2;
constexpr int editor_text = 0, panel_text = 1;  // the fonts' indices

int em_pixels(int points) { return (points * theme_picture_dpi + 36) / 72; }

// `amount` of the way from one 0xRRGGBB colour to another, each channel rounded.
std::uint32_t mix(std::uint32_t base, std::uint32_t over, double amount) {
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = int(base >> shift & 0xFF), b = int(over >> shift & 0xFF);
        out |= std::uint32_t(a + (b - a) * amount + 0.5) << shift;
    }
    return out;
}

struct Painter {
    Drawing& d;

    void fill(int x, int y, int width, int height, std::uint32_t colour) {
        DrawStep step;
        step.colour = colour;
        step.box = {x, y, width, height};
        d.steps.push_back(std::move(step));
    }
    void text(int font, DrawBox box, std::string_view text, std::uint32_t colour, int advance) {
        DrawStep step;
        step.kind = DrawStep::Kind::text;
        step.colour = colour;
        step.box = box;
        step.font = font;
        step.text = std::string(text);
        step.advance = advance;
        d.steps.push_back(std::move(step));
    }
    // Corners in thousandths of a square box of `size` pixels at (x, y).
    void polygon(int x, int y, int size, std::uint32_t colour,
                 std::initializer_list<DrawPoint> thousandths) {
        DrawStep step;
        step.kind = DrawStep::Kind::polygon;
        step.colour = colour;
        step.box = {x, y, size, size};
        for (DrawPoint p : thousandths)
            step.points.push_back({x + (p.x * size + 500) / 1000, y + (p.y * size + 500) / 1000});
        d.steps.push_back(std::move(step));
    }
};

// The margin symbol of a mark: a shape of its own for each, so that the marks differ without
// their colours.
void symbol(Painter& p, LineMark mark, int x, int y, int size, std::uint32_t colour) {
    switch (mark) {
        case LineMark::marker:  // a bookmark ribbon
            p.polygon(x, y, size, colour,
                      {{225, 0}, {775, 0}, {775, 750}, {500, 1000}, {225, 750}});
            break;
        case LineMark::breakpoint:  // a disc
            p.polygon(x, y, size, colour,
                      {{500, 40},  {677, 75},  {825, 175}, {925, 323}, {960, 500}, {925, 677},
                       {825, 825}, {677, 925}, {500, 960}, {323, 925}, {175, 825}, {75, 677},
                       {40, 500},  {75, 323},  {175, 175}, {323, 75}});
            break;
        case LineMark::debugger:  // an arrow pointing at the line
            p.polygon(x, y, size, colour,
                      {{0, 340}, {400, 340}, {400, 0}, {1000, 500}, {400, 1000}, {400, 660},
                       {0, 660}});
            break;
        case LineMark::error:  // a cross
            p.polygon(x, y, size, colour,
                      {{50, 260}, {260, 50}, {500, 290}, {740, 50}, {950, 260}, {710, 500},
                       {950, 740}, {740, 950}, {500, 710}, {260, 950}, {50, 740}, {290, 500}});
            break;
        case LineMark::warning:  // a triangle
            p.polygon(x, y, size, colour, {{500, 60}, {1000, 940}, {0, 940}});
            break;
        case LineMark::none:
        case LineMark::current: break;
    }
}

void draw_editor(Painter& p, const ThemeEntries& look, int em) {
    const Sample& sample = code_sample();
    const int cw = (em * 3 + 2) / 5, lh = (em * 6 + 4) / 5;
    const int numbers_width = cw * 3 + 12, symbols_width = std::min(lh, 36) + 4;
    const int gutter = numbers_width + symbols_width, code_x = gutter + cw;
    const int columns = (editor_width - code_x) / cw;  // whole characters only
    const int shown = std::min(int(sample.lines.size()), (theme_picture_height - top) / lh);
    p.fill(0, 0, gutter, theme_picture_height, look_colour(look, "LineNumberBackColor"));

    // Backgrounds first: a glyph's descender may reach into the line below.
    for (int i = 0; i < shown; ++i)
        p.fill(gutter, top + i * lh, editor_width - gutter, lh,
               look_colour(look, line_background_key(sample.lines[std::size_t(i)])));

    // Text from `column` on, cut where the editor ends.
    auto run = [&](int y, int column, std::string_view text, std::uint32_t colour) {
        const int fits = std::clamp(columns - column, 0, int(text.size()));
        text = text.substr(0, std::size_t(fits));
        if (text.find_first_not_of(' ') == std::string_view::npos) return;
        p.text(editor_text, {code_x + column * cw, y, int(text.size()) * cw, lh}, text, colour, cw);
    };

    for (int i = 0; i < shown; ++i) {
        const SampleLine& line = sample.lines[std::size_t(i)];
        const int y = top + i * lh;

        const std::string number = std::to_string(i + 1);
        p.text(editor_text, {numbers_width - 8 - int(number.size()) * cw, y,
                             int(number.size()) * cw, lh},
               number, look_colour(look, "LineNumberColor"), cw);
        if (const std::string_view key = mark_symbol_key(line.mark); !key.empty()) {
            const int size = std::clamp(lh - 8, 2, 28);
            symbol(p, line.mark, numbers_width + (symbols_width - size) / 2, y + (lh - size) / 2,
                   size, look_colour(look, key));
        }

        for (int level = 0; level < line.indent; ++level)
            for (int dot = y; dot < y + lh; dot += 4)
                p.fill(code_x + level * indent_columns * cw, dot, 2, 2,
                       look_colour(look, "IndentColor"));

        const int start = line.indent * indent_columns;
        int selected_from = -1, selected_to = -1;
        if (i == sample.selection_line) {
            selected_from = start + sample.selection_column;
            selected_to = std::min(selected_from + sample.selection_length, columns);
            if (selected_to > selected_from)
                p.fill(code_x + selected_from * cw, y, (selected_to - selected_from) * cw, lh,
                       look_colour(look, "SelectionColor"));
        }
        int column = start;
        for (const Span& span : line.spans) {
            const std::uint32_t ink = look_colour(look, ink_key(span.ink));
            // Split where the selection begins and ends.
            for (std::size_t at = 0; at < span.text.size();) {
                const int here = column + int(at);
                const bool selected = here >= selected_from && here < selected_to;
                const int end = selected ? selected_to
                                : here < selected_from ? selected_from
                                                       : column + int(span.text.size());
                const std::size_t count =
                    std::min(span.text.size() - at, std::size_t(std::max(end - here, 1)));
                run(y, here, span.text.substr(at, count),
                    selected ? look_colour(look, "SelectionFrontColor") : ink);
                at += count;
            }
            column += int(span.text.size());
        }
        if (i == sample.cursor_line && start + sample.cursor_column < columns)
            p.fill(code_x + (start + sample.cursor_column) * cw, y, std::min(4, cw), lh,
                   look_colour(look, "CursorColor"));
    }
}

std::string font_description(const PictureFont& font) {
    std::string d = font.face + " " + std::to_string(font.points) + " pt";
    if (font.bold) d += " bold";
    if (font.italic) d += " italic";
    return d;
}

void draw_panel(Painter& p, const ThemeEntries& look, int em) {
    const Sample& sample = code_sample();
    const std::uint32_t front = look_colour(look, "FrontColor"), back = look_colour(look, "BackColor");
    const std::uint32_t faint = mix(back, front, 0.55), rule = mix(back, front, 0.25);
    const int x = editor_width, left = x + 24, inner = panel_width - 48;
    const int lh = (em * 3 + 1) / 2;
    p.fill(x, 0, panel_width, theme_picture_height, back);
    p.fill(x, 0, 2, theme_picture_height, rule);

    // Each line only where it fits whole above `limit`.
    auto line = [&](int& y, int limit, std::string_view text, std::uint32_t colour) {
        if (y + lh > limit) return;
        p.text(panel_text, {left, y, inner, lh}, text, colour, 0);
        y += lh;
    };

    // The tabs fit at every size a font can have (72 pt). They share the width as their labels'
    // lengths do, the last running to the panel's edge as a tab strip does, so that a wide
    // system font (Wine's stands in wider than Windows' own) still shows both labels whole.
    int y = 16;
    const int gap = 16, room = inner + 24 - gap;
    const int open = room * int(sample.open_tab.size()) /
                     int(sample.open_tab.size() + sample.other_tab.size());
    p.text(panel_text, {left, y, open, lh}, sample.open_tab, front, 0);
    p.fill(left, y + lh - 4, open, 4, front);
    p.text(panel_text, {left + open + gap, y, room - open, lh}, sample.other_tab, faint, 0);
    y += lh + 2;
    p.fill(x + 2, y, panel_width - 2, 2, rule);
    y += 16;

    // The fonts at the bottom, where they fit below the tabs; the items between.
    const PictureFont panel = panel_font(look);
    const std::pair<std::string_view, std::string> fonts[] = {
        {"Editor font", font_description(editor_font(look))},
        {"Panel font", panel.face.empty() ? "system font" : font_description(panel)}};
    const int fonts_top = theme_picture_height - 32 - 4 * lh - 12;
    const bool fonts_fit = fonts_top - 16 >= y;
    const int items_end = fonts_fit ? fonts_top - 24 : theme_picture_height - 16;
    for (std::string_view item : sample.panel_items) line(y, items_end, item, front);
    if (!fonts_fit) return;
    p.fill(x + 2, fonts_top - 16, panel_width - 2, 2, rule);
    y = fonts_top;
    for (const auto& [label, name] : fonts) {
        line(y, theme_picture_height, label, faint);
        line(y, theme_picture_height, name, front);
        y += 12;
    }
}

}  // namespace

Drawing theme_picture_drawing(const ThemeEntries& look) {
    const PictureFont editor = editor_font(look), panel = panel_font(look);
    Drawing d{theme_picture_width, theme_picture_height, look_colour(look, "BackgroundColor"), {},
              {}};
    d.fonts = {{editor.face, em_pixels(editor.points), editor.bold, editor.italic, true},
               {panel.face, em_pixels(panel.points), panel.bold, panel.italic, false}};
    Painter p{d};
    draw_editor(p, look, d.fonts[editor_text].pixel_height);
    draw_panel(p, look, d.fonts[panel_text].pixel_height);
    return d;
}

}  // namespace huebox
