// The preview tool: it shows every colour a theme has a place for and the panel's tabs whole, and
// it says what is wrong when it cannot draw.
#include <gtest/gtest.h>

#include <set>

#include "glyphs.h"
#include "preview.h"
#include "themes/theme_picture.h"
#include "support/test_files.h"

namespace huebox::preview {
namespace {

const PreviewFonts fonts{HUEBOX_PREVIEW_MONOSPACE, HUEBOX_PREVIEW_PROPORTIONAL};

std::uint32_t packed(Rgb c) { return std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b; }

// Every colour key of the catalogue with a colour of its own, far from the others.
kit::ThemeFile theme_of_distinct_colours() {
    kit::ThemeFile theme;
    int n = 0;
    for (const CatalogueRow& row : theme_key_catalogue()) {
        std::string value(row.default_value);
        if (row.key.ends_with("Color")) {
            ++n;
            value = kit::colour_setting(Rgb{static_cast<std::uint8_t>(n * 53 % 256),
                                            static_cast<std::uint8_t>(n * 97 % 256),
                                            static_cast<std::uint8_t>(n * 151 % 256)});
        }
        theme.entries.push_back({std::string(row.group), std::string(row.key), value});
    }
    return theme;
}

TEST(Preview, ShowsEveryColourOfTheTheme) {
    const kit::ThemeFile theme = theme_of_distinct_colours();
    std::optional<Canvas> canvas = render_preview(theme, fonts);
    ASSERT_TRUE(canvas) << "fonts missing? " << fonts.monospace;
    EXPECT_EQ(canvas->width, theme_picture_width);
    EXPECT_EQ(canvas->height, theme_picture_height);
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i < canvas->pixels.size(); i += 3)
        seen.insert(std::uint32_t{canvas->pixels[i]} << 16 |
                    std::uint32_t{canvas->pixels[i + 1]} << 8 | canvas->pixels[i + 2]);
    for (const ThemeEntry& e : theme.entries) {
        // Only a disabled editor shows its colour, and the preview shows an editor at work.
        if (!e.key.ends_with("Color") || e.key == "DisabledBackColor") continue;
        EXPECT_TRUE(seen.contains(packed(*kit::parse_colour_setting(e.value)))) << e.key;
    }
}

// The panel's tab labels in a wide proportional font (DejaVu Sans, as wide as the one Wine draws
// the system font with), at the catalogue's panel size: each stays inside its box, where the
// box clips it.
TEST(Preview, PanelTabsShowTheirLabelsWhole) {
    const kit::ThemeFile theme = theme_of_distinct_colours();
    const Drawing d = theme_picture_drawing(ThemeEntries{theme.entries, false});
    const Sample& sample = code_sample();
    int tabs = 0;
    for (const DrawStep& step : d.steps) {
        if (step.kind != DrawStep::Kind::text ||
            (step.text != sample.open_tab && step.text != sample.other_tab))
            continue;
        ++tabs;
        std::optional<Font> font = open_font(fonts.proportional, d.fonts[step.font].pixel_height);
        ASSERT_TRUE(font) << fonts.proportional;
        Canvas scratch = make_canvas(theme_picture_width, 100, Rgb{0, 0, 0});
        const int width = draw_text(scratch, *font, 0, 50, step.text, Rgb{255, 255, 255});
        EXPECT_LE(width, step.box.width) << step.text;
    }
    EXPECT_EQ(tabs, 2);
}

TEST(Preview, SaysWhatIsMissing) {
    const PreviewFonts no_font{"/nonexistent/Mono.ttf", fonts.proportional};
    PreviewFile p = preview_of_theme_file(HUEBOX_THEMES_DIR "/Daylight.prefs", no_font);
    EXPECT_TRUE(p.png.empty());
    EXPECT_NE(p.error.find("/nonexistent/Mono.ttf"), std::string::npos) << p.error;
    p = preview_of_theme_file("/nonexistent/theme.prefs", fonts);
    EXPECT_TRUE(p.png.empty());
    EXPECT_NE(p.error.find("/nonexistent/theme.prefs"), std::string::npos) << p.error;
}

}  // namespace
}  // namespace huebox::preview
