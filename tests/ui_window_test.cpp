// The theme manager driven through a scripted window: start-up, the list, the preview, Set
// Theme, saving, and what the state file holds afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "support/fake_platform.h"
#include "support/png_writer.h"
#include "themes/themes.h"
#include "ui/ui.h"

namespace huebox {
namespace {

class Window : public test::TempFolder {
public:
    void SetUp() override {
        TempFolder::SetUp();
        std::filesystem::create_directories(dir / "tool" / "Themes");
        std::filesystem::create_directories(dir / "appdata" / "huebox");
        sys.exe = path("tool") + "\\Huebox.exe";
        sys.app_data = path("appdata");
        ide = path("ide") + "\\PureBasic.exe";
        sys.env = {{"PB_TOOL_IDE", ide}, {"PB_TOOL_MainWindow", "4242"}};
        write("PureBasic.prefs", "[Editor]\r\nBackgroundColor = 1\r\n");  // not the built-in look
        theme("Ocean", "Ann", "01.01.2020", "http://ocean");
        theme("Forest", "Bob", "02.02.2020", "");
    }
    void TearDown() override {
        close(store, sys.os);
        TempFolder::TearDown();
    }
    void theme(const std::string& name, const std::string& author, const std::string& created,
               const std::string& url) {
        write("tool/Themes/" + name + ".prefs",
              "[_Theme_Info_]\r\nAutor = " + author + "\r\nCreated = " + created +
                  "\r\nAutorWebSite = " + url + "\r\n[Editor]\r\n");
    }
    void state(const std::string& used, const std::string& misc = "") {
        write("appdata/huebox/huebox.prefs", "[" + ide +
                                                 "]\r\nPath_To_Prefs = " + path("PureBasic.prefs") +
                                                 "\r\nUsedTheme = " + used + "\r\n" + misc);
    }
    void picture(const std::string& name, int w, int h, bool alpha = false) {
        const std::vector<std::uint8_t> bytes =
            test::make_png({w, h, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, 8});
        write("tool/Themes/" + name + ".png", std::string(bytes.begin(), bytes.end()));
    }
    std::optional<std::pair<int, int>> shown() {
        const std::optional<Picture>& p = sys.window.at(preview_box).picture;
        if (!p) return std::nullopt;
        return std::make_pair(p->width, p->height);
    }
    // Selects item i of the list, as the user does, and gives the list's event.
    void select(int i) {
        sys.window.steps.push_back([this, i] {
            sys.window.at(theme_list).selection = i;
            return WindowEvent{WindowEvent::Kind::control_event, theme_list};
        });
    }
    void press(int control) {
        sys.window.steps.push_back([control] {
            return WindowEvent{WindowEvent::Kind::control_event, control};
        });
    }
    void type(int control, const std::string& text) {
        sys.window.steps.push_back([this, control, text] {
            sys.window.at(control).text = text;
            return WindowEvent{WindowEvent::Kind::control_event, control};
        });
    }
    void run() { run_theme_manager(app, store, sys.os); }
    // Another window start, from the files as they are now.
    void run_anew() {
        sys.window = {};
        app = {};
        run();
    }
    int index_of(const std::string& name) {
        auto& items = sys.window.at(theme_list).items;
        return int(std::find(items.begin(), items.end(), name) - items.begin());
    }
    std::string selected() {
        auto& c = sys.window.at(theme_list);
        return c.selection < 0 ? "(none)" : c.items[std::size_t(c.selection)];
    }

    test::FakeSystem sys;
    PreferenceStore store;
    AppState app;
    std::string ide;
};

TEST_F(Window, LayoutInCreationOrder) {
    state("Ocean");
    run();
    EXPECT_TRUE(sys.window.title.rfind("Huebox ", 0) == 0);
    std::string order;
    for (const ControlSpec& c : sys.window.created) order += std::to_string(c.number) + ",";
    EXPECT_EQ(order, "-1,0,-1,1,-1,2,3,4,5,-1,-1,6,-1,7,-1,8,9,-1,10,");
    const ControlSpec& box = sys.window.at(preview_box).layout;
    EXPECT_EQ(std::tie(box.x, box.y, box.width, box.height), std::make_tuple(240, 10, 770, 502));
    EXPECT_EQ(sys.window.at(set_theme_button).layout.kind, ControlKind::default_button);
    EXPECT_EQ(sys.window.at(set_theme_button).layout.tooltip,
              "IDE will restart, so make sure, all of your open sources have been saved!");
    EXPECT_EQ(sys.window.at(new_created).text, "05.03.2011");
}

TEST_F(Window, StartSelectsTheThemeInUseAndShowsIt) {
    state("Ocean", "[Misc]\r\nDefaultAutor = Me\r\nDefaultURL = http://me\r\n");
    run();
    EXPECT_EQ(selected(), "Ocean");
    EXPECT_FALSE(sys.window.at(set_theme_button).enabled);
    EXPECT_EQ(sys.window.at(info_author).text, "Ann");
    EXPECT_EQ(sys.window.at(info_link).text, "http://ocean");
    EXPECT_EQ(sys.window.at(new_author).text, "Me");
    EXPECT_EQ(sys.window.at(new_url).text, "http://me");
    EXPECT_FALSE(exists("tool/Themes/MyOwnTheme.prefs"));
}

// The IDE may hand its path in quotes: the window reads and writes the group the installer
// recorded, unquoted.
TEST_F(Window, QuotedIdePathNamesTheRecordedGroup) {
    state("Ocean");
    sys.env["PB_TOOL_IDE"] = "\"" + ide + "\"";
    sys.window.steps.push_back([this] {
        sys.window.at(theme_list).selection = index_of("Forest");
        return WindowEvent{WindowEvent::Kind::control_event, theme_list};
    });
    press(set_theme_button);
    run();
    EXPECT_FALSE(exists("tool/Themes/MyOwnTheme.prefs"));  // Ocean was found in use
    EXPECT_EQ(read("appdata/huebox/huebox.prefs"),
              "[" + ide + "]\r\nPath_To_Prefs = " + path("PureBasic.prefs") +
                  "\r\nUsedTheme = Forest\r\nSetNewTheme = Forest\r\n");
}

TEST_F(Window, FirstUseSavesTheOwnLookAndSelectsIt) {
    run();  // no state file: no settings path, so nothing to capture and nothing saved
    EXPECT_FALSE(exists("tool/Themes/MyOwnTheme.prefs"));
    EXPECT_EQ(selected(), "(none)");

    sys.window = {};
    app = {};
    write("appdata/huebox/huebox.prefs",
          "[" + ide + "]\r\nPath_To_Prefs = " + path("PureBasic.prefs") + "\r\n");
    const std::string before = read("appdata/huebox/huebox.prefs");
    run();
    EXPECT_EQ(read("tool/Themes/MyOwnTheme.prefs").substr(0, 55),
              "[_Theme_Info_]\r\nAutor = \r\nCreated = \r\nAutorWebSite = \r\n");
    EXPECT_EQ(selected(), "MyOwnTheme");
    EXPECT_FALSE(sys.window.at(set_theme_button).enabled);
    EXPECT_EQ(read("appdata/huebox/huebox.prefs"), before);  // used_theme in memory only
}

// Two IDEs share one Huebox: the first kept its look as MyOwnTheme and switched away; the
// first use of the second keeps its own look apart, and the first one's way back stays.
TEST_F(Window, FirstUseNeverReplacesAnotherLooksWayBack) {
    const std::string other_way_back =
        "[_Theme_Info_]\r\nAutor = \r\n[Editor]\r\nBackgroundColor = 2\r\n";
    write("tool/Themes/MyOwnTheme.prefs", other_way_back);
    state("");
    run();
    EXPECT_EQ(read("tool/Themes/MyOwnTheme.prefs"), other_way_back);
    ASSERT_TRUE(exists("tool/Themes/MyOwnTheme (ide).prefs"));
    EXPECT_NE(read("tool/Themes/MyOwnTheme (ide).prefs").find("\r\nBackgroundColor = 1\r\n"),
              std::string::npos);
    EXPECT_EQ(selected(), "MyOwnTheme (ide)");

    // The next start, no theme set yet: the same name, and the file is not written again.
    write("tool/Themes/MyOwnTheme (ide).prefs",
          "[_Theme_Info_]\r\nAutor = Kept\r\n[EDITOR]\r\nbackgroundcolor = 1\r\nNewColor = 3\r\n");
    const std::string kept = read("tool/Themes/MyOwnTheme (ide).prefs");
    run_anew();
    EXPECT_EQ(read("tool/Themes/MyOwnTheme (ide).prefs"), kept);
    EXPECT_EQ(read("tool/Themes/MyOwnTheme.prefs"), other_way_back);
    EXPECT_FALSE(exists("tool/Themes/MyOwnTheme (ide) 2.prefs"));
    EXPECT_EQ(selected(), "MyOwnTheme (ide)");

    // Its state file lost while in yet another look: that look gets a name of its own too.
    write("PureBasic.prefs", "[Editor]\r\nBackgroundColor = 4\r\n");
    run_anew();
    EXPECT_EQ(read("tool/Themes/MyOwnTheme (ide).prefs"), kept);
    EXPECT_NE(read("tool/Themes/MyOwnTheme (ide) 2.prefs").find("\r\nBackgroundColor = 4\r\n"),
              std::string::npos);
    EXPECT_EQ(selected(), "MyOwnTheme (ide) 2");
}

// A MyOwnTheme that holds the look already is left as it is (author data, more keys).
TEST_F(Window, FirstUseLeavesAThemeHoldingTheLookAlone) {
    const std::string same =
        "[_Theme_Info_]\r\nAutor = Me\r\n[editor]\r\nBACKGROUNDCOLOR = 1\r\nNewColor = 3\r\n";
    write("tool/Themes/MyOwnTheme.prefs", same);
    state("");
    run();
    EXPECT_EQ(read("tool/Themes/MyOwnTheme.prefs"), same);
    EXPECT_EQ(selected(), "MyOwnTheme");
    EXPECT_EQ(sys.window.at(theme_list).items.size(), 3u);  // nothing new
}

// The IDE's folder names its way back as a plain file name.
TEST_F(Window, FirstUseNamesTheLookAfterTheIdesFolder) {
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\PB 6: <new>?. \\PureBasic.exe", "MyOwnTheme (PB 6 new)"},
        {"C:\\Tools\\*|/PureBasic.exe", "MyOwnTheme 2"},  // nothing left of the folder's name
        {"PureBasic.exe", "MyOwnTheme 2"},
    };
    for (const auto& [ide_path, name] : cases) {
        std::filesystem::remove_all(dir / "tool" / "Themes");
        std::filesystem::create_directories(dir / "tool" / "Themes");
        write("tool/Themes/MyOwnTheme.prefs", "[Editor]\r\nBackgroundColor = 2\r\n");
        ide = ide_path;
        sys.env["PB_TOOL_IDE"] = ide;
        state("");
        run_anew();
        EXPECT_TRUE(exists("tool/Themes/" + name + ".prefs")) << ide_path;
        EXPECT_EQ(selected(), name) << ide_path;
    }
}

TEST_F(Window, BuiltInLookIsDefault) {
    std::string defaults = "";
    std::string_view group;
    for (const CatalogueRow& r : theme_key_catalogue()) {
        if (r.group != group) defaults += "[" + std::string(group = r.group) + "]\r\n";
        defaults += std::string(r.key) + "=" + std::string(r.default_value) + "\r\n";
    }
    write("PureBasic.prefs", defaults);
    theme("Default", "", "", "");
    write("appdata/huebox/huebox.prefs",
          "[" + ide + "]\r\nPath_To_Prefs = " + path("PureBasic.prefs") + "\r\n");
    run();
    EXPECT_EQ(selected(), "Default");
    EXPECT_FALSE(exists("tool/Themes/MyOwnTheme.prefs"));
}

TEST_F(Window, ListingRules) {
    std::filesystem::create_directories(dir / "tool" / "Themes" / "Extra.prefs");
    theme("A.B", "", "", "");
    theme("ocean", "", "", "");
    std::filesystem::remove(dir / "tool" / "Themes" / "Ocean.prefs");
    write("tool/Themes/notes.txt", "");
    state("Ocean");  // "ocean" is another theme: letter case counts
    run();
    auto items = sys.window.at(theme_list).items;
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<std::string>{"A.B", "Forest", "ocean"}));
    EXPECT_EQ(selected(), "(none)");
    EXPECT_FALSE(sys.window.at(set_theme_button).enabled);
    EXPECT_EQ(sys.window.at(info_author).text, "");
}

TEST_F(Window, SelectingRefreshesAndEnablesSetTheme) {
    state("Ocean");
    auto pick = [this](const std::string& name) {
        sys.window.steps.push_back([this, name] {
            sys.window.at(theme_list).selection = index_of(name);
            return WindowEvent{WindowEvent::Kind::control_event, theme_list};
        });
    };
    auto then = [this](std::function<void()> check) {
        sys.window.steps.push_back([check] {
            check();
            return WindowEvent{WindowEvent::Kind::control_event, -1};  // an event nobody handles
        });
    };
    pick("Forest");
    then([this] {
        EXPECT_TRUE(sys.window.at(set_theme_button).enabled);
        EXPECT_EQ(sys.window.at(info_author).text, "Bob");
        EXPECT_EQ(sys.window.at(info_link).text, "");  // no web address: the link is emptied
        std::filesystem::remove(dir / "tool" / "Themes" / "Ocean.prefs");
    });
    pick("Ocean");  // its file is gone since the list was filled
    then([this] {
        EXPECT_FALSE(sys.window.at(set_theme_button).enabled);
        EXPECT_EQ(sys.window.at(info_author).text, "Bob");  // what was shown stays
    });
    press(info_link);  // Forest's link is still the empty one shown: nothing opens
    run();
    EXPECT_TRUE(sys.shell_opened.empty());
    EXPECT_TRUE(sys.window.steps.empty());
}

TEST_F(Window, PreviewPictureIsFittedAndReplaced) {
    state("Ocean");
    picture("Ocean", 1540, 501);
    picture("Forest", 1000, 1000, true);
    run();
    ASSERT_TRUE(sys.window.at(preview_box).picture);
    EXPECT_EQ(sys.window.at(preview_box).picture->width, 770);
    EXPECT_EQ(sys.window.at(preview_box).picture->height, 250);

    sys.window.at(theme_list).selection = index_of("Forest");
    refresh_preview(app, store, sys.os);
    ASSERT_TRUE(sys.window.at(preview_box).picture);
    EXPECT_TRUE(sys.window.at(preview_box).picture->has_alpha);
    EXPECT_EQ(sys.window.at(preview_box).picture->width, 502);

    picture("Forest", 10000, 4);  // its height rounds to 0: no picture
    refresh_preview(app, store, sys.os);
    EXPECT_FALSE(sys.window.at(preview_box).picture);
    write("tool/Themes/Forest.png", "nope");
    refresh_preview(app, store, sys.os);
    EXPECT_FALSE(sys.window.at(preview_box).picture);
}

TEST_F(Window, PreviewFitsTheAreaAtTheWindowsDpi) {
    state("Ocean");
    picture("Ocean", 1920, 1080);
    sys.os.window_dpi = [] { return 144; };
    run();
    EXPECT_EQ(shown(), std::make_pair(1155, 650));
}

TEST_F(Window, NewDpiFitsThePictureAgainFromItsFile) {
    state("Ocean");
    picture("Ocean", 1920, 1080);
    int dpi = 96;
    sys.os.window_dpi = [&dpi] { return dpi; };
    sys.window.steps.push_back([&] {
        EXPECT_EQ(shown(), std::make_pair(770, 433));
        picture("Ocean", 1024, 768);  // a new refresh reads the file again
        dpi = 144;
        return WindowEvent{WindowEvent::Kind::rescaled};
    });
    run();
    EXPECT_EQ(shown(), std::make_pair(1004, 753));
    EXPECT_EQ(sys.window.pictures_shown, 2);
    EXPECT_FALSE(sys.window.at(set_theme_button).enabled);
    EXPECT_EQ(sys.window.at(info_author).text, "Ann");
}

TEST_F(Window, NewDpiWithNothingSelectedChangesNothing) {
    std::filesystem::remove_all(dir / "tool" / "Themes");  // Set Theme then stays enabled
    state("Ocean");
    sys.window.steps.push_back([] { return WindowEvent{WindowEvent::Kind::rescaled}; });
    run();
    EXPECT_TRUE(sys.window.steps.empty());
    EXPECT_TRUE(sys.window.at(set_theme_button).enabled);
    EXPECT_EQ(sys.window.pictures_shown, 0);
}

// At 144 DPI the window shows every length of the layout 1.5 times, halves rounded up; the
// rectangles below are worked out by hand from the layout, most of them with a half to round.
// Each length is rounded on its own, which must push no control out of the client area or out
// of its frame, nor into a neighbour.
TEST_F(Window, LayoutAt144Dpi) {
    using Rect = std::array<int, 4>;  // x, y, width, height
    const auto at_144 = [](const ControlSpec& c) {
        return Rect{dpi_scaled(c.x, 144), dpi_scaled(c.y, 144), dpi_scaled(c.width, 144),
                    dpi_scaled(c.height, 144)};
    };
    state("Ocean");
    run();
    ASSERT_TRUE(sys.window.open);  // the fake opens 1024 x 525 only
    const Rect client{0, 0, dpi_scaled(1024, 144), dpi_scaled(525, 144)};
    EXPECT_EQ(client, (Rect{0, 0, 1536, 788}));
    const auto by_text = [this](const std::string& text) {
        return *std::find_if(sys.window.created.begin(), sys.window.created.end(),
                             [&](const ControlSpec& c) { return c.text == text; });
    };
    const std::pair<ControlSpec, Rect> worked[] = {
        {by_text("Select Theme"), {15, 15, 323, 270}},
        {sys.window.at(theme_list).layout, {30, 53, 285, 33}},
        {by_text("Author:"), {30, 105, 89, 30}},
        {sys.window.at(info_author).layout, {120, 102, 195, 33}},
        {sys.window.at(preview_box).layout, {360, 15, 1155, 753}},
        {sys.window.at(set_theme_button).layout, {86, 240, 180, 36}},
        {by_text("Save new Theme"), {15, 300, 323, 230}},
        {by_text("Import Theme"), {15, 545, 323, 89}},
        {sys.window.at(import_theme_button).layout, {86, 582, 180, 36}},
    };
    for (const auto& [control, want] : worked) EXPECT_EQ(at_144(control), want) << control.text;

    const auto inside = [](const Rect& a, const Rect& b) {
        return a[0] >= b[0] && a[1] >= b[1] && a[0] + a[2] <= b[0] + b[2] &&
               a[1] + a[3] <= b[1] + b[3];
    };
    const auto apart = [](const Rect& a, const Rect& b) {
        return a[0] + a[2] <= b[0] || b[0] + b[2] <= a[0] || a[1] + a[3] <= b[1] ||
               b[1] + b[3] <= a[1];
    };
    const std::vector<ControlSpec>& all = sys.window.created;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Rect a = at_144(all[i]);
        EXPECT_TRUE(inside(a, client)) << "control " << i << " in creation order";
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            const Rect b = at_144(all[j]);
            const bool a_frame = all[i].kind == ControlKind::frame;
            const bool b_frame = all[j].kind == ControlKind::frame;
            const bool fits = apart(a, b) || (a_frame && !b_frame && inside(b, a)) ||
                              (b_frame && !a_frame && inside(a, b));
            EXPECT_TRUE(fits) << "controls " << i << " and " << j << " in creation order";
        }
    }
}

TEST_F(Window, SetThemeRecordsClosesTheIdeAndStoresDefaults) {
    state("Ocean");
    sys.window.steps.push_back([this] {
        sys.window.at(theme_list).selection = index_of("Forest");
        return WindowEvent{WindowEvent::Kind::control_event, theme_list};
    });
    type(new_author, "Zoe");
    press(set_theme_button);
    press(save_theme_button);  // never reached: Set Theme ends the window
    run();
    EXPECT_EQ(
        read("appdata/huebox/huebox.prefs"),
        "[" + ide + "]\r\nPath_To_Prefs = " + path("PureBasic.prefs") +
            "\r\nUsedTheme = Forest\r\nSetNewTheme = Forest\r\n[Misc]\r\nDefaultAutor = Zoe\r\n");
    EXPECT_EQ(sys.closed_windows, std::vector<std::int64_t>{4242});
    EXPECT_TRUE(sys.window.closed);
    EXPECT_TRUE(sys.asked.empty());
}

TEST_F(Window, SetThemeOutsideTheIdeWritesNothingAndStaysOpen) {
    state("Ocean");
    sys.env.erase("PB_TOOL_IDE");
    const std::string before = read("appdata/huebox/huebox.prefs");
    select(1);
    press(set_theme_button);
    bool still_open = false;
    sys.window.steps.push_back([&] {
        still_open = true;
        return WindowEvent{WindowEvent::Kind::close_request};
    });
    run();
    EXPECT_TRUE(still_open);
    EXPECT_EQ(read("appdata/huebox/huebox.prefs"), before);
    EXPECT_TRUE(sys.closed_windows.empty());
}

// A switch that cannot be recorded would leave the IDE closed for good: it stays open and the
// user is told.
TEST_F(Window, SetThemeThatCannotBeRecordedKeepsTheIdeOpen) {
    state("Ocean");
    const std::string before = read("appdata/huebox/huebox.prefs");
    PreferenceStore other;  // another run holds the state file for writing throughout
    ASSERT_TRUE(open_file(other, sys.os, path("appdata/huebox/huebox.prefs")));
    sys.window.steps.push_back([this] {
        sys.window.at(theme_list).selection = index_of("Forest");
        return WindowEvent{WindowEvent::Kind::control_event, set_theme_button};
    });
    run();
    close(other, sys.os);
    EXPECT_LE(sys.now - 1000, wait_limit_ms + 100);  // the one wait for it ends at its limit
    EXPECT_EQ(read("appdata/huebox/huebox.prefs"), before);
    EXPECT_TRUE(sys.closed_windows.empty());
    EXPECT_FALSE(sys.window.closed);
    ASSERT_FALSE(sys.asked.empty());
    EXPECT_EQ(sys.asked.front(), "Error!|Unable to set the theme Forest!\n" + path("appdata") +
                                     "\\Huebox\\Huebox.prefs cannot be written.");
}

TEST_F(Window, SetThemeWhoseWriteBackFailsKeepsTheIdeOpen) {
    state("Ocean");
    const std::string before = read("appdata/huebox/huebox.prefs");
    sys.os.file_write = [](FileHandle, const void*, std::uint32_t) {
        return std::optional<std::uint32_t>();  // a full disk
    };
    sys.window.steps.push_back([this] {
        sys.window.at(theme_list).selection = index_of("Forest");
        return WindowEvent{WindowEvent::Kind::control_event, set_theme_button};
    });
    run();
    EXPECT_EQ(read("appdata/huebox/huebox.prefs"), before);
    EXPECT_TRUE(sys.closed_windows.empty());
    ASSERT_FALSE(sys.asked.empty());
    EXPECT_EQ(sys.asked.front().substr(0, 36), "Error!|Unable to set the theme Fores");
}

// The state file would give " Dark " back as "Dark": the IDE must not close for that switch.
TEST_F(Window, ThemeNamedWithOuterBlanksCannotBeSet) {
    state("Ocean");
    theme(" Dark ", "Al", "", "");
    const std::string before = read("appdata/huebox/huebox.prefs");
    sys.window.steps.push_back([this] {
        sys.window.at(theme_list).selection = index_of(" Dark ");
        return WindowEvent{WindowEvent::Kind::control_event, theme_list};
    });
    sys.window.steps.push_back([this] {
        EXPECT_FALSE(sys.window.at(set_theme_button).enabled);
        EXPECT_EQ(sys.window.at(info_author).text, "Al");  // still previewed
        return WindowEvent{WindowEvent::Kind::control_event, set_theme_button};
    });
    run();
    EXPECT_EQ(read("appdata/huebox/huebox.prefs"), before);
    EXPECT_TRUE(sys.closed_windows.empty());
    EXPECT_FALSE(sys.window.closed);
}

// Each Set Theme that names a theme leaves a line in the log beside the state file.
TEST_F(Window, SetThemeLogsTheOutcomeWithItsCause) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string theme;
        std::string line;  // after the time, <appdata> for its folder; "" for no log at all
    };
    const Case cases[] = {
        {"recorded", [] {}, "Forest", "Set Theme \"Forest\": recorded"},
        {"state file read-only",
         [&] { sys.read_only_files.push_back(path("appdata") + "\\Huebox\\Huebox.prefs"); },
         "Forest",
         "Set Theme \"Forest\": refused: <appdata>\\Huebox\\Huebox.prefs: Access is denied."},
        {"outer blanks", [&] { theme(" Dark ", "Al", "", ""); }, " Dark ",
         "Set Theme \" Dark \": refused: the theme's name is not a file in Themes"},
        {"device name", [&] { theme("Nul.txt", "Al", "", ""); }, "Nul.txt",
         "Set Theme \"Nul.txt\": refused: the theme's name is not a file in Themes"},
        {"outside the IDE", [&] { sys.env.erase("PB_TOOL_IDE"); }, "Forest", ""},
    };
    for (const Case& c : cases) {
        state("Ocean");
        std::filesystem::remove(dir / "appdata" / "huebox" / "huebox.log");
        c.arrange();
        sys.window = {};
        app = {};
        sys.window.steps.push_back([this, &c] {
            sys.window.at(theme_list).selection = index_of(c.theme);
            return WindowEvent{WindowEvent::Kind::control_event, set_theme_button};
        });
        run();
        std::string line = c.line;
        if (const std::size_t at = line.find("<appdata>"); at != std::string::npos)
            line.replace(at, 9, path("appdata"));
        if (line.empty()) {
            EXPECT_FALSE(exists("appdata/huebox/huebox.log")) << c.what;
        } else {
            EXPECT_EQ(read("appdata/huebox/huebox.log"), "2011-03-05 14:07:09 " + line + "\r\n")
                << c.what;
        }
        sys.read_only_files.clear();
        sys.refusal_text.clear();
        sys.env["PB_TOOL_IDE"] = ide;
    }
}

TEST_F(Window, ClosingWithUnchangedPanelDoesNotRewrite) {
    state("Ocean", "[Misc]\r\nDefaultAutor = Me\r\n");
    int writes = 0;
    auto real_write = sys.os.file_write;
    sys.os.file_write = [&](FileHandle h, const void* d, std::uint32_t n) {
        ++writes;
        return real_write(h, d, n);
    };
    run();
    EXPECT_EQ(writes, 0);

    type(new_url, "http://new");
    run();
    EXPECT_EQ(read("appdata/huebox/huebox.prefs")
                  .substr(read("appdata/huebox/huebox.prefs").find("[Misc]")),
              "[Misc]\r\nDefaultAutor = Me\r\nDefaultURL = http://new\r\n");
}

TEST_F(Window, ClosingDoesNotWaitForAStateFileThatCannotBeWritten) {
    state("Ocean");
    auto real_open = sys.os.file_open;
    sys.os.file_open = [&](const std::string& p, FileAccess a, FileShare s, FileDisposition d) {
        if (p.find("Huebox.prefs") != std::string::npos && a == FileAccess::read_write)
            return std::optional<FileHandle>();  // the read-only attribute
        return real_open(p, a, s, d);
    };
    type(new_url, "http://new");
    run();
    EXPECT_EQ(sys.now, 1000u);
}

TEST_F(Window, OnlyWebAddressesAreOpened) {
    for (const std::string link :
         {"C:\\Windows\\System32\\calc.exe", "file:///etc", "http://", "javascript:x",
          "\\\\server\\share", "HTTPS://Example.org/x", "www.", "wwwx.org", "WWW.example.org",
          "ftp://www.example.org"}) {
        theme("Odd", "", "", link);
        state("Odd");
        press(info_link);
        run();
    }
    EXPECT_EQ(sys.shell_opened,
              (std::vector<std::string>{"HTTPS://Example.org/x||", "http://WWW.example.org||"}));
}

TEST_F(Window, LinkAndSave) {
    state("Ocean");
    write("PureBasic.prefs", "[Editor]\r\nBackgroundColor = 7\r\n");
    press(info_link);
    type(new_author, "Ann");
    sys.save_answers = {path("tool") + "\\Themes\\Saved"};
    press(save_theme_button);
    run();
    EXPECT_EQ(sys.shell_opened, std::vector<std::string>{"http://ocean||"});
    EXPECT_NE(read("tool/Themes/Saved.prefs").find("Autor = Ann\r\nCreated = 05.03.2011\r\n"),
              std::string::npos);
    EXPECT_EQ(std::count(sys.window.at(theme_list).items.begin(),
                         sys.window.at(theme_list).items.end(), "Saved"),
              0);
}

// --- Importing themes of other editors ---

// A base16 scheme named Name (or none), by Author (or none), in the test folder.
std::string scheme_text(const std::string& name, const std::string& author = "Kim") {
    std::string text = "scheme: \"" + name + "\"\n";
    if (!author.empty()) text += "author: \"" + author + "\"\n";
    const char* colours[] = {"101010", "202020", "303030", "404040", "505050", "d0d0d0",
                             "e0e0e0", "f0f0f0", "c04040", "c08040", "c0c040", "40c040",
                             "40c0c0", "4040c0", "c040c0", "804040"};
    for (int i = 0; i < 16; ++i) {
        char key[8];
        std::snprintf(key, sizeof key, "base%02X", i);
        text += std::string(key) + ": \"" + colours[i] + "\"\n";
    }
    return text;
}

class Import : public Window {
public:
    void SetUp() override {
        Window::SetUp();
        state("Ocean");
        write("PureBasic.prefs", "[Editor]\r\nBackgroundColor = 1\r\nEditorFontName = Hack\r\n");
        write("harbour.yaml", scheme_text("Harbour"));
    }
    // A window start after the last one: its steps go after this.
    void again() {
        sys.window = {};
        app = {};
    }
    // Files dropped onto the window.
    void drop(std::vector<std::string> paths) {
        sys.window.steps.push_back([paths] {
            WindowEvent e{WindowEvent::Kind::files_dropped};
            e.paths = paths;
            return e;
        });
    }
    std::string themes() const {
        std::string names;
        for (const auto& e : std::filesystem::directory_iterator(dir / "tool" / "Themes"))
            names += e.path().filename().string() + " ";
        return names;
    }
    std::string value(const std::string& theme, const std::string& key) {
        const std::string text = read("tool/Themes/" + theme + ".prefs");
        const std::size_t at = text.find("\r\n" + key + " = ");
        if (at == std::string::npos) return "(missing)";
        const std::size_t start = at + key.size() + 5;
        return text.substr(start, text.find("\r\n", start) - start);
    }
};

// The button asks for theme files, and the theme is written as Save writes one, with the
// source's author and today's date, listed, selected and previewed at once.
TEST_F(Import, ButtonImportsThroughTheRequester) {
    sys.open_answers = {{path("harbour.yaml")}};
    press(import_theme_button);
    run();
    ASSERT_EQ(sys.open_requests.size(), 1u);
    const OpenFilesRequest& asked = sys.open_requests[0];
    EXPECT_EQ(asked.title, "Import Theme...");
    ASSERT_EQ(asked.filters.size(), 2u);
    EXPECT_EQ(asked.filters[0].description, "Theme files (*.json;*.yaml;*.yml)");
    EXPECT_EQ(asked.filters[0].pattern, "*.json;*.yaml;*.yml");
    EXPECT_EQ(asked.filters[1].description, "All files (*.*)");
    EXPECT_EQ(asked.filters[1].pattern, "*.*");

    const std::string theme = read("tool/Themes/Harbour.prefs");
    EXPECT_EQ(theme.rfind("[_Theme_Info_]\r\nAutor = Kim\r\nCreated = 05.03.2011\r\n"
                          "AutorWebSite = \r\n[Global]\r\nCurrentTheme = ",
                          0),
              0u)
        << theme;
    EXPECT_EQ(std::count(theme.begin(), theme.end(), '\n'), 53);
    EXPECT_TRUE(exists("tool/Themes/Harbour.png"));  // drawn beside it, as for every theme
    EXPECT_EQ(selected(), "Harbour");
    EXPECT_EQ(std::count(sys.window.at(theme_list).items.begin(),
                         sys.window.at(theme_list).items.end(), "Harbour"),
              1);
    EXPECT_EQ(sys.window.at(info_author).text, "Kim");
    EXPECT_EQ(sys.window.at(info_created).text, "05.03.2011");
    EXPECT_TRUE(shown());
    EXPECT_TRUE(sys.window.at(set_theme_button).enabled);  // Ocean is the one in use
    EXPECT_EQ(read("appdata/huebox/huebox.prefs").find("Harbour"), std::string::npos);
}

TEST_F(Import, CancelledRequesterChangesNothing) {
    press(import_theme_button);
    run();
    EXPECT_EQ(themes().find("Harbour"), std::string::npos);
    EXPECT_EQ(selected(), "Ocean");
}

// The IDE's fonts go with the colours; outside the IDE (no settings to read) the catalogue's.
TEST_F(Import, FontsComeFromTheIdeOrTheCatalogue) {
    sys.open_answers = {{path("harbour.yaml")}};
    press(import_theme_button);
    run();
    EXPECT_EQ(value("Harbour", "EditorFontName"), "Hack");
    EXPECT_EQ(app.used_theme, "Ocean");

    std::filesystem::remove(dir / "tool/Themes/Harbour.prefs");
    sys.env.erase("PB_TOOL_IDE");
    again();
    sys.open_answers = {{path("harbour.yaml")}};
    press(import_theme_button);
    run();
    EXPECT_EQ(value("Harbour", "EditorFontName"), "Courier");
    EXPECT_EQ(value("Harbour", "Fontsize"), "12");
}

// An existing theme of the name gets Save's question: No leaves it and writes nothing, Yes
// replaces it.
TEST_F(Import, ExistingThemeGetsTheOverwriteQuestion) {
    write("ocean.yaml", scheme_text("Ocean"));
    const std::string before = read("tool/Themes/Ocean.prefs");
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        sys.asked.clear();
        sys.yes_no_answers = {yes};
        again();
        drop({path("ocean.yaml")});
        run();
        EXPECT_EQ(sys.asked, std::vector<std::string>{"Overwrite?"});
        EXPECT_EQ(read("tool/Themes/Ocean.prefs") == before, !yes);
        EXPECT_EQ(value("Ocean", "Autor"), yes ? "Kim" : "Ann");
    }
}

// A file that is no theme is named with its fault, nothing is written, and the next file of the
// same drop is still imported; the last one written is selected.
TEST_F(Import, BadFileIsNamedAndTheOthersImported) {
    write("broken.json", "{\n  \"name\": \"Broken\",\n  \"colors\": {\n}}}");
    write("moss.yml", scheme_text("Moss", ""));
    const std::string before = themes();
    drop({path("broken.json")});
    run();
    ASSERT_EQ(sys.asked.size(), 1u);
    EXPECT_EQ(sys.asked[0].rfind("Import Theme...|" + path("broken.json") + ": line 4, column ", 0),
              0u)
        << sys.asked[0];
    EXPECT_EQ(themes(), before);
    EXPECT_EQ(selected(), "Ocean");

    sys.asked.clear();
    again();
    drop({path("harbour.yaml"), path("broken.json"), path("moss.yml")});
    run();
    EXPECT_EQ(sys.asked.size(), 1u);
    EXPECT_TRUE(exists("tool/Themes/Harbour.prefs"));
    EXPECT_TRUE(exists("tool/Themes/Moss.prefs"));
    EXPECT_EQ(value("Moss", "Autor"), "");  // the scheme names none
    EXPECT_EQ(selected(), "Moss");
    EXPECT_EQ(sys.window.at(theme_list).items.size(), 4u);  // listed once each, anew
}

// A theme that cannot be written gets Save's message, and the list stays as it was.
TEST_F(Import, UnwritableThemeGetsSavesMessage) {
    std::filesystem::create_directories(dir / "tool/Themes/Harbour.prefs");
    drop({path("harbour.yaml")});
    run();
    const std::string target = path("tool") + "\\Themes\\Harbour.prefs";
    EXPECT_EQ(sys.asked, std::vector<std::string>{"Error!|Unable to save the theme Harbour!\n" +
                                                  target + " cannot be written: it is a folder."});
    EXPECT_EQ(selected(), "Ocean");
}

}  // namespace
}  // namespace huebox
