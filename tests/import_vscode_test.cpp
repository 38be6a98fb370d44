// VS Code's own colour themes, as fetched from the npm registry by import/fetch_vscode_themes.sh
// (the folder comes in HUEBOX_VSCODE_THEMES): each imports, and its background, text, comment,
// string, keyword and number colours are those the theme gives. The expected colours were read
// from the fetched files by hand, following includes and VS Code's scope rules (keyword is
// "keyword.control", number "constant.numeric"; hc_light.json has no editor colours, so they
// are VS Code's defaults for its manifest's "hc-light").
#include <gtest/gtest.h>

#include <cstdlib>

#include "import/import.h"

namespace huebox {
namespace {

struct VsCodeTheme {
    const char* file;  // under the fetched folder
    const char* name;
    unsigned background, text, comment, string, keyword, number;
};

// clang-format off
constexpr VsCodeTheme themes[] = {
    {"theme-defaults/resources/dark_plus.json",    "Dark+",                 0x1E1E1E, 0xD4D4D4, 0x6A9955, 0xCE9178, 0xC586C0, 0xB5CEA8},
    {"theme-defaults/resources/light_plus.json",   "Light+",                0xFFFFFF, 0x000000, 0x008000, 0xA31515, 0xAF00DB, 0x098658},
    {"theme-defaults/resources/dark_modern.json",  "Dark Modern",           0x1F1F1F, 0xCCCCCC, 0x6A9955, 0xCE9178, 0xC586C0, 0xB5CEA8},
    {"theme-defaults/resources/light_modern.json", "Light Modern",          0xFFFFFF, 0x3B3B3B, 0x008000, 0xA31515, 0xAF00DB, 0x098658},
    {"theme-defaults/resources/dark_vs.json",      "Dark (Visual Studio)",  0x1E1E1E, 0xD4D4D4, 0x6A9955, 0xCE9178, 0x569CD6, 0xB5CEA8},
    {"theme-defaults/resources/light_vs.json",     "Light (Visual Studio)", 0xFFFFFF, 0x000000, 0x008000, 0xA31515, 0x0000FF, 0x098658},
    {"theme-defaults/resources/hc_black.json",     "Dark High Contrast",    0x000000, 0xFFFFFF, 0x7CA668, 0xCE9178, 0xC586C0, 0xB5CEA8},
    {"theme-defaults/resources/hc_light.json",     "Light High Contrast",   0xFFFFFF, 0x292929, 0x515151, 0x0F4A85, 0xB5200D, 0x096D48},
    {"theme-defaults/resources/2026-dark.json",    "2026 Dark",             0x121314, 0xBBBEBF, 0x8B949E, 0xA5D6FF, 0xC586C0, 0xB5CEA8},
    {"theme-defaults/resources/2026-light.json",   "2026 Light",            0xFFFFFF, 0x202020, 0x6E7781, 0x0A3069, 0xAF00DB, 0x098658},
    {"theme-monokai/resources/monokai-color-theme.json", "Monokai", 0x272822, 0xF8F8F2, 0x88846F, 0xE6DB74, 0xF92672, 0xAE81FF},
    {"theme-solarized-dark/resources/solarized-dark-color-theme.json",   "Solarized (dark)",  0x002B36, 0x839496, 0x586E75, 0x2AA198, 0x859900, 0xD33682},
    {"theme-solarized-light/resources/solarized-light-color-theme.json", "Solarized (light)", 0xFDF6E3, 0x657B83, 0x93A1A1, 0x2AA198, 0x859900, 0xD33682},
    {"theme-abyss/resources/abyss-color-theme.json",             "Abyss",       0x000C18, 0x6688CC, 0x384887, 0x22AA44, 0x225588, 0xF280D0},
    {"theme-quietlight/resources/quietlight-color-theme.json",   "Quiet Light", 0xF5F5F5, 0x333333, 0xAAAAAA, 0x448C27, 0x4B69C6, 0x9C5D27},
    {"theme-kimbie-dark/resources/kimbie-dark-color-theme.json", "Kimbie Dark", 0x221A0F, 0xD3AF86, 0xA57A4C, 0x889B4A, 0x98676A, 0xF79A32},
    {"theme-red/resources/Red-color-theme.json",                 "Red",         0x390000, 0xF8F8F8, 0xE7C0C0, 0xCD8D8D, 0xF12727, 0x994646},
    {"theme-tomorrow-night-blue/resources/tomorrow-night-blue-color-theme.json",
     "Tomorrow Night Blue", 0x002451, 0xFFFFFF, 0x7285B7, 0xD1F1A9, 0xEBBBFF, 0xFFC58F},
};
// clang-format on

// 0xRRGGBB as the catalogue writes it: 0xBBGGRR in decimal.
std::string catalogue_colour(unsigned rrggbb) {
    unsigned bgr = (rrggbb & 0xFF) << 16 | (rrggbb & 0xFF00) | rrggbb >> 16;
    return std::to_string(bgr);
}

TEST(ImportVsCodeThemes, EachImportsWithTheSourcesColours) {
    const char* folder = std::getenv("HUEBOX_VSCODE_THEMES");
    ASSERT_NE(folder, nullptr) << "HUEBOX_VSCODE_THEMES names no folder";
    ThemeEntries look;
    for (const CatalogueRow& row : theme_key_catalogue()) {
        look.entries.push_back(
            {std::string(row.group), std::string(row.key), std::string(row.default_value)});
    }
    Platform os = system_platform();
    for (const VsCodeTheme& t : themes) {
        SCOPED_TRACE(t.file);
        ImportResult result = import_theme_file(os, std::string(folder) + "/" + t.file, look);
        ASSERT_TRUE(result.theme) << result.error;
        EXPECT_EQ(result.theme->name, t.name);
        std::map<std::string, std::string> values;
        for (const ThemeEntry& e : result.theme->entries.entries) values[e.key] = e.value;
        EXPECT_EQ(values["BackgroundColor"], catalogue_colour(t.background));
        EXPECT_EQ(values["NormalTextColor"], catalogue_colour(t.text));
        EXPECT_EQ(values["CommentColor"], catalogue_colour(t.comment));
        EXPECT_EQ(values["StringColor"], catalogue_colour(t.string));
        EXPECT_EQ(values["BasicKeywordColor"], catalogue_colour(t.keyword));
        EXPECT_EQ(values["NumberColor"], catalogue_colour(t.number));
    }
}

}  // namespace
}  // namespace huebox
