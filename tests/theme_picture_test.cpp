// A theme's picture: its layout keeps whole lines inside the picture at every usual font size,
// the theme's values paint the parts they name, and the picture file is written only where the
// mark allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "picture/picture.h"
#include "support/test_files.h"
#include "themes/theme_picture.h"

namespace huebox {
namespace {

using namespace std::string_literals;

ThemeEntries catalogue_look() {
    ThemeEntries look;
    for (const CatalogueRow& row : theme_key_catalogue())
        look.entries.push_back(
            {std::string(row.group), std::string(row.key), std::string(row.default_value)});
    return look;
}

void set(ThemeEntries& look, std::string_view key, std::string value) {
    for (ThemeEntry& e : look.entries)
        if (e.key == key) e.value = std::move(value);
}

ThemeEntries look_with_sizes(int editor_points, int panel_points) {
    ThemeEntries look = catalogue_look();
    set(look, "EditorFontSize", std::to_string(editor_points));
    set(look, "Font", "Segoe UI");
    set(look, "Fontsize", std::to_string(panel_points));
    return look;
}

bool inside(const DrawBox& box, const DrawBox& area) {
    return box.x >= area.x && box.y >= area.y && box.x + box.width <= area.x + area.width &&
           box.y + box.height <= area.y + area.height;
}

std::vector<const DrawStep*> texts_in(const Drawing& d, int font) {
    std::vector<const DrawStep*> texts;
    for (const DrawStep& s : d.steps)
        if (s.kind == DrawStep::Kind::text && s.font == font) texts.push_back(&s);
    return texts;
}

class PictureLayout : public ::testing::TestWithParam<int> {};

TEST_P(PictureLayout, KeepsEveryRunInsideItsPartOfThePicture) {
    const Drawing d = theme_picture_drawing(look_with_sizes(GetParam(), GetParam()));
    ASSERT_EQ(d.width, 1540);
    ASSERT_EQ(d.height, 866);
    const DrawBox picture{0, 0, d.width, d.height};
    const DrawBox editor{0, 0, 1540 - 368, d.height}, panel{1540 - 368, 0, 368, d.height};
    for (const DrawStep& s : d.steps) {
        EXPECT_TRUE(inside(s.box, picture)) << s.text << " at " << s.box.x << ", " << s.box.y;
        for (const DrawPoint& p : s.points)
            EXPECT_TRUE(p.x >= s.box.x && p.x <= s.box.x + s.box.width && p.y >= s.box.y &&
                        p.y <= s.box.y + s.box.height);
        if (s.kind != DrawStep::Kind::text) continue;
        EXPECT_TRUE(inside(s.box, s.font == 0 ? editor : panel)) << s.text;
        EXPECT_FALSE(s.text.empty());
    }
}

TEST_P(PictureLayout, ShowsOnlyWholeLinesAndAsManyAsFit) {
    const ThemeEntries look = look_with_sizes(GetParam(), GetParam());
    const Drawing d = theme_picture_drawing(look);
    const int em = d.fonts[0].pixel_height;
    EXPECT_EQ(em, (GetParam() * 192 + 36) / 72);
    // The line numbers: one per shown line, 1 to n, each in a box as high as its line.
    std::vector<const DrawStep*> numbers;
    for (const DrawStep* s : texts_in(d, 0))
        if (s->colour == look_colour(look, "LineNumberColor")) numbers.push_back(s);
    ASSERT_FALSE(numbers.empty());
    const int lh = numbers[0]->box.height;
    EXPECT_GE(lh * 5, em * 6) << "a line holds the cell of a usual fixed-pitch font";
    const int shown = std::min<int>(int(code_sample().lines.size()), (866 - numbers[0]->box.y) / lh);
    ASSERT_EQ(int(numbers.size()), shown);
    for (int i = 0; i < shown; ++i) {
        EXPECT_EQ(numbers[std::size_t(i)]->text, std::to_string(i + 1));
        EXPECT_EQ(numbers[std::size_t(i)]->box.y, numbers[0]->box.y + i * lh);
    }
    EXPECT_LE(numbers.back()->box.y + lh, 866);
    // Every run of code stands on a shown line, on the grid, and none overlaps another.
    std::map<int, std::vector<DrawBox>> lines;
    for (const DrawStep* s : texts_in(d, 0)) {
        EXPECT_EQ((s->box.y - numbers[0]->box.y) % lh, 0) << s->text;
        EXPECT_EQ(s->box.height, lh);
        EXPECT_EQ(s->box.width, int(s->text.size()) * s->advance) << s->text;
        lines[s->box.y].push_back(s->box);
    }
    EXPECT_EQ(int(lines.size()), shown);
    for (auto& [y, boxes] : lines) {
        std::ranges::sort(boxes, {}, &DrawBox::x);
        for (std::size_t i = 1; i < boxes.size(); ++i)
            EXPECT_LE(boxes[i - 1].x + boxes[i - 1].width, boxes[i].x) << "line at " << y;
    }
    // The panel's lines never overlap either.
    std::vector<DrawBox> panel;
    for (const DrawStep* s : texts_in(d, 1)) panel.push_back(s->box);
    EXPECT_GE(panel.size(), 2u);
    std::ranges::sort(panel, {}, [](const DrawBox& b) { return std::pair(b.y, b.x); });
    for (std::size_t i = 1; i < panel.size(); ++i)
        if (panel[i].y != panel[i - 1].y) {
            EXPECT_LE(panel[i - 1].y + panel[i - 1].height, panel[i].y);
        }
}

// The usual sizes, and the least and the greatest a font can have.
INSTANTIATE_TEST_SUITE_P(FontSizes, PictureLayout,
                         ::testing::Values(1, 8, 9, 10, 11, 12, 13, 14, 15, 16, 72),
                         [](const auto& info) { return std::to_string(info.param) + "pt"; });

TEST(PictureLayout, ShowsTheWholeSampleAtTheDefaultSizes) {
    const Drawing d = theme_picture_drawing(catalogue_look());
    std::set<std::string> panel;
    for (const DrawStep* s : texts_in(d, 1)) panel.insert(s->text);
    EXPECT_EQ(panel, (std::set<std::string>{"Procedures", "Explorer", "Shrink()", "Thumb",
                                            "Retry:", "Editor font", "Courier 10 pt",
                                            "Panel font", "system font"}));
    int numbers = 0;
    for (const DrawStep* s : texts_in(d, 0))
        numbers += s->colour == look_colour(catalogue_look(), "LineNumberColor");
    EXPECT_EQ(numbers, int(code_sample().lines.size()));
}

TEST(PictureLayout, CutsLongLinesAtACharacterAndDropsTheRest) {
    const Drawing d = theme_picture_drawing(look_with_sizes(40, 10));
    std::string code;
    for (const DrawStep* s : texts_in(d, 0)) {
        EXPECT_LE(s->box.x + s->box.width, 1540 - 368);
        code += s->text;
    }
    EXPECT_EQ(code.find("EndIf"), std::string::npos) << "line 13 is below the last one shown";
}

// Every colour key of the catalogue with a colour of its own, far from the others.
ThemeEntries look_of_distinct_colours() {
    ThemeEntries look = catalogue_look();
    int n = 0;
    for (ThemeEntry& e : look.entries)
        if (e.key.ends_with("Color")) {
            ++n;
            e.value = std::to_string(n * 151 % 256 << 16 | n * 97 % 256 << 8 | n * 53 % 256);
        }
    return look;
}

TEST(PictureLook, PaintsWithEveryColourOfTheTheme) {
    const ThemeEntries look = look_of_distinct_colours();
    const Drawing d = theme_picture_drawing(look);
    std::set<std::uint32_t> used{d.background};
    for (const DrawStep& s : d.steps) used.insert(s.colour);
    for (const ThemeEntry& e : look.entries) {
        // Only a disabled editor shows its colour, and the picture shows an editor at work.
        if (!e.key.ends_with("Color") || e.key == "DisabledBackColor") continue;
        const std::uint32_t bgr = std::stoul(e.value);
        const std::uint32_t rgb = (bgr & 0xFF) << 16 | (bgr & 0xFF00) | bgr >> 16;
        EXPECT_TRUE(used.contains(rgb)) << e.key;
        EXPECT_EQ(look_colour(look, e.key), rgb) << e.key;
    }
}

TEST(PictureLook, TakesTheDefaultWhereAValueIsMissingOrNoColour) {
    ThemeEntries look;
    look.entries = {{"Editor", "BackgroundColor", "abc"},
                    {"editor", "normaltextcolor", "255"},  // names match as the store's do
                    {"ToolsPanel", "CommentColor", "65280"},  // not the key's group
                    {"Editor", "StringColor", "16777216"},
                    {"Editor", "NumberColor", "65280"},
                    {"Editor", "NumberColor", "16711680"}};  // the last one counts
    EXPECT_EQ(look_colour(look, "BackgroundColor"), 0xFFFFDFu);  // 14680063 as 0xRRGGBB
    EXPECT_EQ(look_colour(look, "NormalTextColor"), 0xFF0000u);
    EXPECT_EQ(look_colour(look, "CommentColor"), 0x00AAAAu);
    EXPECT_EQ(look_colour(look, "StringColor"), 0u);
    EXPECT_EQ(look_colour(look, "NumberColor"), 0x0000FFu);
}

struct FontCase {
    const char* name;
    const char* size;
    const char* style;
    PictureFont expected;
};

TEST(PictureLook, ReadsTheFontsFaceSizeAndStyle) {
    const FontCase cases[] = {
        {"Consolas", "11", "", {"Consolas", 11, false, false}},
        {"Consolas", "11", "256", {"Consolas", 11, true, false}},
        {"Consolas", "11", "512", {"Consolas", 11, false, true}},
        {"Consolas", "11", "768", {"Consolas", 11, true, true}},
        {"Courier New", "0", "x", {"Courier New", 10, false, false}},
        {"Courier New", "73", "", {"Courier New", 10, false, false}},
        {"Courier New", "12pt", "", {"Courier New", 10, false, false}},
        {"", "72", "", {"", 72, false, false}},
    };
    for (const FontCase& c : cases) {
        ThemeEntries look = catalogue_look();
        set(look, "EditorFontName", c.name);
        set(look, "EditorFontSize", c.size);
        set(look, "EditorFontStyle", c.style);
        const PictureFont f = editor_font(look);
        EXPECT_EQ(f.face, c.expected.face) << c.name << " " << c.size << " " << c.style;
        EXPECT_EQ(f.points, c.expected.points) << c.name << " " << c.size << " " << c.style;
        EXPECT_EQ(f.bold, c.expected.bold) << c.style;
        EXPECT_EQ(f.italic, c.expected.italic) << c.style;
    }
    ThemeEntries panel = catalogue_look();
    set(panel, "Font", "Segoe UI");
    set(panel, "FontStyle", "256");
    const PictureFont f = panel_font(panel);
    EXPECT_EQ(f.face, "Segoe UI");
    EXPECT_EQ(f.points, 12);
    EXPECT_TRUE(f.bold);
    const Drawing d = theme_picture_drawing(panel);
    EXPECT_EQ(d.fonts[1].face, "Segoe UI");
    EXPECT_EQ(d.fonts[1].pixel_height, 32);
    EXPECT_TRUE(d.fonts[1].bold);
    EXPECT_TRUE(d.fonts[0].fixed_pitch);
    EXPECT_FALSE(d.fonts[1].fixed_pitch);
    // A UTF-8 look's face reaches the platform single-byte.
    ThemeEntries utf8 = catalogue_look();
    utf8.utf8 = true;
    set(utf8, "EditorFontName", "Caf\xC3\xA9 Mono");
    EXPECT_EQ(editor_font(utf8).face, "Caf\xE9 Mono");
}

TEST(PictureDigest, ChangesWithEachOfTheValues) {
    const ThemeEntries base = catalogue_look();
    std::set<std::string> digests{look_digest(base)};
    for (std::size_t i = 0; i < base.entries.size(); ++i) {
        ThemeEntries changed = base;
        changed.entries[i].value += "1";
        EXPECT_TRUE(digests.insert(look_digest(changed)).second) << changed.entries[i].key;
    }
    ThemeEntries utf8 = base;
    utf8.utf8 = true;
    EXPECT_TRUE(digests.insert(look_digest(utf8)).second);
    EXPECT_EQ(look_digest(base).size(), 16u);
}

TEST(PictureDigest, DependsOnTheLookNotOnItsEntries) {
    const ThemeEntries base = catalogue_look();
    ThemeEntries reversed = base;
    std::ranges::reverse(reversed.entries);
    reversed.entries.push_back({"Editor", "SomethingElse", "1"});
    EXPECT_EQ(look_digest(reversed), look_digest(base));
    EXPECT_EQ(look_digest(ThemeEntries{}), look_digest(base)) << "missing keys show defaults";
}

// --- The picture file ---

class PictureFile : public test::TempFolder {
public:
    void SetUp() override {
        test::TempFolder::SetUp();
        os.draw_picture = [this](const Drawing& d) {
            ++drawn;
            return system_platform().draw_picture(d);
        };
    }
    std::string picture_path() const { return path("Ocean.png"); }
    PictureOutcome write(const ThemeEntries& look) {
        return write_theme_picture(os, picture_path(), look);
    }

    Platform os = system_platform();
    int drawn = 0;
};

std::string png_bytes(const std::vector<std::pair<std::string, std::string>>& texts) {
    const Picture p{2, 2, false, std::vector<std::uint8_t>(12, 7)};
    const std::vector<std::uint8_t> png = encode_png(p, texts);
    return {png.begin(), png.end()};
}

struct Before {
    const char* what;
    std::optional<std::string> bytes;  // nothing: no file
    PictureOutcome outcome;
};

TEST_F(PictureFile, WritesOnlyWhereTheMarkAllows) {
    const ThemeEntries look = look_of_distinct_colours();
    const std::string same = png_bytes({{"Software", "Huebox"}, {"Huebox look", look_digest(look)}});
    const Before cases[] = {
        {"no file", std::nullopt, PictureOutcome::written},
        {"an empty file", "", PictureOutcome::written},
        {"our picture of another look",
         png_bytes({{"Software", "Huebox"}, {"Huebox look", look_digest(catalogue_look())}}),
         PictureOutcome::written},
        {"our mark without a look", png_bytes({{"Software", "Huebox"}}), PictureOutcome::written},
        {"our picture of this look", same, PictureOutcome::unchanged},
        {"a PNG without text", png_bytes({}), PictureOutcome::kept_user_picture},
        {"a PNG of another program", png_bytes({{"Software", "Paint"}, {"Huebox look", "x"}}),
         PictureOutcome::kept_user_picture},
        {"a bitmap", "BM\x36\0\0\0\0\0\0\0\x36\0\0\0", PictureOutcome::kept_user_picture},
        {"a cut PNG", same.substr(0, 20), PictureOutcome::kept_user_picture},
    };
    for (const Before& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(picture_path());
        if (c.bytes) test::TempFolder::write("Ocean.png", *c.bytes);
        drawn = 0;
        EXPECT_EQ(write(look), c.outcome);
        const std::string after = read("Ocean.png");
        if (c.outcome == PictureOutcome::written) {
            EXPECT_EQ(drawn, 1);
            std::optional<Picture> picture =
                decode_png(std::vector<std::uint8_t>(after.begin(), after.end()));
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->width, 1540);
            EXPECT_EQ(picture->height, 866);
            // The mark stands before the pixels, where the next write looks for it.
            const std::size_t mark = after.find("tEXtSoftware\0Huebox"s);
            EXPECT_LT(mark, after.find("IDAT"));
            EXPECT_LT(after.find("tEXtHuebox look\0"s + look_digest(look)), after.find("IDAT"));
            EXPECT_EQ(write(look), PictureOutcome::unchanged);
        } else {
            EXPECT_EQ(drawn, 0) << "decided without drawing";
            EXPECT_EQ(after, *c.bytes);
        }
    }
}

TEST_F(PictureFile, WritesTheLooksOwnPicture) {
    ThemeEntries look = catalogue_look();
    ASSERT_EQ(write(look), PictureOutcome::written);
    const std::string first = read("Ocean.png");
    set(look, "BackgroundColor", "255");
    ASSERT_EQ(write(look), PictureOutcome::written);
    const std::string second = read("Ocean.png");
    EXPECT_NE(first, second);
    std::optional<Picture> picture =
        decode_png(std::vector<std::uint8_t>(second.begin(), second.end()));
    ASSERT_TRUE(picture);
    // Below the last line of code, at the editor's right: the editor's background.
    const std::size_t at = (std::size_t(865) * 1540 + 1000) * 3;
    EXPECT_EQ(picture->pixels[at], 255);
    EXPECT_EQ(picture->pixels[at + 1], 0);
    EXPECT_EQ(picture->pixels[at + 2], 0);
}

TEST_F(PictureFile, FailsWithoutTouchingWhatIsThere) {
    const ThemeEntries look = catalogue_look();
    std::filesystem::create_directory(picture_path());
    EXPECT_EQ(write(look), PictureOutcome::failed);
    std::filesystem::remove(picture_path());
    EXPECT_EQ(write_theme_picture(os, path("no such folder/Ocean.png"), look),
              PictureOutcome::failed);

    const std::string older =
        png_bytes({{"Software", "Huebox"}, {"Huebox look", look_digest(ThemeEntries{{}, true})}});
    test::TempFolder::write("Ocean.png", older);
    os.draw_picture = [](const Drawing&) { return std::optional<Picture>(); };
    EXPECT_EQ(write(look), PictureOutcome::failed);
    EXPECT_EQ(read("Ocean.png"), older);
}

TEST_F(PictureFile, AFailedWriteLeavesNoHalfPicture) {
    const ThemeEntries look = catalogue_look();
    Platform failing = os;
    failing.file_write = [this](FileHandle f, const void* data, std::uint32_t count) {
        return os.file_write(f, data, count / 2);  // the disk fills up half way
    };
    EXPECT_EQ(write_theme_picture(failing, picture_path(), look), PictureOutcome::failed);
    EXPECT_EQ(read("Ocean.png"), "");
    EXPECT_EQ(write(look), PictureOutcome::written) << "an empty file is nobody's picture";
}

}  // namespace
}  // namespace huebox
