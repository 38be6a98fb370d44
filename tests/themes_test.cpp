// The catalogue, capture and its default detection, and theme files.
#include <gtest/gtest.h>

#include "support/fake_platform.h"
#include "support/sample_texts.h"
#include "themes/themes.h"

namespace huebox {
namespace {

// An IDE settings file holding every catalogue key at its default, in the IDE's own layout.
std::string default_ide_prefs() {
    std::string text = "; IDE settings\r\n";
    std::string_view group;
    for (const CatalogueRow& row : theme_key_catalogue()) {
        if (row.group != group) {
            if (row.group == "Editor")
                text += "SomethingElse = 1\r\n[Other]\r\nCurrentTheme = x\r\n";
            text += "[" + std::string(row.group) + "]\r\n";
            group = row.group;
        }
        text += std::string(row.key) + " = " + std::string(row.default_value) + "\r\n";
    }
    return text;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// A theme sets the catalogue's keys and colours of the two look groups, as the IDE names them
// in any letter case; a saved theme holds only catalogue keys, so every row must pass.
TEST(Catalogue, ThemesSetOnlyTheLook) {
    for (const CatalogueRow& row : theme_key_catalogue()) {
        EXPECT_TRUE(is_look_entry(row.group, row.key)) << row.key;
    }
    struct Case {
        const char* group;
        const char* key;
        bool look;
    };
    const Case cases[] = {
        {"editor", "BACKGROUNDCOLOR", true},
        {"GLOBAL", "currenttheme", true},
        {"Editor", "NewMarginColor", true},
        {"toolspanel", "GridCOLOR", true},
        {"Editor", "Color", true},
        {"Global", "SomeToolPath", false},
        {"Global", "ToolbarColor", false},
        {"Editor", "ColorScheme", false},
        {"Editor", "FontSize", false},
        {"Editor", "Colour", false},
        {"Editor ", "NewColor", false},
        {"Extra", "BackgroundColor", false},
        {"", "BackgroundColor", false},
        {"Shortcuts", "CurrentTheme", false},
        {"ToolsPanel", "EditorFontName", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_look_entry(c.group, c.key), c.look) << c.group << "/" << c.key;
    }
}

TEST(Catalogue, FortySixRowsInThreeGroups) {
    std::span<const CatalogueRow> rows = theme_key_catalogue();
    ASSERT_EQ(rows.size(), 46u);
    std::map<std::string_view, int> per_group;
    for (const CatalogueRow& r : rows) ++per_group[r.group];
    EXPECT_EQ(per_group,
              (std::map<std::string_view, int>{{"Global", 1}, {"Editor", 38}, {"ToolsPanel", 7}}));
    EXPECT_EQ(rows[0].key, "CurrentTheme");
    EXPECT_EQ(rows[0].default_value, "SilkTheme.zip");
    EXPECT_EQ(rows[27].key, "Debugger_BreakpoinSymbolColor");
    EXPECT_EQ(rows[38].key, "EditorFontStyle");
    EXPECT_EQ(rows[38].default_value, "");
    EXPECT_EQ(rows[45].key, "NoIndependantColors");
    EXPECT_EQ(rows[45].default_value, "1");
}

// A look of the IDE against a theme file's entries: the 46 catalogue values alone decide.
TEST(LookComparison, CatalogueValuesDecideWhateverElseTheThemeHolds) {
    ThemeEntries look;
    int n = 0;
    for (const CatalogueRow& r : theme_key_catalogue())
        look.entries.push_back({std::string(r.group), std::string(r.key),
                                r.key == "EditorFontStyle" ? "" : std::to_string(++n)});
    auto with = [&](const std::string& key, const std::string& value) {
        ThemeEntries t = look;
        for (ThemeEntry& e : t.entries)
            if (e.key == key) e.value = value;
        return t;
    };
    auto without = [&](const std::string& key) {
        ThemeEntries t = look;
        std::erase_if(t.entries, [&](const ThemeEntry& e) { return e.key == key; });
        return t;
    };
    ThemeEntries renamed = look;  // names in other letter case, and keys beyond the catalogue
    for (ThemeEntry& e : renamed.entries) {
        if (e.group == "Editor") e.group = "EDITOR";
        for (char& c : e.key) c = ascii_lower(c);
    }
    renamed.entries.push_back({"Editor", "NewerColor", "7"});
    renamed.entries.push_back({"Extra", "k", "v"});
    ThemeEntries twice_last_differs = look, twice_last_same = with("CommentColor", "x");
    twice_last_differs.entries.push_back({"Editor", "CommentColor", "x"});
    twice_last_same.entries.push_back({"editor", "commentcolor", look.entries[4].value});
    ThemeEntries font = with("EditorFontName", test::cafe), font_utf8 = font;
    font_utf8.utf8 = true;
    font_utf8.entries[36].value = test::cafe_utf8;
    ThemeEntries cjk_utf8 = with("EditorFontName", test::cjk_font);
    cjk_utf8.utf8 = true;

    struct Case {
        const char* what;
        ThemeEntries theme, look;
        bool holds;
    };
    const Case cases[] = {
        {"the same values", look, look, true},
        {"other letter case of names, more keys", renamed, look, true},
        {"one value differs", with("LabelColor", "0"), look, false},
        {"numbers are texts: 01 is not 1", with("ASMKeywordColor", "01"), look, false},
        {"a missing key is empty", without("EditorFontStyle"), look, true},
        {"a missing key is not its value", without("IndentColor"), look, false},
        {"of a key held twice the last counts", twice_last_differs, look, false},
        {"of a key held twice the last counts, also when it is right", twice_last_same, look,
         true},
        {"UTF-8 theme, single-byte look of the same text", font_utf8, font, true},
        {"single-byte theme, UTF-8 look of the same text", font, font_utf8, true},
        {"UTF-8 text that single-byte text cannot hold", cjk_utf8, with("EditorFontName", "????"),
         false},
    };
    for (const Case& c : cases) EXPECT_EQ(holds_look(c.theme, c.look), c.holds) << c.what;
}

class Themes : public test::TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        std::filesystem::create_directories(dir / "app" / "Themes");
        sys.exe = path("app") + "\\Huebox.exe";
        app.ide_prefs_path = path("PureBasic.prefs");
    }
    void TearDown() override {
        close(store, sys.os);
        TempFolder::TearDown();
    }
    std::string theme_path(const std::string& name) { return path("app/Themes/" + name); }

    test::FakeSystem sys;
    PreferenceStore store;
    AppState app;
};

TEST_F(Themes, CaptureDetectsTheBuiltInLook) {
    struct Case {
        const char* what;
        std::string file;
        bool is_default;
    };
    const std::string d = default_ide_prefs();
    const Case cases[] = {
        {"all defaults", d, true},
        {"optional empty keys missing",
         replaced(replaced(replaced(d, "EditorFontStyle = \r\n", ""), "Font = \r\n", ""),
                  "FontStyle = \r\n", ""),
         true},
        {"whole ToolsPanel group missing", d.substr(0, d.find("[ToolsPanel]")), false},
        {"lower-case header and key",
         replaced(replaced(d, "[Editor]", "[editor]"), "BackgroundColor", "backgroundcolor"), true},
        {"blanks around a value", replaced(d, "LabelColor = 0", "LabelColor =   0  "), true},
        {"00 is not 0", replaced(d, "LabelColor = 0", "LabelColor = 00"), false},
        {"one colour changed", replaced(d, "CursorColor = 0", "CursorColor = 255"), false},
        {"letter case of a value counts", replaced(d, "SilkTheme.zip", "silktheme.zip"), false},
        {"UTF-8 file of defaults", "\xEF\xBB\xBF" + d, true},
    };
    for (const Case& c : cases) {
        write("PureBasic.prefs", c.file);
        app.used_theme = "Before";
        std::optional<ThemeEntries> snapshot = capture_theme(app, store, sys.os);
        ASSERT_TRUE(snapshot) << c.what;
        EXPECT_EQ(snapshot->entries.size(), 46u);
        EXPECT_EQ(app.used_theme, c.is_default ? "Default" : "Before") << c.what;
        EXPECT_EQ(read("PureBasic.prefs"), c.file) << c.what;  // a capture only reads
    }
}

TEST_F(Themes, CaptureTakesWhatTheFileSaysNotTheDefaults) {
    write("PureBasic.prefs", "[Editor]\r\nBackgroundColor = 42\r\n");
    std::optional<ThemeEntries> snapshot = capture_theme(app, store, sys.os);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->entries[2].key, "BackgroundColor");
    EXPECT_EQ(snapshot->entries[2].value, "42");
    EXPECT_EQ(snapshot->entries[0].value, "");  // CurrentTheme missing: empty, not "SilkTheme.zip"
    EXPECT_EQ(snapshot->entries[45].group, "ToolsPanel");
}

TEST_F(Themes, CaptureWithoutSettingsFile) {
    app.used_theme = "Kept";
    EXPECT_FALSE(capture_theme(app, store, sys.os));
    app.ide_prefs_path.clear();
    EXPECT_FALSE(capture_theme(app, store, sys.os));
    EXPECT_EQ(app.used_theme, "Kept");
    EXPECT_FALSE(exists("PureBasic.prefs"));
}

TEST_F(Themes, SavedThemeHasFiftyThreeLinesInOrder) {
    write("PureBasic.prefs",
          replaced(default_ide_prefs(), "BackgroundColor = 14680063", "BackgroundColor = 1"));
    save_theme(app, store, sys.os, theme_path("Ocean.prefs"), "Me", "01.02.2026", "http://x");
    std::string saved = read("app/Themes/Ocean.prefs");
    std::string expected =
        "[_Theme_Info_]\r\nAutor = Me\r\nCreated = 01.02.2026\r\n"
        "AutorWebSite = http://x\r\n";
    std::string_view group;
    for (const CatalogueRow& row : theme_key_catalogue()) {
        if (row.group != group) expected += "[" + std::string(group = row.group) + "]\r\n";
        std::string value = row.key == "BackgroundColor" ? "1" : std::string(row.default_value);
        expected += std::string(row.key) + " = " + value + "\r\n";
    }
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 53);
    EXPECT_TRUE(sys.asked.empty());
}

using test::cafe;
using test::cafe_utf8;
using test::cjk_font;
using test::mark;

// The 53 lines of a theme saved from the defaults with these two fonts, after `start`.
std::string saved_theme(const std::string& start, const std::string& author,
                        const std::string& font, const std::string& tools_font) {
    std::string text =
        start + "[_Theme_Info_]\r\nAutor = " + author + "\r\nCreated = 2011\r\nAutorWebSite = \r\n";
    std::string_view group;
    for (const CatalogueRow& row : theme_key_catalogue()) {
        if (row.group != group) text += "[" + std::string(group = row.group) + "]\r\n";
        std::string value = row.key == "EditorFontName" ? font
                            : row.key == "Font"         ? tools_font
                                                        : std::string(row.default_value);
        text += std::string(row.key) + " = " + value + "\r\n";
    }
    return text;
}

// A capture keeps every character of the settings file: text that single-byte text cannot hold
// makes a UTF-8 theme file in the same layout; everything else is saved single-byte as ever.
TEST_F(Themes, SavedThemeKeepsEveryCharacterOfTheSettings) {
    struct Case {
        const char* what;
        std::string settings_start, font, tools_font;  // in the settings file
        std::string saved;
    };
    const Case cases[] = {
        {"UTF-8 settings with a font single-byte cannot hold", mark, cjk_font, cafe_utf8,
         saved_theme(mark + "\r\n", "J\xC3\xBCrgen", cjk_font, cafe_utf8)},
        {"UTF-8 settings with a byte that is no UTF-8", mark, cafe, "",
         saved_theme(mark + "\r\n", "J\xC3\xBCrgen", cafe, "")},
        {"UTF-8 settings whose texts all fit single-byte", mark, "Courier New", cafe_utf8,
         saved_theme("", "J\xFCrgen", "Courier New", cafe)},
        {"single-byte settings", "", cafe, cjk_font, saved_theme("", "J\xFCrgen", cafe, cjk_font)},
    };
    for (const Case& c : cases) {
        write("PureBasic.prefs",
              c.settings_start +
                  replaced(replaced(default_ide_prefs(), "EditorFontName = Courier\r\n",
                                    "EditorFontName = " + c.font + "\r\n"),
                           "\r\nFont = \r\n", "\r\nFont = " + c.tools_font + "\r\n"));
        save_theme(app, store, sys.os, theme_path("Mine.prefs"), "J\xFCrgen", "2011", "");
        EXPECT_EQ(read("app/Themes/Mine.prefs"), c.saved) << c.what;
    }
}

TEST_F(Themes, FixedPathReplacesWithoutAsking) {
    write("PureBasic.prefs", "[Editor]\r\n");
    write("app/Themes/MyOwnTheme.prefs", "[Extra]\r\nk = 1\r\n");
    save_theme(app, store, sys.os, theme_path("MyOwnTheme.prefs"), "", "", "");
    std::string saved = read("app/Themes/MyOwnTheme.prefs");
    EXPECT_EQ(saved.substr(0, 48), "[_Theme_Info_]\r\nAutor = \r\nCreated = \r\nAutorWebSi");
    EXPECT_EQ(saved.find("[Extra]"), std::string::npos);
    EXPECT_NE(saved.find("EditorFontName = \r\n"), std::string::npos);  // missing: written empty
    EXPECT_TRUE(sys.asked.empty());
}

TEST_F(Themes, SaveWritesNothingWithoutSettingsOrThemesFolder) {
    save_theme(app, store, sys.os, "", "a", "b", "c");
    EXPECT_TRUE(sys.asked.empty());  // no capture, not even the requester

    write("PureBasic.prefs", "[Editor]\r\n");
    std::filesystem::remove_all(dir / "app" / "Themes");
    save_theme(app, store, sys.os, theme_path("MyOwnTheme.prefs"), "", "", "");
    EXPECT_FALSE(exists("app/Themes"));
}

TEST_F(Themes, RequesterExtensionsAndOverwriteQuestion) {
    write("PureBasic.prefs", "[Editor]\r\n");
    write("app/Themes/Old.prefs", "old");
    std::filesystem::create_directories(dir / "app" / "Themes" / "Dir.prefs");

    // No, then cancel: the existing file stays as it was.
    sys.save_answers = {theme_path("Old"), ""};
    sys.yes_no_answers = {false};
    save_theme(app, store, sys.os, "", "", "", "");
    EXPECT_EQ(read("app/Themes/Old.prefs"), "old");
    EXPECT_EQ(sys.asked,
              (std::vector<std::string>{"Select Themename", "Overwrite?", "Select Themename"}));

    // No, then Yes on the next choice.
    sys.asked.clear();
    sys.save_answers = {theme_path("Old.prefs"), theme_path("Old.PREFS")};
    sys.yes_no_answers = {false, true};
    save_theme(app, store, sys.os, "", "Au", "", "");
    EXPECT_NE(read("app/Themes/Old.prefs").find("Autor = Au"), std::string::npos);
    EXPECT_EQ(sys.asked.size(), 4u);

    const std::pair<std::string, std::string> names[] = {
        {"Ocean", "Ocean.prefs"}, {"Ocean.dark", "Ocean.dark.prefs"}, {"Sea.PREFS", "Sea.PREFS"}};
    for (const auto& [chosen, written] : names) {
        sys.save_answers = {theme_path(chosen)};
        save_theme(app, store, sys.os, "", "", "", "");
        EXPECT_TRUE(exists("app/Themes/" + written)) << chosen;
    }

    // A folder named like a theme: no question, and nothing written.
    sys.asked.clear();
    sys.save_answers = {theme_path("Dir.prefs")};
    save_theme(app, store, sys.os, "", "", "", "");
    EXPECT_EQ(sys.asked, std::vector<std::string>{"Select Themename"});
    EXPECT_TRUE(std::filesystem::is_directory(dir / "app" / "Themes" / "Dir.prefs"));
}

TEST_F(Themes, RequesterStartsInThemesFolder) {
    write("PureBasic.prefs", "[Editor]\r\n");
    SaveFileRequest seen;
    sys.os.save_file_requester = [&](const SaveFileRequest& r) {
        seen = r;
        return std::string();
    };
    save_theme(app, store, sys.os, "", "", "", "");
    EXPECT_EQ(seen.initial_folder, path("app") + "\\Themes\\");
    EXPECT_EQ(seen.initial_name, "newtheme");
    EXPECT_EQ(seen.filter_description, "Themes (*.prefs)");
    EXPECT_EQ(seen.filter_pattern, "*.prefs");
}

TEST_F(Themes, ReadThemeFileSkipsOnlyTheInfoGroup) {
    write("t.prefs",
          "lead = 0\r\n[_THEME_INFO_]\r\nAutor = x\r\n[Editor]\r\n; c\r\nBackgroundColor =  5 \r\n"
          "[Theme_Info]\r\nk = v\r\n[Editor]\r\nx = 1\r\n");
    std::optional<ThemeEntries> entries = read_theme_file(store, sys.os, path("t.prefs"));
    ASSERT_TRUE(entries);
    std::string seen;
    for (const ThemeEntry& e : entries->entries)
        seen += e.group + "/" + e.key + "=" + e.value + ";";
    EXPECT_EQ(seen, "Editor/BackgroundColor=5;Theme_Info/k=v;Editor/x=1;");

    write("info.prefs", "[_Theme_Info_]\r\nAutor = x\r\n");
    entries = read_theme_file(store, sys.os, path("info.prefs"));
    ASSERT_TRUE(entries);
    EXPECT_TRUE(entries->entries.empty());
    EXPECT_FALSE(read_theme_file(store, sys.os, path("missing.prefs")));
    EXPECT_FALSE(exists("missing.prefs"));
}

TEST_F(Themes, ReadThemeFileGivesUtf8ValuesAsTheFileHoldsThem) {
    const std::string fonts = "EditorFontName =  " + cjk_font + " \r\nFont = " + cafe_utf8 + "\r\n";
    write("u.prefs", mark + "[_Theme_Info_]\r\nAutor = J\xC3\xBCrgen\r\n[Editor]\r\n" + fonts);
    std::optional<ThemeEntries> theme = read_theme_file(store, sys.os, path("u.prefs"));
    ASSERT_TRUE(theme);
    EXPECT_TRUE(theme->utf8);
    std::string seen;
    for (const ThemeEntry& e : theme->entries) seen += e.group + "/" + e.key + "=" + e.value + ";";
    EXPECT_EQ(seen, "Editor/EditorFontName=" + cjk_font + ";Editor/Font=" + cafe_utf8 + ";");

    write("s.prefs", "[Editor]\r\nFont = " + cafe + "\r\n");
    theme = read_theme_file(store, sys.os, path("s.prefs"));
    ASSERT_TRUE(theme);
    EXPECT_FALSE(theme->utf8);
    ASSERT_EQ(theme->entries.size(), 1u);
    EXPECT_EQ(theme->entries[0].value, cafe);
}

}  // namespace
}  // namespace huebox
