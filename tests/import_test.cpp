// Theme import: colour texts, scope resolution, the two formats, the mapping and derivation of
// every catalogue key, names, fonts, and every refusal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "import/import.h"
#include "import/import_internal.h"
#include "support/test_files.h"

namespace huebox {
namespace {

using import::Rgb;
using import::Rgba;

Rgb rgb(unsigned rrggbb) {
    return {static_cast<std::uint8_t>(rrggbb >> 16), static_cast<std::uint8_t>(rrggbb >> 8),
            static_cast<std::uint8_t>(rrggbb)};
}
// A colour as the catalogue writes it, from 0xRRGGBB as the sources write it.
std::string bgr(unsigned rrggbb) { return import::catalogue_colour(rgb(rrggbb)); }

std::string value_of(const ImportedTheme& theme, std::string_view key) {
    for (const ThemeEntry& e : theme.entries.entries) {
        if (e.key == key) return e.value;
    }
    ADD_FAILURE() << "no entry " << key;
    return "";
}

ThemeEntries catalogue_look() {
    ThemeEntries look;
    for (const CatalogueRow& row : theme_key_catalogue()) {
        look.entries.push_back(
            {std::string(row.group), std::string(row.key), std::string(row.default_value)});
    }
    return look;
}

TEST(ImportColour, TheFormsVsCodeAndBase16Write) {
    struct Case {
        std::string_view text;
        bool hash_optional;
        std::optional<std::array<int, 4>> rgba;
    };
    const Case cases[] = {
        {"#abc", false, {{0xAA, 0xBB, 0xCC, 255}}},
        {"#AbC8", false, {{0xAA, 0xBB, 0xCC, 0x88}}},
        {"#1a2B3c", false, {{0x1A, 0x2B, 0x3C, 255}}},
        {"#1a2b3c80", false, {{0x1A, 0x2B, 0x3C, 0x80}}},
        {"1a2b3c", true, {{0x1A, 0x2B, 0x3C, 255}}},
        {"#1a2b3c", true, {{0x1A, 0x2B, 0x3C, 255}}},
        {"1a2b3c", false, std::nullopt},
        {"#1a2b3", false, std::nullopt},
        {"#1a2b3c8", false, std::nullopt},
        {"#1a2b3c800", false, std::nullopt},
        {"#12g", false, std::nullopt},
        {"#", false, std::nullopt},
        {"", true, std::nullopt},
        {" #abc", false, std::nullopt},
        {"#abc ", false, std::nullopt},
        {"rgb(1,2,3)", false, std::nullopt},
    };
    for (const Case& c : cases) {
        auto got = import::parse_colour(c.text, c.hash_optional);
        ASSERT_EQ(got.has_value(), c.rgba.has_value()) << c.text;
        if (!got) continue;
        EXPECT_EQ((std::array<int, 4>{got->rgb.r, got->rgb.g, got->rgb.b, got->a}), *c.rgba)
            << c.text;
    }
}

TEST(ImportColour, AlphaBlendsOverWhatItSitsOn) {
    EXPECT_EQ(import::blend({{255, 255, 255}, 0x80}, {0, 0, 0}), (Rgb{128, 128, 128}));
    EXPECT_EQ(import::blend({{200, 100, 50}, 255}, {1, 2, 3}), (Rgb{200, 100, 50}));
    EXPECT_EQ(import::blend({{200, 100, 50}, 0}, {1, 2, 3}), (Rgb{1, 2, 3}));
    EXPECT_EQ(import::mix({200, 0, 100}, {0, 200, 100}, 25), (Rgb{50, 150, 100}));
    // Blue in the low byte is the catalogue's 0xBBGGRR: its SelectionColor default.
    EXPECT_EQ(import::catalogue_colour({0x33, 0x99, 0xFF}), "16750899");
}

TEST(ImportScopes, TheMostSpecificMatchingSelectorWinsAndTheLaterOnATie) {
    auto rule = [](std::vector<std::string> selectors, std::optional<unsigned> fg) {
        import::TokenRule r{std::move(selectors), std::nullopt, std::nullopt};
        if (fg) r.foreground = Rgba{{0, 0, static_cast<std::uint8_t>(*fg)}, 255};
        return r;
    };
    const std::vector<import::TokenRule> rules = {
        rule({"keyword"}, 1),
        rule({"keyword.control"}, 2),
        rule({"keyword.control"}, std::nullopt),  // a font style alone leaves the colour
        rule({"string", "comment"}, 3),
        rule({"constant.numeric", "constant"}, 4),
        rule({"constant"}, 5),
        rule({"string meta.image"}, 6),  // needs a parent scope that a lone token has not
        rule({"-comment"}, 8),
        rule({"support.type.property-name"}, 7),
        rule({}, 9),  // the scopeless rule is the editor's, not a token's
    };
    const std::pair<std::string_view, std::optional<unsigned>> cases[] = {
        {"keyword.control.pb", 2},    {"keyword.control", 2},
        {"keyword.other", 1},         {"keywords", std::nullopt},
        {"comment.line", 3},          {"string", 3},
        {"constant.numeric.hex", 4},  {"constant.language", 5},
        {"meta.image", std::nullopt}, {"support.type.property-name.json", 7},
        {"variable", std::nullopt},   {"", std::nullopt},
    };
    for (const auto& [scope, fg] : cases) {
        auto got = import::token_foreground(rules, scope);
        ASSERT_EQ(got.has_value(), fg.has_value()) << scope;
        if (got) {
            EXPECT_EQ(got->rgb.b, *fg) << scope;
        }
    }
}

TEST(ImportPaths, IncludesResolveFromTheirFilesFolder) {
    EXPECT_EQ(import::resolve_relative("C:\\t\\x\\a.json", "./b.json"), "C:\\t\\x\\b.json");
    EXPECT_EQ(import::resolve_relative("C:\\t\\x\\a.json", "../y/b.json"), "C:\\t\\y\\b.json");
    EXPECT_EQ(import::resolve_relative("C:\\t\\x\\a.json", "sub\\.\\b.json"),
              "C:\\t\\x\\sub\\b.json");
    EXPECT_EQ(import::resolve_relative("C:\\a.json", "../../b.json"), "C:\\b.json");
    EXPECT_EQ(import::resolve_relative("C:\\t\\a.json", "D:/b.json"), "D:\\b.json");
    EXPECT_EQ(import::file_stem("C:\\t\\My Theme.color-theme.json"), "My Theme.color-theme");
}

class Import : public test::TempFolder {
protected:
    ImportResult import_file(const std::string& name, const std::string& text,
                             const ThemeEntries& look = catalogue_look()) {
        write(name, text);
        return import_theme_file(os, path(name), look);
    }
    Platform os = system_platform();
};

// Every catalogue key from a VS Code theme that gives each of its roles.
TEST_F(Import, VsCodeRolesMapToTheirKeys) {
    auto result = import_file("full.json", R"({
        // VS Code allows comments and trailing commas
        "name": "Full", "type": "dark",
        "colors": {
            "editor.background": "#102030",
            "editor.foreground": "#e0e0e0",
            "editorLineNumber.foreground": "#808080",
            "editorGutter.background": "#0a1520",
            "editorLineNumber.activeForeground": "#c0c000",
            "editor.lineHighlightBackground": "#ffffff20",
            "editor.selectionBackground": "#264f78",
            "editor.selectionForeground": "#ffffff",
            "editorCursor.foreground": "#aeafad",
            "editor.stackFrameHighlightBackground": "#ffff0033",
            "editorInfo.foreground": "#3794ff",
            "editorError.foreground": "#ff0000",
            "debugIcon.breakpointForeground": "#e51400",
            "editorWarning.foreground": "#cca700",
            "editorBracketMatch.border": "#888",
            "editorBracketHighlight.unexpectedBracket.foreground": "#ff1212",
            "editorIndentGuide.background": "#404040",
        },
        "tokenColors": [
            {"scope": "comment", "settings": {"foreground": "#6a9955", "fontStyle": "italic"}},
            {"scope": "string, constant.numeric", "settings": {"foreground": "#ce9178"}},
            {"scope": ["constant.numeric"], "settings": {"foreground": "#b5cea8"}},
            {"scope": "keyword", "settings": {"foreground": "#569cd6"}},
            {"scope": "keyword.control", "settings": {"foreground": "#c586c0"}},
            {"scope": "support.function", "settings": {"foreground": "#dcdcaa"}},
            {"scope": "keyword.other.asm", "settings": {"foreground": "#d7ba7d"}},
            {"scope": "storage.type", "settings": {"foreground": "#4ec9b0"}},
            {"scope": "constant.language", "settings": {"foreground": "#4fc1ff"}},
            {"scope": "entity.name.label", "settings": {"foreground": "#c8c8c8"}},
            {"scope": "keyword.operator", "settings": {"foreground": "#d4d4d4"}},
            {"scope": "variable.other", "settings": {"foreground": "#9cdcfe"}},
            {"scope": "punctuation.separator", "settings": {"foreground": "#a0a0a0"}},
            {"scope": "entity.name.type", "settings": {"foreground": "#4ec9b1"}},
        ],
    })");
    ASSERT_TRUE(result.theme) << result.error;
    const std::pair<std::string_view, unsigned> expected[] = {
        {"BackgroundColor", 0x102030},
        {"NormalTextColor", 0xe0e0e0},
        {"CommentColor", 0x6a9955},
        {"StringColor", 0xce9178},
        {"NumberColor", 0xb5cea8},
        {"BasicKeywordColor", 0xc586c0},
        {"PureKeywordColor", 0xdcdcaa},
        {"ASMKeywordColor", 0xd7ba7d},
        {"CustomKeywordColor", 0x4ec9b0},
        {"ConstantColor", 0x4fc1ff},
        {"LabelColor", 0xc8c8c8},
        {"OperatorColor", 0xd4d4d4},
        {"PointerColor", 0x9cdcfe},
        {"SeparatorColor", 0xa0a0a0},
        {"StructureColor", 0x4ec9b1},
        {"LineNumberColor", 0x808080},
        {"LineNumberBackColor", 0x0a1520},
        {"MarkerColor", 0xc0c000},
        // #ffffff20 over #102030: 32/255 of white
        {"CurrentLineColor", 0x2e3c4a},
        {"SelectionColor", 0x264f78},
        {"SelectionFrontColor", 0xffffff},
        {"CursorColor", 0xaeafad},
        {"Debugger_LineColor", 0x404d26},
        {"Debugger_LineSymbolColor", 0x3794ff},
        {"Debugger_ErrorSymbolColor", 0xff0000},
        {"Debugger_BreakpoinSymbolColor", 0xe51400},
        {"Debugger_WarningSymbolColor", 0xcca700},
        {"GoodBraceColor", 0x888888},
        {"BadBraceColor", 0xff1212},
        {"IndentColor", 0x404040},
        {"FrontColor", 0xe0e0e0},
        {"BackColor", 0x102030},
        {"ProcedureBackColor", 0x102030},
    };
    for (const auto& [key, colour] : expected)
        EXPECT_EQ(value_of(*result.theme, key), bgr(colour)) << key;
    EXPECT_EQ(result.theme->name, "Full");
    EXPECT_EQ(result.theme->author, "");
}

// Only a background and a text colour: every other key is made from them, and the marker
// colours are VS Code's own for the kind of theme.
TEST_F(Import, KeysWithoutARoleAreDerivedFromWhatTheSourceHas) {
    auto result = import_file("bare.json", R"({"type": "light",
        "colors": {"editor.background": "#ffffff", "editor.foreground": "#000000"}})");
    ASSERT_TRUE(result.theme) << result.error;
    const std::pair<std::string_view, unsigned> expected[] = {
        {"CommentColor", 0x000000},
        {"PureKeywordColor", 0x000000},
        {"LineNumberColor", 0x808080},
        {"LineNumberBackColor", 0xffffff},
        {"CurrentLineColor", 0xebebeb},
        {"SelectionColor", 0xbfbfbf},
        {"SelectionFrontColor", 0x000000},
        {"CursorColor", 0x000000},
        {"Debugger_LineSymbolColor", 0x1a85ff},
        {"Debugger_LineColor", 0xc6e1ff},
        {"Debugger_ErrorSymbolColor", 0xe51400},
        {"Debugger_ErrorColor", 0xf9c4bf},
        {"Debugger_WarningSymbolColor", 0xbf8803},
        {"Debugger_WarningColor", 0xefe1c0},
        {"Debugger_BreakpoinSymbolColor", 0xe51400},
        {"Debugger_BreakPointColor", 0xf9c4bf},
        {"DisabledBackColor", 0xf0f0f0},
        {"GoodBraceColor", 0x000000},
        {"BadBraceColor", 0xe51400},
        {"ProcedureBackColor", 0xffffff},
        {"IndentColor", 0x000000},
        {"MarkerColor", 0x000000},
    };
    for (const auto& [key, colour] : expected)
        EXPECT_EQ(value_of(*result.theme, key), bgr(colour)) << key;
}

TEST_F(Import, EditorColoursFallBackToTheScopelessRuleThenToVsCodesForTheType) {
    auto result = import_file("tm.json", R"({"tokenColors": [
        {"settings": {"background": "#272822", "foreground": "#f8f8f2"}},
        {"scope": "comment", "settings": {"foreground": "#75715e80"}}]})");
    ASSERT_TRUE(result.theme) << result.error;
    EXPECT_EQ(value_of(*result.theme, "BackgroundColor"), bgr(0x272822));
    EXPECT_EQ(value_of(*result.theme, "NormalTextColor"), bgr(0xf8f8f2));
    EXPECT_EQ(value_of(*result.theme, "CommentColor"), bgr(0x4e4d40));  // half over the background
    EXPECT_EQ(value_of(*result.theme, "StringColor"), bgr(0xf8f8f2));   // no rule: the text

    result = import_file("hc.json", R"({"type": "hc-light", "tokenColors": []})");
    ASSERT_TRUE(result.theme) << result.error;
    EXPECT_EQ(value_of(*result.theme, "BackgroundColor"), bgr(0xffffff));
    EXPECT_EQ(value_of(*result.theme, "NormalTextColor"), bgr(0x292929));
}

// Without a "type" or a "name", the extension's manifest gives them, as VS Code shows the theme.
TEST_F(Import, TheTypeAndNameMayComeFromTheExtensionsManifest) {
    std::filesystem::create_directories(dir / "ext" / "themes");
    write("ext/package.json", R"({"contributes": {"themes": [
        {"label": "Other", "uiTheme": "vs-dark", "path": "./themes/other.json"},
        {"label": "Mine", "uiTheme": "hc-black", "path": "./themes/mine.json"},
        {"label": "%blueLabel%", "uiTheme": "vs", "path": "./themes/blue.json"},
        {"label": "%lostLabel%", "uiTheme": "vs", "path": "./themes/lost.json"}]}})");
    write("ext/package.nls.json", R"({"blueLabel": "Blue Night", "otherLabel": "x"})");
    struct Case {
        const char* file;
        const char* text;
        const char* name;
        unsigned background;
    };
    const Case cases[] = {
        {"mine.json", R"({"tokenColors": []})", "Mine", 0x000000},
        {"mine.json", R"({"name": "Own", "tokenColors": []})", "Own", 0x000000},
        {"blue.json", R"({"type": "dark", "tokenColors": []})", "Blue Night", 0x1e1e1e},
        {"lost.json", R"({"tokenColors": []})", "lost", 0xffffff},  // the key has no text
        {"alone.json", R"({"type": "dark", "tokenColors": []})", "alone", 0x1e1e1e},
    };
    for (const Case& c : cases) {
        auto result = import_file(std::string("ext/themes/") + c.file, c.text);
        ASSERT_TRUE(result.theme) << result.error;
        EXPECT_EQ(result.theme->name, c.name) << c.file;
        EXPECT_EQ(value_of(*result.theme, "BackgroundColor"), bgr(c.background)) << c.file;
    }
}

TEST_F(Import, IncludedThemesAreMergedUnderTheIncludingOne) {
    std::filesystem::create_directories(dir / "base");
    write("base/root.json", R"({"name": "Root", "type": "dark",
        "colors": {"editor.background": "#111111", "editor.foreground": "#222222"},
        "tokenColors": [{"scope": "comment", "settings": {"foreground": "#333333"}},
                        {"scope": "string", "settings": {"foreground": "#444444"}}]})");
    write("base/middle.json", R"({"include": "root.json",
        "colors": {"editor.foreground": "#555555"}})");
    auto result = import_file("top.json", R"({"include": "./base/middle.json", "name": "Top",
        "tokenColors": [{"scope": "string", "settings": {"foreground": "#666666"}}]})");
    ASSERT_TRUE(result.theme) << result.error;
    EXPECT_EQ(result.theme->name, "Top");
    EXPECT_EQ(value_of(*result.theme, "BackgroundColor"), bgr(0x111111));
    EXPECT_EQ(value_of(*result.theme, "NormalTextColor"), bgr(0x555555));
    EXPECT_EQ(value_of(*result.theme, "CommentColor"), bgr(0x333333));
    EXPECT_EQ(value_of(*result.theme, "StringColor"), bgr(0x666666));  // later rule, same scope
}

struct Scheme {
    const char* file;
    const char* name;
    unsigned background, text, comment, string, keyword, number, error_symbol;
};

// The schemes of tests/import/schemes, each colour as written there.
constexpr Scheme own_schemes[] = {
    {"lagoon.yaml", "Lagoon Night", 0x0f1c24, 0xc4d3da, 0x4d6b7a, 0x8cc27a, 0xb488d8, 0xe8a05c,
     0xe0655a},
    {"ember.yaml", "Ember Day", 0xfbf5ef, 0x4a3b2f, 0xa8917c, 0x5a8a2c, 0x8a3f9e, 0xc4641c,
     0xb8392e},
    {"moss.yml", "Moss", 0x1a2119, 0xc8d2bd, 0x5f7257, 0x93c46a, 0xa98bc9, 0xd69a4f, 0xd4705f},
    {"dusk.yaml", "Dusk Harbour", 0x161320, 0xcfc9e4, 0x5d5678, 0x93cf8f, 0xb68cf2, 0xeb9a6a,
     0xff7d9c},
};

TEST_F(Import, Base16AndBase24SchemesInBothForms) {
    for (const Scheme& s : own_schemes) {
        std::string file = std::string(HUEBOX_IMPORT_SCHEMES) + "/" + s.file;
        auto result = import_theme_file(os, file, catalogue_look());
        ASSERT_TRUE(result.theme) << result.error;
        const ImportedTheme& t = *result.theme;
        EXPECT_EQ(t.name, s.name);
        EXPECT_EQ(t.author, "Huebox test data");
        EXPECT_EQ(value_of(t, "BackgroundColor"), bgr(s.background)) << s.file;
        EXPECT_EQ(value_of(t, "NormalTextColor"), bgr(s.text)) << s.file;
        EXPECT_EQ(value_of(t, "CommentColor"), bgr(s.comment)) << s.file;
        EXPECT_EQ(value_of(t, "StringColor"), bgr(s.string)) << s.file;
        EXPECT_EQ(value_of(t, "BasicKeywordColor"), bgr(s.keyword)) << s.file;
        EXPECT_EQ(value_of(t, "NumberColor"), bgr(s.number)) << s.file;
        EXPECT_EQ(value_of(t, "Debugger_ErrorSymbolColor"), bgr(s.error_symbol)) << s.file;
        EXPECT_EQ(value_of(t, "Debugger_ErrorColor"),
                  import::catalogue_colour(import::mix(rgb(s.error_symbol), rgb(s.background), 25)))
            << s.file;
    }
}

TEST_F(Import, EveryCatalogueKeyInOrderWithTheLooksFontsKept) {
    ThemeEntries look = catalogue_look();
    look.utf8 = true;
    for (ThemeEntry& e : look.entries) {
        if (e.key == "EditorFontName") e.value = "Cascadia Mono";
        if (e.key == "EditorFontSize") e.value = "11";
        if (e.key == "Font") e.value = "Segoe UI";
        if (e.key == "CurrentTheme") e.value = "Other.zip";
        if (e.key == "BackgroundColor") e.value = "1";  // a colour of the look is never kept
        if (e.key == "UseColors") e.value = "0";
    }
    std::erase_if(look.entries, [](const ThemeEntry& e) { return e.key == "FontStyle"; });
    auto result = import_theme_file(os, std::string(HUEBOX_IMPORT_SCHEMES) + "/lagoon.yaml", look);
    ASSERT_TRUE(result.theme) << result.error;
    const auto& entries = result.theme->entries.entries;
    EXPECT_TRUE(result.theme->entries.utf8);
    auto rows = theme_key_catalogue();
    ASSERT_EQ(entries.size(), rows.size());
    const std::map<std::string_view, std::string_view> kept = {
        {"CurrentTheme", "Other.zip"},
        {"EditorFontName", "Cascadia Mono"},
        {"EditorFontSize", "11"},
        {"EditorFontStyle", ""},
        {"UseColors", "1"},
        {"Font", "Segoe UI"},
        {"Fontsize", "12"},
        {"FontStyle", ""},
        {"NoIndependantColors", "1"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(entries[i].group, rows[i].group);
        EXPECT_EQ(entries[i].key, rows[i].key);
        if (auto it = kept.find(rows[i].key); it != kept.end()) {
            EXPECT_EQ(entries[i].value, it->second) << rows[i].key;
        } else {
            EXPECT_TRUE(import::is_colour_key(rows[i].key)) << rows[i].key;
            EXPECT_FALSE(entries[i].value.empty()) << rows[i].key;
            EXPECT_EQ(entries[i].value.find_first_not_of("0123456789"), std::string::npos);
        }
    }
    EXPECT_EQ(value_of(*result.theme, "BackgroundColor"), bgr(0x0f1c24));
}

TEST_F(Import, TheNameIsAFileNameInTheCodePage) {
    const std::pair<std::string, std::string> cases[] = {
        {"Dark: \\\"Blue\\\"/Night?", "Dark_ _Blue__Night_"},
        {"Caf\u00e9 \u65e5", "Caf\xe9 _"},
        {"  Spaced. . ", "Spaced"},
        {"con", "con_"},
        {"COM1.x", "COM1.x_"},
        {"Tab\\there", "Tab_here"},
        {"", "unnamed theme"},
        {"...", "unnamed theme"},
    };
    for (const auto& [json_name, expected] : cases) {
        auto result =
            import_file("unnamed theme.json", "{\"name\": \"" + json_name +
                                                  "\", \"colors\": {\"editor.background\": "
                                                  "\"#000\", \"editor.foreground\": \"#fff\"}}");
        ASSERT_TRUE(result.theme) << result.error;
        EXPECT_EQ(result.theme->name, expected) << json_name;
    }
    auto result = import_file("no name.json", R"({"type": "dark"})");
    ASSERT_TRUE(result.theme) << result.error;
    EXPECT_EQ(result.theme->name, "no name");
}

// Each refusal names the file; syntax errors say where.
TEST_F(Import, RefusalsNameTheFileAndTheFault) {
    const std::string deep_json = "{\"a\": " + std::string(64, '[') + std::string(64, ']') + "}";
    const std::string deep_yaml = "a: " + std::string(64, '[') + std::string(64, ']') + "\n";
    const std::pair<std::string, std::string> cases[] = {
        {"{\n  \"colors\": {\n    \"editor.background\" \"#000\"\n", "line 3, column 25: "},
        {"{\"colors\": {}} x", "line 1, column 16: "},
        {"// only a comment", "line 1, column 18: "},
        {std::string("{}\0 x", 4), "line 1, column 3: a NUL character"},
        {deep_json, "line 1, column 70: nesting deeper than 64"},
        {"{\"colors\": {\"editor.background\": \"#12\"}}",
         "the colour of \"editor.background\" does not parse (\"#12\")"},
        {"{\"colors\": {\"editor.background\": 12}}",
         "the colour of \"editor.background\" does not parse"},
        {"{\"tokenColors\": [{\"scope\": \"x\", \"settings\": {\"foreground\": \"red\"}}]}",
         "the colour of \"tokenColors\" foreground does not parse"},
        {"{\"colors\": {\"editor.foreground\": \"#fff\"}}",
         "no background colour (\"editor.background\")"},
        {"{\"colors\": {\"editor.background\": \"#fff\"}}",
         "no text colour (\"editor.foreground\")"},
        {"{\"type\": \"sepia\"}",
         "the \"type\" \"sepia\" is none of dark, light, hc-dark, hc-light"},
        {"{\"type\": \"dark\", \"tokenColors\": \"./x.tmTheme\"}", "names a TextMate theme file"},
        {"{\"include\": \"missing.json\"}", "missing.json: cannot be opened"},
        {"{\"include\": \"\"}", "the \"include\" names no file"},
        {"[1, 2]", "not a colour theme"},
        {"palette: [\n  base00: x\n", "line 3, column 1: "},
        {deep_yaml, "line 1, column 67: nesting deeper than 64"},
        {"system: base16\npalette:\n  base00: \"#zzzzzz\"\n",
         "line 3, column 11: the colour of base00 does not parse (\"#zzzzzz\")"},
        {"base00: 123\n", "line 1, column 9: the colour of base00 does not parse"},
        {"system: base16\npalette:\n  base00: 000000\n", "the scheme has no base01"},
        {"system: base32\n", "the \"system\" \"base32\" is neither base16 nor base24"},
        {"just text\n", "neither a VS Code colour theme nor a base16 or base24 scheme"},
        {"", "neither a VS Code colour theme nor a base16 or base24 scheme"},
        {"author: someone\n", "neither a VS Code colour theme nor a base16 or base24 scheme"},
    };
    for (const auto& [text, message] : cases) {
        auto result = import_file("bad.txt", text);
        EXPECT_FALSE(result.theme) << text;
        EXPECT_TRUE(result.error.starts_with(path("bad.txt") + ": ") ||
                    message.starts_with("missing"))
            << result.error;
        EXPECT_NE(result.error.find(message), std::string::npos)
            << result.error << "\n  wanted: " << message;
    }
}

TEST_F(Import, IncludeLoopsAndDepthAreRefused) {
    write("a.json", R"({"include": "b.json"})");
    write("b.json", R"({"include": "./A.JSON"})");
    auto result = import_theme_file(os, path("a.json"), catalogue_look());
    EXPECT_FALSE(result.theme);
    EXPECT_NE(result.error.find("include loop"), std::string::npos) << result.error;

    for (int i = 0; i < 10; ++i) {
        write("chain" + std::to_string(i) + ".json",
              "{\"include\": \"chain" + std::to_string(i + 1) + ".json\"}");
    }
    write("chain10.json", R"({"type": "dark"})");
    result = import_theme_file(os, path("chain2.json"), catalogue_look());  // 8 includes
    EXPECT_TRUE(result.theme) << result.error;
    result = import_theme_file(os, path("chain1.json"), catalogue_look());  // 9
    EXPECT_FALSE(result.theme);
    EXPECT_NE(result.error.find("includes nested deeper than 8"), std::string::npos)
        << result.error;
}

TEST_F(Import, AFileOver4MiBIsRefusedUnread) {
    std::string text = "{\"type\": \"dark\"}";
    text.resize(4u << 20, ' ');
    auto result = import_file("big.json", text);
    EXPECT_TRUE(result.theme) << result.error;
    text += ' ';
    result = import_file("big.json", text);
    EXPECT_FALSE(result.theme);
    EXPECT_EQ(result.error, path("big.json") + ": larger than 4 MiB");
    result = import_theme_file(os, path("none.json"), catalogue_look());
    EXPECT_EQ(result.error, path("none.json") + ": cannot be opened");
}

// The tables of THEMES.md's "Importing themes", row by row, against what the import does: a
// source that gives the row's role alone, in a colour of its own, gives the key that colour.
class ImportDocumented : public Import {
protected:
    // The rows of the table that follows heading, each split into its cells.
    static std::vector<std::vector<std::string>> table(const std::string& heading) {
        std::ifstream in(std::string(HUEBOX_SOURCE_DIR) + "/THEMES.md");
        std::string line;
        while (std::getline(in, line) && line != heading) {
        }
        std::vector<std::vector<std::string>> rows;
        bool started = false;
        while (std::getline(in, line)) {
            if (line.starts_with("|")) {
                started = true;
                std::vector<std::string> cells;
                std::size_t at = 1, bar;
                while ((bar = line.find('|', at)) != std::string::npos) {
                    std::string cell = line.substr(at, bar - at);
                    cell.erase(0, cell.find_first_not_of(' '));
                    cell.erase(cell.find_last_not_of(' ') + 1);
                    cells.push_back(cell);
                    at = bar + 1;
                }
                if (cells[0] != "Key" && !cells[0].starts_with("---")) rows.push_back(cells);
            } else if (started) {
                break;
            }
        }
        EXPECT_FALSE(rows.empty()) << heading;
        return rows;
    }
    static constexpr const char* editor_colours =
        R"("editor.background": "#000000", "editor.foreground": "#ffffff")";
};

TEST_F(ImportDocumented, VsCodeWorkbenchColours) {
    auto rows = table("Workbench colours (\"colors\"; the first that the theme gives):");
    for (const auto& row : rows) {
        if (row[0] == "BackgroundColor" || row[0] == "NormalTextColor") continue;
        const std::regex quoted("\"([^\"]+)\"");
        int names = 0;
        for (std::sregex_iterator it(row[1].begin(), row[1].end(), quoted), end; it != end; ++it) {
            ++names;
            auto result = import_file("w.json", "{\"type\": \"dark\", \"colors\": {" +
                                                    std::string(editor_colours) + ", \"" +
                                                    (*it)[1].str() + "\": \"#123457\"}}");
            ASSERT_TRUE(result.theme) << result.error;
            EXPECT_EQ(value_of(*result.theme, row[0]), bgr(0x123457))
                << row[0] << " from " << (*it)[1];
        }
        EXPECT_GT(names, 0) << row[0];
    }
}

TEST_F(ImportDocumented, VsCodeTokenScopes) {
    for (const auto& row : table("| Key | Scope |")) {
        auto result = import_file(
            "t.json", "{\"type\": \"dark\", \"colors\": {" + std::string(editor_colours) +
                          "}, \"tokenColors\": [{\"scope\": \"" + row[1] +
                          "\", \"settings\": {\"foreground\": \"#123457\"}}]}");
        ASSERT_TRUE(result.theme) << result.error;
        EXPECT_EQ(value_of(*result.theme, row[0]), bgr(0x123457)) << row[0] << " from " << row[1];
    }
}

TEST_F(ImportDocumented, Base16AndBase24Slots) {
    // Slot n has the colour 0x0101n0 (n from 0 to 0x17), so every slot tells itself apart.
    auto scheme = [](int slots) {
        std::string text = "system: base24\npalette:\n";
        for (int n = 0; n < slots; ++n) {
            char line[40];
            std::snprintf(line, sizeof line, "  base%02X: \"#0101%02x\"\n", n, n);
            text += line;
        }
        return text;
    };
    auto slot_colour = [](const std::string& slot) {
        return bgr(0x010100 + static_cast<unsigned>(std::stoul(slot.substr(4), nullptr, 16)));
    };
    auto base16 = import_file("16.yaml", scheme(16));
    auto base24 = import_file("24.yaml", scheme(24));
    ASSERT_TRUE(base16.theme) << base16.error;
    ASSERT_TRUE(base24.theme) << base24.error;
    int rows = 0;
    for (const auto& row : table("| Key | From | Key | From |")) {
        for (std::size_t i = 0; i + 1 < row.size(); i += 2) {
            if (row[i].empty()) continue;
            ++rows;
            std::string first = row[i + 1].substr(0, 6);
            std::size_t otherwise = row[i + 1].find(", else ");
            std::string fallback =
                otherwise == std::string::npos ? first : row[i + 1].substr(otherwise + 7, 6);
            EXPECT_EQ(value_of(*base24.theme, row[i]), slot_colour(first)) << row[i];
            EXPECT_EQ(value_of(*base16.theme, row[i]), slot_colour(fallback)) << row[i];
        }
    }
    EXPECT_EQ(rows, 29);
}

}  // namespace
}  // namespace huebox
