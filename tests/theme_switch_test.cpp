// The state file's accesses, and the "End" run step by step on a fake clock.
#include <gtest/gtest.h>

#include "support/fake_platform.h"
#include "support/sample_texts.h"
#include "themes/themes.h"

namespace huebox {
namespace {

class StateFile : public test::TempFolder {
public:
    void SetUp() override {
        TempFolder::SetUp();
        sys.app_data = dir.string();
    }
    void TearDown() override {
        close(store, sys.os);
        TempFolder::TearDown();
    }
    test::FakeSystem sys;
    PreferenceStore store;
    AppState app;
};

TEST_F(StateFile, CreatedWithItsFolderAndLeftEmpty) {
    open_state_file(store, sys.os);
    close(store, sys.os);
    EXPECT_TRUE(exists("huebox/huebox.prefs"));
    EXPECT_EQ(read("huebox/huebox.prefs"), "");
}

TEST_F(StateFile, ExistingFileHeldByAnotherIsNotEmptied) {
    std::filesystem::create_directories(dir / "Huebox");
    write("Huebox/Huebox.prefs", "[Misc]\r\nDefaultAutor = A\r\n");
    PreferenceStore holder;
    ASSERT_TRUE(open_file(holder, system_platform(), path("Huebox/Huebox.prefs")));
    open_state_file(store, sys.os);
    EXPECT_FALSE(is_writable(store));
    select_group(store, "MISC");
    EXPECT_EQ(read_string(store, "defaultautor", ""), "A");
    close(store, sys.os);
    close(holder, system_platform());
    EXPECT_EQ(read("Huebox/Huebox.prefs"), "[Misc]\r\nDefaultAutor = A\r\n");
}

TEST_F(StateFile, RecordIdeSettingsPathReplacesInTheSameGroup) {
    app.ide_exe_path = "C:\\PB\\PureBasic.exe";
    app.ide_prefs_path = "C:\\PB\\PureBasic.prefs";
    record_ide_settings_path(app, store, sys.os);
    app.ide_exe_path = "c:\\pb\\purebasic.exe";  // another letter case names the same group
    app.ide_prefs_path = "D:\\new.prefs";
    record_ide_settings_path(app, store, sys.os);
    app.ide_exe_path = "C:\\Other\\PureBasic.exe";
    record_ide_settings_path(app, store, sys.os);
    EXPECT_EQ(read("huebox/huebox.prefs"),
              "[C:\\PB\\PureBasic.exe]\r\nPath_To_Prefs = D:\\new.prefs\r\n"
              "[C:\\Other\\PureBasic.exe]\r\nPath_To_Prefs = D:\\new.prefs\r\n");
}

TEST_F(StateFile, WithoutAppDataFolderPathsAreRelative) {
    sys.app_data.reset();
    std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    open_state_file(store, sys.os);
    close(store, sys.os);
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(exists("huebox/huebox.prefs"));
}

// The "End" run, with an IDE installed at ide/ and a theme "Ocean" beside the tool.
class EndRun : public StateFile {
public:
    void SetUp() override {
        StateFile::SetUp();
        std::filesystem::create_directories(dir / "tool" / "Themes");
        std::filesystem::create_directories(dir / "huebox");
        sys.exe = path("tool") + "\\Huebox.exe";
        ide_exe = path("ide") + "\\PureBasic.exe";
        sys.env["PB_TOOL_IDE"] = ide_exe;
        sys.env["PB_TOOL_MainWindow"] = " 132456";
        write("tool/Themes/Ocean.prefs",
              "[_Theme_Info_]\r\nAutor = Me\r\n[editor]\r\nBackgroundColor = 1\r\nNew = 2\r\n"
              "[Extra]\r\nk = v\r\n");
        write("PureBasic.prefs", ide_prefs);
        pending("Ocean");
    }
    void pending(const std::string& theme) {
        write("huebox/huebox.prefs",
              "[" + ide_exe + "]\r\nPath_To_Prefs = " + path("PureBasic.prefs") +
                  "\r\nSetNewTheme = " + theme + "\r\nUsedTheme = Ocean\r\n");
    }
    std::string state_after_clear() {
        return "[" + ide_exe + "]\r\nPath_To_Prefs = " + path("PureBasic.prefs") +
               "\r\nSetNewTheme = \r\nUsedTheme = Ocean\r\n";
    }
    void run() { apply_pending_theme(app, store, sys.os); }
    std::string pending_theme() {
        PreferenceStore s;
        open_file(s, sys.os, path("huebox/huebox.prefs"));
        select_group(s, ide_exe);
        std::string theme = read_string(s, "SetNewTheme", "(none)");
        close(s, sys.os);
        return theme;
    }

    const std::string ide_prefs = "[Editor]\r\nBackgroundColor = 9\r\nFontSize = 10\r\n[Other]\r\n";
    const std::string switched =
        "[Editor]\r\nBackgroundColor = 1\r\nFontSize = 10\r\nNew = 2\r\n[Other]\r\n[Extra]\r\n"
        "k = v\r\n";
    std::string ide_exe;
};

TEST_F(EndRun, SwitchesWritesAndRestartsQuoted) {
    sys.window_gone_at = sys.now + 350;
    run();
    EXPECT_EQ(read("PureBasic.prefs"), switched);
    EXPECT_EQ(read("huebox/huebox.prefs"), state_after_clear());
    EXPECT_EQ(sys.started, std::vector<std::string>{"\"" + ide_exe + "\""});
    EXPECT_TRUE(sys.shell_opened.empty());
    EXPECT_EQ(app.ide_exe_path, ide_exe);
}

TEST_F(EndRun, PortableIdeIsRestartedPortable) {
    write("huebox/huebox.prefs", "[" + ide_exe + "]\r\nPath_To_Prefs = " + path("ide") +
                                     "\\purebasic.prefs\r\nSetNewTheme = Ocean\r\n");
    std::filesystem::create_directories(dir / "ide");
    write("ide/PureBasic.prefs", ide_prefs);
    run();
    EXPECT_EQ(read("ide/PureBasic.prefs"), switched);
    EXPECT_EQ(sys.started, std::vector<std::string>{"\"" + ide_exe + "\" /PORTABLE"});
}

TEST_F(EndRun, ShellOpensWhenTheProcessCannotBeCreated) {
    sys.process_starts = false;
    sys.env["PB_TOOL_IDE"] = ide_exe = "\"" + path("ide") + "\\PureBasic.exe\"";
    pending("Ocean");
    run();
    EXPECT_EQ(sys.started, std::vector<std::string>{ide_exe});  // already quoted: kept as is
    EXPECT_EQ(sys.shell_opened, std::vector<std::string>{ide_exe + "||\"" + path("ide") + "\\"});
}

TEST_F(EndRun, ShellStartsAPortableIdePortable) {
    sys.process_starts = false;
    write("huebox/huebox.prefs", "[" + ide_exe + "]\r\nPath_To_Prefs = " + path("ide") +
                                     "\\PureBasic.prefs\r\nSetNewTheme = Ocean\r\n");
    std::filesystem::create_directories(dir / "ide");
    write("ide/PureBasic.prefs", ide_prefs);
    run();
    EXPECT_EQ(sys.shell_opened,
              std::vector<std::string>{ide_exe + "|/PORTABLE|" + path("ide") + "\\"});
}

TEST_F(EndRun, NothingPendingLeavesEveryFileAsItWas) {
    pending("");
    const std::string state = read("huebox/huebox.prefs");
    run();
    EXPECT_EQ(read("huebox/huebox.prefs"), state);
    EXPECT_EQ(read("PureBasic.prefs"), ide_prefs);
    EXPECT_TRUE(sys.started.empty());
    EXPECT_EQ(sys.now, 1000u);  // no wait at all
}

// A state file that can never be written (read-only attribute, denied access) is not waited
// for: not at every IDE exit with nothing pending, and not when a switch is pending either.
TEST_F(EndRun, ReadOnlyStateFileIsNotWaitedFor) {
    auto real_open = sys.os.file_open;
    sys.os.file_open = [&](const std::string& p, FileAccess a, FileShare s, FileDisposition d) {
        if (p == path("huebox/huebox.prefs") && a == FileAccess::read_write)
            return std::optional<FileHandle>();
        return real_open(p, a, s, d);
    };
    pending("");
    run();
    EXPECT_EQ(sys.now, 1000u);
    EXPECT_TRUE(sys.started.empty());

    pending("Ocean");
    run();
    EXPECT_EQ(read("PureBasic.prefs"), switched);
    EXPECT_EQ(sys.now, 1200u);  // only the pauses before the IDE is gone and its file opens
    EXPECT_EQ(sys.started.size(), 1u);
}

TEST_F(EndRun, WithoutIdePathNothingIsTouched) {
    sys.env.erase("PB_TOOL_IDE");
    std::filesystem::remove_all(dir / "huebox");
    run();
    EXPECT_FALSE(exists("huebox"));
}

TEST_F(EndRun, EndRunCreatesAnEmptyStateFileWhenMissing) {
    std::filesystem::remove_all(dir / "huebox");
    run();
    EXPECT_EQ(read("huebox/huebox.prefs"), "");
    EXPECT_TRUE(sys.started.empty());
}

// The IDE closed for the switch: it comes back even when the switch cannot be made, unless it
// never went.
TEST_F(EndRun, FailuresClearTheRequestAndRestartTheIdeThatWent) {
    struct Case {
        const char* what;
        void (*arrange)(EndRun&);
        bool restarted;
    };
    const Case cases[] = {
        {"no settings path",
         [](EndRun& t) {
             t.write("huebox/huebox.prefs", "[" + t.ide_exe + "]\r\nSetNewTheme = Ocean\r\n");
         },
         true},
        {"no theme file", [](EndRun& t) { t.pending("Missing"); }, true},
        {"IDE window stays", [](EndRun& t) { t.sys.window_gone_at = UINT64_MAX; }, false},
        {"settings file never opens",
         [](EndRun& t) { std::filesystem::remove(t.dir / "PureBasic.prefs"); }, true},
    };
    for (const Case& c : cases) {
        SetUp();
        c.arrange(*this);
        run();
        EXPECT_EQ(pending_theme(), "") << c.what;
        EXPECT_EQ(sys.started, c.restarted ? std::vector<std::string>{"\"" + ide_exe + "\""}
                                           : std::vector<std::string>{})
            << c.what;
        if (exists("PureBasic.prefs")) {
            EXPECT_EQ(read("PureBasic.prefs"), ide_prefs) << c.what;
        }
        EXPECT_FALSE(exists("PureBasic.prefs") && read("PureBasic.prefs").empty()) << c.what;
        close(store, sys.os);
        TempFolder::TearDown();
        sys.started.clear();
        sys.now = 1000;
        sys.window_gone_at = 0;
    }
}

// A request names a theme file in Themes by a plain name, or none: a path, a folder of Themes or
// a device is no such theme, whatever file lies there, and the IDE comes back unchanged.
TEST_F(EndRun, NameThatIsNoPlainFileNameIsNoSuchTheme) {
    const std::string theme = read("tool/Themes/Ocean.prefs");
    std::filesystem::create_directories(dir / "tool" / "Themes" / "sub");
    write("tool/outside.prefs", theme);
    write("tool/Themes/sub/Ocean.prefs", theme);
    write("tool/Themes/CON.prefs", theme);
    write("tool/Themes/Nul.txt.prefs", theme);
    for (const char* name : {"..\\outside", "../outside", "sub\\Ocean", "CON", "Nul.txt"}) {
        write("PureBasic.prefs", ide_prefs);
        pending(name);
        run();
        EXPECT_EQ(read("PureBasic.prefs"), ide_prefs) << name;
        EXPECT_EQ(pending_theme(), "") << name;
        EXPECT_EQ(sys.started, std::vector<std::string>{"\"" + ide_exe + "\""}) << name;
        sys.started.clear();
    }
}

TEST_F(EndRun, WaitsTestAfterEachPauseAndCountTheTestPastTheDeadline) {
    // Window gone exactly at the last test, which comes after the deadline: still a success.
    std::vector<std::uint64_t> tests;
    sys.os.window_exists = [&](std::int64_t handle) {
        EXPECT_EQ(handle, 132456);
        tests.push_back(sys.now - 1000);
        return sys.now < 1000 + 5100;
    };
    run();
    ASSERT_FALSE(tests.empty());
    EXPECT_EQ(tests.front(), 100u);
    EXPECT_EQ(tests.back(), 5100u);
    EXPECT_EQ(read("PureBasic.prefs"), switched);

    // A window that is still there at 5100 ms has won: nothing written.
    SetUp();
    tests.clear();
    sys.now = 1000;
    sys.os.window_exists = [&](std::int64_t) { return sys.now <= 1000 + 5100; };
    run();
    EXPECT_EQ(read("PureBasic.prefs"), ide_prefs);
}

TEST_F(EndRun, SettingsFileHeldByTheClosingIdeIsWaitedFor) {
    sys.window_gone_at = 0;
    PreferenceStore ide;
    ASSERT_TRUE(open_file(ide, system_platform(), path("PureBasic.prefs")));
    int attempts = 0;
    auto real_open = sys.os.file_open;
    sys.os.file_open = [&](const std::string& p, FileAccess a, FileShare s, FileDisposition d) {
        if (p == path("PureBasic.prefs") && a == FileAccess::read_write && ++attempts == 3)
            close(ide, system_platform());  // the IDE lets go after the third attempt
        return real_open(p, a, s, d);
    };
    run();
    EXPECT_EQ(read("PureBasic.prefs"), switched);
    EXPECT_EQ(sys.started.size(), 1u);
}

TEST_F(EndRun, SettingsFileReadOnlyToTheEndStartsTheIdeUnchanged) {
    PreferenceStore ide;
    ASSERT_TRUE(open_file(ide, system_platform(), path("PureBasic.prefs")));
    run();
    EXPECT_EQ(read("PureBasic.prefs"), ide_prefs);
    EXPECT_EQ(sys.started.size(), 1u);
    EXPECT_GT(sys.now, 1000u + 5000u);
    close(ide, system_platform());
}

TEST_F(EndRun, HandleMissingMeansNoWindow) {
    sys.env.erase("PB_TOOL_MainWindow");
    std::vector<std::int64_t> asked;
    sys.os.window_exists = [&](std::int64_t h) {
        asked.push_back(h);
        return h != 0;
    };
    run();
    EXPECT_EQ(asked, std::vector<std::int64_t>{0});
    EXPECT_EQ(read("PureBasic.prefs"), switched);
}

using test::cafe;
using test::cafe_utf8;
using test::cjk_font;
using test::mark;

// A UTF-8 theme goes into a UTF-8 settings file as it is; every other pair converts as ever.
TEST_F(EndRun, ThemeTextReachesTheSettingsInTheirEncoding) {
    struct Case {
        const char* what;
        std::string theme_start, font, tools_font;  // in the theme file
        std::string settings_start;                 // of the settings file
        std::string written_font, written_tools_font;
    };
    const Case cases[] = {
        {"UTF-8 into UTF-8: the bytes as they are", mark, cjk_font, cafe_utf8, mark, cjk_font,
         cafe_utf8},
        {"UTF-8 into single-byte: converted", mark, cjk_font, cafe_utf8, "", "????", cafe},
        {"single-byte into UTF-8: converted", "", cafe, cjk_font, mark, cafe_utf8,
         latin1_to_utf8(cjk_font)},
        {"single-byte into single-byte: the bytes as they are", "", cafe, cjk_font, "", cafe,
         cjk_font},
    };
    for (const Case& c : cases) {
        const std::string theme =
            "[_Theme_Info_]\r\nAutor = Me\r\n[Editor]\r\nEditorFontName = " + c.font +
            "\r\n[ToolsPanel]\r\nFont = " + c.tools_font + "\r\n";
        const std::string written = "[Editor]\r\nEditorFontName = " + c.written_font +
                                    "\r\n[ToolsPanel]\r\nFont = " + c.written_tools_font + "\r\n";
        write("tool/Themes/Ocean.prefs", c.theme_start + theme);
        write("PureBasic.prefs", c.settings_start + "[Editor]\r\nEditorFontName = Courier\r\n");
        pending("Ocean");
        run();
        EXPECT_EQ(read("PureBasic.prefs"),
                  (c.settings_start.empty() ? "" : mark + "\r\n") + written)
            << c.what;
    }
}

// Broken UTF-8 in a theme must not become lines of the settings that no theme holds: an
// overlong NUL or CR inside a value or name, a name that would read as a comment or header.
TEST_F(EndRun, ThemeEntriesThatWouldChangeTheSettingsLinesAreLeftOut) {
    // A stray continuation byte (\x85) is dropped by the conversion, an overlong pair kept.
    write("tool/Themes/Ocean.prefs", mark +
                                         "\r\n[Editor]\r\nA = x\xC0\x80[Evil]\r\n"
                                         "B = y\xC0\x8Dz=1\r\n\x85[Evil] = 1\r\n\x85;c = 2\r\n"
                                         "k \x85 = 3\r\nC = \xC3\xA9\r\n");
    write("PureBasic.prefs", "[Editor]\r\nA = old\r\n");
    run();
    EXPECT_EQ(read("PureBasic.prefs"), "[Editor]\r\nA = old\r\nC = \xE9\r\n");
}

// The way back: the look captured from a UTF-8 settings file as "MyOwnTheme", switched away
// from and back to, gives the settings file every byte it had.
TEST_F(EndRun, SwitchingBackToTheCapturedLookRestoresEveryByte) {
    std::string settings = mark + "\r\n";
    std::string_view group;
    for (const CatalogueRow& row : theme_key_catalogue()) {
        if (row.group != group) settings += "[" + std::string(group = row.group) + "]\r\n";
        std::string value = row.key == "EditorFontName" ? cjk_font : std::string(row.default_value);
        settings += std::string(row.key) + " = " + value + "\r\n";
    }
    write("PureBasic.prefs", settings);
    app.ide_prefs_path = path("PureBasic.prefs");
    save_theme(app, store, sys.os, themes_dir(sys.os) + "MyOwnTheme.prefs", "", "", "");
    write("tool/Themes/Plain.prefs", "[Editor]\r\nEditorFontName = Courier\r\n");

    pending("Plain");
    run();
    ASSERT_NE(read("PureBasic.prefs").find("EditorFontName = Courier\r\n"), std::string::npos);
    pending("MyOwnTheme");
    run();
    EXPECT_EQ(read("PureBasic.prefs"), settings);
}

}  // namespace
}  // namespace huebox
