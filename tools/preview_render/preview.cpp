#include "preview.h"

#include <filesystem>

#include "glyphs.h"
#include "themes/theme_picture.h"

namespace huebox::preview {
namespace {

Rgb rgb(std::uint32_t colour) { return kit::rgb(colour); }

void draw_step(Canvas& c, const std::vector<Font>& fonts, const DrawStep& step) {
    switch (step.kind) {
        case DrawStep::Kind::fill:
            fill_rect(c, step.box.x, step.box.y, step.box.width, step.box.height, rgb(step.colour));
            break;
        case DrawStep::Kind::polygon:
            fill_shape(c, step.box.x, step.box.y, step.box.width, step.box.height, rgb(step.colour),
                       [&](double x, double y) {
                           return inside_polygon(step.points, step.box.x + x, step.box.y + y);
                       });
            break;
        case DrawStep::Kind::text: {
            const Font& font = fonts.at(std::size_t(step.font));
            c.clip_left = step.box.x;
            c.clip_top = step.box.y;
            c.clip_right = step.box.x + step.box.width;
            c.clip_bottom = step.box.y + step.box.height;
            const int baseline = step.box.y + (step.box.height - font.line_height) / 2 + font.ascent;
            draw_text(c, font, step.box.x, baseline, step.text, rgb(step.colour), step.advance);
            c.clip_left = c.clip_top = 0;
            c.clip_right = c.clip_bottom = 1 << 30;
            break;
        }
    }
}

}  // namespace

std::optional<Canvas> render_preview(const kit::ThemeFile& theme, const PreviewFonts& fonts) {
    const Drawing d = theme_picture_drawing(ThemeEntries{theme.entries, false});
    std::vector<Font> opened;
    for (const DrawFont& f : d.fonts) {
        std::optional<Font> font =
            open_font(f.fixed_pitch ? fonts.monospace : fonts.proportional, f.pixel_height);
        if (!font) return std::nullopt;
        opened.push_back(std::move(*font));
    }
    Canvas c = make_canvas(d.width, d.height, rgb(d.background));
    for (const DrawStep& step : d.steps) draw_step(c, opened, step);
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
    std::vector<std::uint8_t> png =
        encode_png(Picture{canvas->width, canvas->height, false, std::move(canvas->pixels)}, {});
    if (png.empty()) return {{}, "cannot encode the PNG"};
    return {std::move(png), {}};
}

}  // namespace huebox::preview
