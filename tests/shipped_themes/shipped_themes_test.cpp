// Every theme in Themes/: complete, in the exact layout of the product's save, read back by the
// store without a rewrite, with a preview that is up to date. Huebox's own designs are also
// generated from their design and legible; VS Code's converted themes ship as the import makes
// them (vscode_themes_test checks that), legible or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>

#include "colour.h"
#include "contrast.h"
#include "glyphs.h"
#include "palettes.h"
#include "preview.h"
#include "themes/theme_picture.h"
#include "support/test_files.h"
#include "theme_store.h"
#include "ui/ui.h"
#include "vscode_themes.h"

namespace huebox::kit {
namespace {

struct OwnTheme {
    const char* name;
    double text_contrast;   // normal text on the background, at least
    double token_contrast;  // every other text colour on the background, at least
    const char* home_page;  // of the palette; none for Huebox's own designs
};

// Every token reaches 3:1 at least (WCAG's bound for what must be told apart), and more where
// the design promises it.
const OwnTheme own_themes[] = {
    {"Daylight", 4.5, 4.5, ""},
    {"Midnight", 4.5, 4.5, ""},
    {"SolarizedLight", 4.5, 3.0, "https://ethanschoonover.com/solarized/"},
    {"SolarizedDark", 4.5, 3.0, "https://ethanschoonover.com/solarized/"},
    {"Nord", 4.5, 3.0, "https://www.nordtheme.com/"},
    {"GruvboxDark", 4.5, 3.0, "https://github.com/morhetz/gruvbox"},
    {"HighContrastLight", 7.0, 7.0, ""},
    {"HighContrastDark", 7.0, 7.0, ""},
    {"ColorBlindSafe", 4.5, 4.5, "https://jfly.uni-koeln.de/color/"},
};

// The window shows "Autor" in a 130-pixel field; its font, DEFAULT_GUI_FONT, averages about 6
// pixels a character, and the field's edges and margins take about 8: 20 characters show whole.
constexpr std::size_t author_field_characters = 20;

// Any theme in the folder, Huebox's own or converted.
struct Shipped {
    std::string name;
    std::string home_page;
};

std::vector<Shipped> every_shipped_theme() {
    std::vector<Shipped> themes;
    for (const OwnTheme& t : own_themes) themes.push_back({t.name, t.home_page});
    for (const VsCodeSource& s : vscode_sources())
        themes.push_back({std::string(s.name), std::string(vscode_home)});
    return themes;
}

void PrintTo(const OwnTheme& s, std::ostream* os) { *os << s.name; }
void PrintTo(const Shipped& s, std::ostream* os) { *os << s.name; }

// A test name of the theme's: "Dark+" and "Solarized (dark)" hold what a name may not.
std::string test_name(std::string name) {
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

const std::string themes_folder = HUEBOX_THEMES_DIR;

std::string theme_path(const std::string& name) { return themes_folder + "/" + name + ".prefs"; }

std::map<std::string, std::string> values_of(const ThemeFile& theme) {
    std::map<std::string, std::string> values;
    for (const ThemeEntry& e : theme.entries) values[e.key] = e.value;
    return values;
}

Rgb colour(const std::map<std::string, std::string>& values, const std::string& key) {
    std::optional<Rgb> c = parse_colour_setting(values.at(key));
    EXPECT_TRUE(c) << key << " = " << values.at(key);
    return c.value_or(Rgb{});
}

TEST(ShippedThemes, TheFolderHoldsTheDesignsAndTheConvertedThemesAndNothingElse) {
    std::set<std::string> files, designs, own, listed;
    for (const auto& entry : std::filesystem::directory_iterator(themes_folder))
        if (entry.path().extension() == ".prefs") files.insert(entry.path().stem().string());
    for (const ThemeDesign& d : shipped_designs()) designs.insert(std::string(d.name));
    for (const OwnTheme& t : own_themes) own.insert(t.name);
    for (const Shipped& s : every_shipped_theme()) listed.insert(s.name);
    EXPECT_EQ(files, listed);
    EXPECT_EQ(designs, own);
    // A converted theme whose name matched an own one would replace it.
    EXPECT_EQ(listed.size(), std::size(own_themes) + vscode_sources().size());
}

class ShippedTheme : public test::TempFolder, public ::testing::WithParamInterface<Shipped> {};

TEST_P(ShippedTheme, HoldsEveryCatalogueKeyInOrderWithItsCredits) {
    std::optional<ThemeFile> theme = load_theme(theme_path(GetParam().name));
    ASSERT_TRUE(theme);
    EXPECT_FALSE(theme->author.empty());
    EXPECT_LE(theme->author.size(), author_field_characters) << theme->author;
    EXPECT_FALSE(theme->created.empty());
    EXPECT_EQ(theme->web_site, GetParam().home_page);
    const auto rows = theme_key_catalogue();
    ASSERT_EQ(theme->entries.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ThemeEntry& e = theme->entries[i];
        EXPECT_EQ(e.group, rows[i].group);
        EXPECT_EQ(e.key, rows[i].key);
        EXPECT_TRUE(is_look_entry(e.group, e.key)) << e.key;  // a switch writes it
        if (e.key.ends_with("Color")) {
            EXPECT_TRUE(parse_colour_setting(e.value)) << e.key;
        }
    }
}

TEST_P(ShippedTheme, HasTheLayoutOfTheProductsSave) {
    std::optional<ThemeFile> theme = load_theme(theme_path(GetParam().name));
    ASSERT_TRUE(theme);
    ASSERT_TRUE(save_through_product(*theme, path("saved.prefs"), path("ide.prefs")));
    std::ifstream in(theme_path(GetParam().name), std::ios::binary);
    std::string shipped_bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(shipped_bytes, read("saved.prefs"));
}

TEST_P(ShippedTheme, StoreReadsItWithoutRewriting) {
    const std::string original = path("theme.prefs");
    std::filesystem::copy_file(theme_path(GetParam().name), original);
    const std::string before = read("theme.prefs");
    const auto modified = std::filesystem::last_write_time(original);
    EXPECT_EQ(read_every_key(original), 49);  // 3 of the author data and the 46 settings
    EXPECT_EQ(read("theme.prefs"), before);
    EXPECT_EQ(std::filesystem::last_write_time(original), modified);
}

TEST_P(ShippedTheme, PreviewIsUpToDate) {
    const preview::PreviewFonts fonts{HUEBOX_PREVIEW_MONOSPACE, HUEBOX_PREVIEW_PROPORTIONAL};
    preview::PreviewFile drawn = preview::preview_of_theme_file(theme_path(GetParam().name), fonts);
    ASSERT_TRUE(drawn.error.empty()) << drawn.error;
    std::ifstream in(themes_folder + "/" + GetParam().name + ".png", std::ios::binary);
    const std::vector<std::uint8_t> shipped_png{std::istreambuf_iterator<char>(in), {}};
    EXPECT_TRUE(shipped_png == drawn.png)
        << "Themes/" << GetParam().name << ".png is stale: run scripts/render-previews.sh";
    std::optional<Picture> picture = decode_png(shipped_png);
    ASSERT_TRUE(picture) << "the window cannot decode it";
    EXPECT_EQ(picture->width, theme_picture_width);
    EXPECT_EQ(picture->height, theme_picture_height);
}

// A line the picture shows is whole: its box lies inside the picture, and the font's cell, which
// the preview centres in the box and clips to it, fits the box's height.
TEST_P(ShippedTheme, PreviewShowsOnlyWholeLines) {
    std::optional<ThemeFile> theme = load_theme(theme_path(GetParam().name));
    ASSERT_TRUE(theme);
    const Drawing d = theme_picture_drawing(ThemeEntries{theme->entries, false});
    std::vector<preview::Font> fonts;
    for (const DrawFont& f : d.fonts) {
        std::optional<preview::Font> font = preview::open_font(
            f.fixed_pitch ? HUEBOX_PREVIEW_MONOSPACE : HUEBOX_PREVIEW_PROPORTIONAL, f.pixel_height);
        ASSERT_TRUE(font);
        fonts.push_back(std::move(*font));
    }
    std::size_t lines = 0;
    for (const DrawStep& step : d.steps) {
        if (step.kind != DrawStep::Kind::text) continue;
        ++lines;
        SCOPED_TRACE(step.text);
        EXPECT_GE(step.box.y, 0);
        EXPECT_LE(step.box.y + step.box.height, d.height);
        EXPECT_GE(step.box.x, 0);
        EXPECT_LE(step.box.x + step.box.width, d.width);
        EXPECT_LE(fonts.at(std::size_t(step.font)).line_height, step.box.height);
    }
    EXPECT_GT(lines, 0u);
}

TEST_P(ShippedTheme, PreviewIsNeverReplacedByHuebox) {
    std::optional<ThemeFile> theme = load_theme(theme_path(GetParam().name));
    ASSERT_TRUE(theme);
    const std::string copy = path("preview.png");
    std::filesystem::copy_file(themes_folder + "/" + GetParam().name + ".png", copy);
    const std::string before = read("preview.png");
    EXPECT_EQ(write_theme_picture(system_platform(), copy, ThemeEntries{theme->entries, false}),
              PictureOutcome::kept_user_picture);
    EXPECT_EQ(read("preview.png"), before);
}

INSTANTIATE_TEST_SUITE_P(Themes, ShippedTheme, ::testing::ValuesIn(every_shipped_theme()),
                         [](const auto& info) { return test_name(info.param.name); });

class OwnShippedTheme : public test::TempFolder, public ::testing::WithParamInterface<OwnTheme> {};

TEST_P(OwnShippedTheme, IsWhatItsDesignGenerates) {
    auto design =
        std::ranges::find(shipped_designs(), std::string_view(GetParam().name), &ThemeDesign::name);
    ASSERT_NE(design, shipped_designs().end());
    const ThemeFile generated{std::string(design->author), std::string(design->created),
                              std::string(design->web_site), theme_entries(design->palette)};
    ASSERT_TRUE(save_through_product(generated, path("generated.prefs"), path("ide.prefs")));
    std::ifstream in(theme_path(GetParam().name), std::ios::binary);
    std::string shipped_bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(shipped_bytes, read("generated.prefs"))
        << "Themes/ is stale: run scripts/render-previews.sh";
}

TEST_P(OwnShippedTheme, TextIsLegibleOnEverySurface) {
    std::optional<ThemeFile> theme = load_theme(theme_path(GetParam().name));
    ASSERT_TRUE(theme);
    auto values = values_of(*theme);
    const Rgb text = colour(values, "NormalTextColor"), back = colour(values, "BackgroundColor");
    const Rgb current_line = colour(values, "CurrentLineColor");
    EXPECT_GE(contrast_ratio(text, back), GetParam().text_contrast);
    for (std::string_view key : token_keys()) {
        const std::string token(key);
        EXPECT_GE(contrast_ratio(colour(values, token), back), GetParam().token_contrast) << token;
        EXPECT_GE(contrast_ratio(colour(values, token), current_line), 3.0) << token;
    }
    // What else the editor may put under normal text.
    for (const char* surface :
         {"ProcedureBackColor", "CurrentLineColor", "Debugger_LineColor", "Debugger_ErrorColor",
          "Debugger_BreakPointColor", "Debugger_WarningColor"})
        EXPECT_GE(contrast_ratio(text, colour(values, surface)), 4.5) << surface;
    EXPECT_GE(
        contrast_ratio(colour(values, "SelectionFrontColor"), colour(values, "SelectionColor")),
        4.5);
    EXPECT_GE(contrast_ratio(colour(values, "FrontColor"), colour(values, "BackColor")), 4.5);
}

INSTANTIATE_TEST_SUITE_P(Themes, OwnShippedTheme, ::testing::ValuesIn(own_themes),
                         [](const auto& info) { return std::string(info.param.name); });

// Each two distinct colours among the keys' differ by CIEDE2000 10 or more once simulated for
// a deuteranope; a colour that several keys share counts once.
void expect_apart_for_deuteranopes(const std::map<std::string, std::string>& values,
                                   const std::vector<std::string>& keys, std::size_t at_least) {
    std::map<std::string, std::string> by_value;  // distinct colour text -> a key that has it
    for (const std::string& key : keys) by_value.emplace(values.at(key), key);
    ASSERT_GE(by_value.size(), at_least);
    for (auto x = by_value.begin(); x != by_value.end(); ++x)
        for (auto y = std::next(x); y != by_value.end(); ++y)
            EXPECT_GE(ciede2000(deuteranope_lab(colour(values, x->second)),
                                deuteranope_lab(colour(values, y->second))),
                      10.0)
                << x->second << " and " << y->second;
}

TEST(ColorBlindSafe, ColoursStayApartForDeuteranopes) {
    std::optional<ThemeFile> theme = load_theme(theme_path("ColorBlindSafe"));
    ASSERT_TRUE(theme);
    const auto values = values_of(*theme);
    std::vector<std::string> text = {"BackgroundColor", "NormalTextColor"};
    text.insert(text.end(), token_keys().begin(), token_keys().end());
    expect_apart_for_deuteranopes(values, text, 9);
    // The margin's marks, which also differ in shape.
    expect_apart_for_deuteranopes(
        values,
        {"MarkerColor", "Debugger_LineSymbolColor", "Debugger_ErrorSymbolColor",
         "Debugger_BreakpoinSymbolColor", "Debugger_WarningSymbolColor"},
        5);
}

}  // namespace
}  // namespace huebox::kit
