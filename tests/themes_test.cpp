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
public:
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
    PreferenceStore other;  // another program's hold on a file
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

// A saved theme gets its picture beside it, drawn anew when the look changes; a picture of the
// user's own under that name is never replaced.
TEST_F(Themes, SavedThemeGetsItsPictureButNeverOverTheUsers) {
    const std::string png = "app/Themes/Ocean.png";
    auto save = [&](const std::string& background) {
        write("PureBasic.prefs", "[Editor]\r\nBackgroundColor = " + background + "\r\n");
        save_theme(app, store, sys.os, theme_path("Ocean.prefs"), "", "", "");
    };
    save("1");
    ASSERT_TRUE(exists(png));
    const std::string first = read(png);
    EXPECT_EQ(first.substr(1, 3), "PNG");
    EXPECT_NE(first.find("Huebox"), std::string::npos);  // its mark
    save("1");
    EXPECT_EQ(read(png), first);
    save("2");
    EXPECT_NE(read(png), first);

    write(png, "the user's own picture");
    save("3");
    EXPECT_EQ(read(png), "the user's own picture");
}

TEST_F(Themes, SaveWritesNothingWithoutSettingsOrThemesFolder) {
    save_theme(app, store, sys.os, "", "a", "b", "c");
    EXPECT_TRUE(sys.asked.empty());  // no capture, not even the requester

    write("PureBasic.prefs", "[Editor]\r\n");
    std::filesystem::remove_all(dir / "app" / "Themes");
    save_theme(app, store, sys.os, theme_path("MyOwnTheme.prefs"), "", "", "");
    EXPECT_FALSE(exists("app/Themes"));
    EXPECT_EQ(sys.asked,
              std::vector<std::string>{"Error!|Unable to save the theme MyOwnTheme!\n" +
                                       theme_path("MyOwnTheme.prefs") +
                                       " cannot be created: the folder does not exist."});
}

// A save that fails keeps the file it was to replace as it was, and says which file and why.
TEST_F(Themes, FailedSaveNamesTheFileAndTheCause) {
    struct Case {
        const char* what;
        void (*arrange)(Themes&, const std::string& target);
        std::string cause;
    };
    const Case cases[] = {
        {"read-only file",
         [](Themes& t, const std::string& target) {
             auto real_open = t.sys.os.file_open;
             t.sys.os.file_open = [real_open, target](const std::string& p, FileAccess a,
                                                      FileShare s, FileDisposition d) {
                 if (p == target && a == FileAccess::read_write) return std::optional<FileHandle>();
                 return real_open(p, a, s, d);
             };
         },
         "cannot be written: it is read-only."},
        {"locked by another program",
         [](Themes& t, const std::string& target) {
             auto real_open = t.sys.os.file_open;
             t.sys.os.file_open = [real_open, target](const std::string& p, FileAccess a,
                                                      FileShare s, FileDisposition d) {
                 if (p == target) return std::optional<FileHandle>();
                 return real_open(p, a, s, d);
             };
         },
         "cannot be written: another program holds it, or access is denied."},
        {"being written by another program",
         [](Themes& t, const std::string& target) {
             open_file(t.other, system_platform(), target);
         },
         "cannot be written: another program is writing it."},
        {"full disk",
         [](Themes& t, const std::string&) {
             t.sys.os.file_set_end = [](FileHandle) { return false; };
         },
         "cannot be written: the disk may be full."},
        {"failing write",
         [](Themes& t, const std::string&) {
             t.sys.os.file_write = [](FileHandle, const void*, std::uint32_t) {
                 return std::optional<std::uint32_t>();
             };
         },
         "cannot be written: the disk may be full."},
    };
    write("PureBasic.prefs", "[Editor]\r\nBackgroundColor = 1\r\n");
    const std::string target = theme_path("Old.prefs");
    const Platform real = sys.os;
    for (const Case& c : cases) {
        write("app/Themes/Old.prefs", "[_Theme_Info_]\r\nAutor = Old\r\n");
        sys.os = real;
        sys.asked.clear();
        c.arrange(*this, target);
        sys.save_answers = {theme_path("Old")};
        sys.yes_no_answers = {true};
        save_theme(app, store, sys.os, "", "New", "", "");
        close(other, system_platform());
        EXPECT_EQ(read("app/Themes/Old.prefs"), "[_Theme_Info_]\r\nAutor = Old\r\n") << c.what;
        EXPECT_EQ(sys.asked, (std::vector<std::string>{"Select Themename", "Overwrite?",
                                                       "Error!|Unable to save the theme Old!\n" +
                                                           target + " " + c.cause}))
            << c.what;
    }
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

    // A folder named like a theme: no question, nothing written, and the user is told.
    sys.asked.clear();
    sys.save_answers = {theme_path("Dir.prefs")};
    save_theme(app, store, sys.os, "", "", "", "");
    EXPECT_EQ(sys.asked, (std::vector<std::string>{"Select Themename",
                                                   "Error!|Unable to save the theme Dir!\n" +
                                                       theme_path("Dir.prefs") +
                                                       " cannot be written: it is a folder."}));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "app" / "Themes" / "Dir.prefs"));
}

// Every regular file below the test's folder, with its bytes.
std::map<std::string, std::string> files_below(const std::filesystem::path& top) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(top)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().string()] = {std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
    }
    return files;
}

TEST(ThemeNames, PlainFileNamesOnly) {
    for (const char* name : {"Ocean", "My.Theme", ".hidden", "a b", "caf\xE9", "CONSOLE", "COM10",
                             "LPT", "Nul-ish", "con_", "x.con", "(1)", "~"}) {
        EXPECT_TRUE(is_plain_theme_name(name)) << name;
    }
    const std::string refused[] = {
        "",        ".",          "..",      "...",     "a\\b",
        "a/b",     "C:x",        "a<b",     "a>b",     "a\"b",
        "a|b",     "a?b",        "a*b",     "tab\tin", std::string("nul\0byte", 8),
        "bell\a",  "del\x7F",    " Ocean",  "Ocean ",  "Ocean.",
        "CON",     "con",        "Prn",     "AUX",     "NUL",
        "COM1",    "com9",       "COM0",    "LPT1",    "lpt9",
        "COM\xB9", "LPT\xB2",    "CONIN$",  "conout$", "CON.prefs",
        "nul.txt", "Aux.tar.gz", "CON .txt"};
    for (const std::string& name : refused) EXPECT_FALSE(is_plain_theme_name(name)) << name;
}

// A name typed in the requester is a path relative to Themes, and a folder can be chosen: only
// a theme file in Themes under a plain name is written, any other is refused with a message and
// the requester comes again. Nothing outside Themes is written, nor asked about.
TEST_F(Themes, RequesterRefusesOtherPlacesAndNamesAndAsksAgain) {
    write("PureBasic.prefs", "[Editor]\r\n");
    std::filesystem::create_directories(dir / "IDE dir");
    write("IDE dir/PureBasic.prefs", "[Global]\r\nSomeToolPath = keep\r\n");
    write("escaped.prefs", "mine");
    std::filesystem::create_directories(dir / "app" / "Themes" / "sub");
    const std::string in_themes = path("app") + "\\Themes\\";
    const std::string elsewhere = "Themes are kept in " + in_themes + ".";
    const std::string bad_name = "A theme name is a plain file name";
    struct Case {
        std::string answer;  // the requester's path
        std::string why;
    };
    const Case cases[] = {
        {in_themes + "..\\escaped", elsewhere},
        {in_themes + "..\\..\\IDE dir\\PureBasic", elsewhere},
        {in_themes + "../../IDE dir/PureBasic.prefs", elsewhere},
        {in_themes + "sub\\Ocean", elsewhere},
        {in_themes + ".\\Ocean", elsewhere},
        {path("IDE dir") + "\\PureBasic", elsewhere},
        {path("app") + "\\Themes2\\Ocean", elsewhere},
        {in_themes + "CON", bad_name},
        {in_themes + "nul.txt", bad_name},
        {in_themes + "Com1.prefs", bad_name},
        {in_themes + "CONIN$", bad_name},
        {in_themes + " Ocean", bad_name},
        {in_themes + "Ocean ", bad_name},
        {in_themes + "Ocean.", bad_name},
        {in_themes + "..", bad_name},
        {in_themes + "a:b", bad_name},
        {in_themes + "a|b", bad_name},
        {in_themes + "a?b", bad_name},
        {in_themes + "a\tb", bad_name},
        {in_themes, bad_name},
    };
    const auto before = files_below(dir);
    for (const Case& c : cases) {
        sys.asked.clear();
        sys.save_answers = {c.answer, ""};
        sys.yes_no_answers = {true, true};
        save_theme(app, store, sys.os, "", "", "", "");
        ASSERT_EQ(sys.asked.size(), 3u) << c.answer;
        EXPECT_EQ(sys.asked[0], "Select Themename");
        EXPECT_TRUE(sys.asked[1].starts_with("Save active Theme...|Unable to save "))
            << sys.asked[1];
        EXPECT_NE(sys.asked[1].find(c.why), std::string::npos) << c.answer << ": " << sys.asked[1];
        EXPECT_EQ(sys.asked[2], "Select Themename") << c.answer;
        EXPECT_EQ(files_below(dir), before) << c.answer;
    }
}

TEST_F(Themes, RequesterTakesAPlainNameInTheThemesFolderSpelledAnyWay) {
    write("PureBasic.prefs", "[Editor]\r\n");
    const std::pair<std::string, std::string> chosen[] = {
        {path("app") + "\\Themes\\My.Theme", "My.Theme.prefs"},
        {path("app") + "/Themes/.hidden", ".hidden.prefs"},
        {path("APP") + "\\THEMES\\Upper", "Upper.prefs"},
        {theme_path("CONSOLE"), "CONSOLE.prefs"},
        {theme_path("caf\xE9"), "caf\xE9.prefs"},
    };
    for (const auto& [answer, file] : chosen) {
        sys.asked.clear();
        sys.save_answers = {answer};
        save_theme(app, store, sys.os, "", "", "", "");
        EXPECT_EQ(sys.asked, std::vector<std::string>{"Select Themename"}) << answer;
        EXPECT_TRUE(exists("app/Themes/" + file)) << answer;
    }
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
