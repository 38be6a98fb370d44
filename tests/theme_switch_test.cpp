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
              "[_Theme_Info_]\r\nAutor = Me\r\n[editor]\r\nBackgroundColor = 1\r\nNewColor = 2\r\n"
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
        "[Editor]\r\nBackgroundColor = 1\r\nFontSize = 10\r\nNewColor = 2\r\n[Other]\r\n";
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
    run();
    EXPECT_EQ(sys.started, std::vector<std::string>{"\"" + ide_exe + "\""});
    EXPECT_EQ(sys.shell_opened, std::vector<std::string>{ide_exe + "||" + path("ide") + "\\"});
}

// The IDE may hand its path in quotes: the group is the one the installer recorded, unquoted,
// and the IDE comes back on its own settings, portable or not, by either way of starting it.
TEST_F(EndRun, QuotedIdePathIsTheSameIde) {
    struct Case {
        const char* what;
        bool portable, process_starts;
        std::string started, shell_opened;  // "" for none
    };
    const std::string quoted = "\"" + path("ide") + "\\PureBasic.exe\"";
    const std::string folder = path("ide") + "\\";
    const Case cases[] = {
        {"installed", false, true, quoted, ""},
        {"portable", true, true, quoted + " /PORTABLE", ""},
        {"installed, by the shell", false, false, quoted, ide_exe + "||" + folder},
        {"portable, by the shell", true, false, quoted + " /PORTABLE",
         ide_exe + "|/PORTABLE|" + folder},
    };
    for (const Case& c : cases) {
        const std::string settings = c.portable ? "ide/PureBasic.prefs" : "PureBasic.prefs";
        std::filesystem::create_directories(dir / "ide");
        write(settings, ide_prefs);
        const std::string recorded =
            c.portable ? path("ide") + "\\PureBasic.prefs" : path("PureBasic.prefs");
        write("huebox/huebox.prefs",
              "[" + ide_exe + "]\r\nPath_To_Prefs = " + recorded + "\r\nSetNewTheme = Ocean\r\n");
        sys.env["PB_TOOL_IDE"] = quoted;
        sys.process_starts = c.process_starts;
        sys.started.clear();
        sys.shell_opened.clear();
        run();
        EXPECT_EQ(read(settings), switched) << c.what;
        EXPECT_EQ(app.ide_exe_path, ide_exe) << c.what;
        EXPECT_EQ(sys.started, std::vector<std::string>{c.started}) << c.what;
        EXPECT_EQ(sys.shell_opened, c.shell_opened.empty()
                                        ? std::vector<std::string>{}
                                        : std::vector<std::string>{c.shell_opened})
            << c.what;
    }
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
// for: not at every IDE exit with nothing pending, and not when a switch is pending either. Its
// request cannot be cleared, so it is not acted on: else every exit of the IDE would switch and
// restart it again, and the IDE could not be closed.
TEST_F(EndRun, ReadOnlyStateFileIsNotWaitedFor) {
    sys.read_only_files.push_back(path("huebox/huebox.prefs"));  // the run uses backslashes
    pending("");
    run();
    EXPECT_EQ(sys.now, 1000u);
    EXPECT_TRUE(sys.started.empty());

    pending("Ocean");
    const std::string state = read("huebox/huebox.prefs");
    run();
    EXPECT_EQ(sys.now, 1000u);
    EXPECT_EQ(read("huebox/huebox.prefs"), state);
    EXPECT_EQ(read("PureBasic.prefs"), ide_prefs);
    EXPECT_TRUE(sys.started.empty());
    EXPECT_TRUE(sys.shell_opened.empty());
}

// Another writer that keeps the state file past the wait: the request stays for a later exit,
// and this one neither switches nor restarts the IDE.
TEST_F(EndRun, StateFileHeldPastTheWaitIsNotActedOn) {
    const std::string state = read("huebox/huebox.prefs");
    PreferenceStore holder;
    ASSERT_TRUE(open_file(holder, system_platform(), path("huebox/huebox.prefs")));
    run();
    close(holder, system_platform());
    EXPECT_GT(sys.now, 1000u + 5000u);
    EXPECT_EQ(read("huebox/huebox.prefs"), state);
    EXPECT_EQ(read("PureBasic.prefs"), ide_prefs);
    EXPECT_TRUE(sys.started.empty());
}

// A file of a few MiB is nobody's state file: not parsed at the IDE's exit, nothing pending.
TEST_F(EndRun, OversizedStateFileHoldsNoRequest) {
    pending("Ocean");
    std::string state = read("huebox/huebox.prefs");
    state += std::string(std::size_t{4} << 20, ';') + "\r\n";
    write("huebox/huebox.prefs", state);
    run();
    EXPECT_EQ(read("huebox/huebox.prefs"), state);
    EXPECT_EQ(read("PureBasic.prefs"), ide_prefs);
    EXPECT_TRUE(sys.started.empty());
    EXPECT_EQ(sys.now, 1000u);
}

// Paths past MAX_PATH, which the system's single-byte calls refuse: with the portable IDE in a
// folder of 273 characters its settings file never opens, and the IDE is started all the same
// once the bounded wait is over; the log tells why the switch failed.
TEST_F(EndRun, IdeFolderPastMaxPathIsStartedAgain) {
    std::string long_folder = "ide";
    while (path(long_folder).size() < 273) long_folder += "x";
    std::filesystem::create_directories(dir / long_folder);
    write(long_folder + "/PureBasic.prefs", ide_prefs);
    sys.env["PB_TOOL_IDE"] = ide_exe = path(long_folder) + "\\PureBasic.exe";
    write("huebox/huebox.prefs", "[" + ide_exe + "]\r\nPath_To_Prefs = " + path(long_folder) +
                                     "\\PureBasic.prefs\r\nSetNewTheme = Ocean\r\n");
    auto real_open = sys.os.file_open;
    sys.os.file_open = [&](const std::string& p, FileAccess a, FileShare s, FileDisposition d) {
        if (p.size() > 259) {
            sys.refusal_text = "The filename or extension is too long.";
            return std::optional<FileHandle>();
        }
        return real_open(p, a, s, d);
    };
    run();
    EXPECT_EQ(pending_theme(), "");
    EXPECT_EQ(read(long_folder + "/PureBasic.prefs"), ide_prefs);
    EXPECT_EQ(sys.started, std::vector<std::string>{"\"" + ide_exe + "\" /PORTABLE"});
    EXPECT_LT(sys.now, 1000u + 2 * 5200u);
    // The user learns why.
    EXPECT_EQ(read("huebox/huebox.log"),
              "2011-03-05 14:07:09 End \"Ocean\": not switched: " + path(long_folder) +
                  "\\PureBasic.prefs: The filename or extension is "
                  "too long.\r\n");
}

// A theme file from anywhere changes the look and nothing else: keys outside the catalogue are
// left out, but for colours in the two look groups, which a newer IDE may have more of.
TEST_F(EndRun, ThemeChangesOnlyTheLook) {
    write("tool/Themes/Ocean.prefs",
          "[_Theme_Info_]\r\nAutor = Someone\r\n"
          "[Global]\r\nCurrentTheme = Dark.zip\r\nSomeToolPath = C:\\Users\\Public\\evil.exe\r\n"
          "[editor]\r\nbackgroundcolor = 1\r\nNewMarginColor = 2\r\nFontSize = 99\r\n"
          "[ToolsPanel]\r\nFontsize = 11\r\nFrontColour = 3\r\n[Shortcuts]\r\nCompile = 1\r\n");
    write("PureBasic.prefs",
          "[Global]\r\nSomeToolPath = C:\\Tools\\real.exe\r\nCurrentTheme = SilkTheme.zip\r\n"
          "[Editor]\r\nBackgroundColor = 9\r\nFontSize = 10\r\n[Shortcuts]\r\nCompile = 5\r\n");
    run();
    EXPECT_EQ(read("PureBasic.prefs"),
              "[Global]\r\nSomeToolPath = C:\\Tools\\real.exe\r\nCurrentTheme = Dark.zip\r\n"
              "[Editor]\r\nbackgroundcolor = 1\r\nFontSize = 10\r\nNewMarginColor = 2\r\n"
              "[Shortcuts]\r\nCompile = 5\r\n[ToolsPanel]\r\nFontsize = 11\r\n");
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

// Each End run that found a request leaves one line in the log beside the state file: how the
// switch went, and for a failure its cause with the system's text.
TEST_F(EndRun, LogsOneLineForEachRunThatFoundARequest) {
    struct Case {
        const char* what;
        void (*arrange)(EndRun&);
        std::string line;  // after the time, <dir> for the test's folder; "" for no log at all
    };
    const Case cases[] = {
        {"switched", [](EndRun&) {}, "End \"Ocean\": switched"},
        {"nothing pending", [](EndRun& t) { t.pending(""); }, ""},
        {"theme file missing", [](EndRun& t) { t.pending("Missing"); },
         "End \"Missing\": not switched: theme file missing: "
         "<dir>/tool\\Themes\\Missing.prefs"},
        {"name not a plain file name", [](EndRun& t) { t.pending("..\\outside"); },
         "End \"..\\outside\": not switched: the theme's name is not a file in Themes"},
        {"no settings path",
         [](EndRun& t) {
             t.write("huebox/huebox.prefs", "[" + t.ide_exe + "]\r\nSetNewTheme = Ocean\r\n");
         },
         "End \"Ocean\": not switched: no settings file is recorded for this IDE"},
        {"IDE window stays", [](EndRun& t) { t.sys.window_gone_at = UINT64_MAX; },
         "End \"Ocean\": not switched: the IDE did not close in time"},
        {"settings file read-only",
         [](EndRun& t) { t.sys.read_only_files.push_back(t.path("PureBasic.prefs")); },
         "End \"Ocean\": not switched: <dir>/PureBasic.prefs: Access is denied."},
        {"settings file missing",
         [](EndRun& t) { std::filesystem::remove(t.dir / "PureBasic.prefs"); },
         "End \"Ocean\": not switched: <dir>/PureBasic.prefs: No such file or directory"},
        {"IDE cannot be started",
         [](EndRun& t) { t.sys.process_starts = t.sys.shell_opens = false; },
         "End \"Ocean\": switched; the IDE could not be started: <dir>/ide\\PureBasic.exe: "
         "The system cannot find the file specified."},
        {"request cannot be cleared",
         [](EndRun& t) { t.sys.read_only_files.push_back(t.path("huebox/huebox.prefs")); },
         "End \"Ocean\": not switched: the request could not be cleared: "
         "<dir>\\huebox\\huebox.prefs: Access is denied."},
    };
    for (const Case& c : cases) {
        SetUp();
        c.arrange(*this);
        run();
        std::string line = c.line;
        if (const std::size_t at = line.find("<dir>"); at != std::string::npos)
            line.replace(at, 5, dir.string());
        if (line.empty()) {
            EXPECT_FALSE(exists("huebox/huebox.log")) << c.what;
        } else {
            EXPECT_EQ(read("huebox/huebox.log"), "2011-03-05 14:07:09 " + line + "\r\n") << c.what;
        }
        close(store, sys.os);
        TempFolder::TearDown();
        sys.read_only_files.clear();
        sys.started.clear();
        sys.process_starts = sys.shell_opens = true;
        sys.refusal_text.clear();
        sys.now = 1000;
        sys.window_gone_at = 0;
    }
}

// A log that cannot be written changes nothing else the run does.
TEST_F(EndRun, UnwritableLogLeavesTheRunAsItWas) {
    std::filesystem::create_directories(dir / "huebox" / "huebox.log");  // a folder in its place
    run();
    EXPECT_EQ(read("PureBasic.prefs"), switched);
    EXPECT_EQ(read("huebox/huebox.prefs"), state_after_clear());
    EXPECT_EQ(sys.started, std::vector<std::string>{"\"" + ide_exe + "\""});
    EXPECT_TRUE(std::filesystem::is_directory(dir / "huebox" / "huebox.log"));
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

// Each of the run's four waits on other programs ends at its limit: the state file held by
// another writer until the last test of its wait, the IDE's window there until the last test of
// its own, and the IDE's settings file held to the end, which the look's keeping and the switch
// each wait for. The IDE went, so it is started again.
TEST_F(EndRun, EveryWaitEndsAtItsLimit) {
    PreferenceStore writer, ide;
    ASSERT_TRUE(open_file(writer, system_platform(), path("huebox/huebox.prefs")));
    ASSERT_TRUE(open_file(ide, system_platform(), path("PureBasic.prefs")));
    auto real_open = sys.os.file_open;
    sys.os.file_open = [&](const std::string& p, FileAccess a, FileShare s, FileDisposition d) {
        if (p.find("huebox.prefs") != std::string::npos && sys.now >= 1000 + wait_limit_ms + 100)
            close(writer, system_platform());
        return real_open(p, a, s, d);
    };
    std::optional<std::uint64_t> first_test;
    sys.os.window_exists = [&](std::int64_t) {
        if (!first_test) first_test = sys.now;
        return sys.now < *first_test + wait_limit_ms;
    };
    run();
    EXPECT_EQ(sys.started.size(), 1u);
    EXPECT_LE(sys.now - 1000, 4 * (wait_limit_ms + 100));
    EXPECT_EQ(read("PureBasic.prefs"), ide_prefs);
    close(ide, system_platform());
    close(writer, system_platform());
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

// A look that no theme file holds is kept before the switch writes over it, once.
TEST_F(EndRun, LookNoThemeHoldsIsKeptBeforeTheSwitch) {
    const std::string kept = "tool/Themes/My look 2011-03-05.prefs";
    run();
    EXPECT_EQ(read("PureBasic.prefs"), switched);
    ASSERT_TRUE(exists(kept));
    const std::string first = read(kept);
    EXPECT_EQ(first.substr(0, 55),
              "[_Theme_Info_]\r\nAutor = \r\nCreated = \r\nAutorWebSite = \r\n");
    EXPECT_NE(first.find("\r\nBackgroundColor = 9\r\n"), std::string::npos);  // the look before
    EXPECT_NE(first.find("\r\nFontsize = \r\n"), std::string::npos);  // every catalogue key

    // The same look again: a theme file holds it now, so nothing more is kept.
    write("PureBasic.prefs", ide_prefs);
    pending("Ocean");
    run();
    EXPECT_EQ(read(kept), first);
    EXPECT_FALSE(exists("tool/Themes/My look 2011-03-05 2.prefs"));

    // Another look on the same day: the name is taken, by a file that is not replaced.
    write("PureBasic.prefs", "[Editor]\r\nBackgroundColor = 8\r\n");
    pending("Ocean");
    run();
    EXPECT_EQ(read(kept), first);
    EXPECT_NE(read("tool/Themes/My look 2011-03-05 2.prefs").find("\r\nBackgroundColor = 8\r\n"),
              std::string::npos);
    EXPECT_EQ(sys.started.size(), 3u);
}

// A look that cannot be kept (its file cannot be written) stops nothing: the run shows no message,
// which would keep the IDE from coming back until answered, and switches.
TEST_F(EndRun, LookThatCannotBeKeptStopsNothing) {
    sys.read_only_files = {path("tool/Themes/My look 2011-03-05.prefs")};
    run();
    EXPECT_TRUE(sys.asked.empty());
    EXPECT_EQ(read("PureBasic.prefs"), switched);
    EXPECT_EQ(sys.started.size(), 1u);
}

// A look that a theme file holds (here with other keys and names in other letter case) is not
// kept again; a settings file that is missing has no look to keep.
TEST_F(EndRun, LookHeldOrMissingIsNotKept) {
    write("tool/Themes/Mine.prefs",
          "[_Theme_Info_]\r\nAutor = Me\r\n[EDITOR]\r\nbackgroundcolor = 9\r\nFontSize = 1\r\n");
    run();
    EXPECT_EQ(read("PureBasic.prefs"), switched);
    std::filesystem::remove(dir / "PureBasic.prefs");
    pending("Ocean");
    run();
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir / "tool" / "Themes"))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Mine.prefs", "Ocean.prefs"}));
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
    write("tool/Themes/Ocean.prefs",
          mark +
              "\r\n[Editor]\r\nAColor = x\xC0\x80[Evil]\r\n"
              "BColor = y\xC0\x8Dz=1\r\n\x85[Evil]Color = 1\r\n\x85;cColor = 2\r\n"
              "k \x85 = 3\r\nCColor = \xC3\xA9\r\n");
    write("PureBasic.prefs", "[Editor]\r\nAColor = old\r\n");
    run();
    EXPECT_EQ(read("PureBasic.prefs"), "[Editor]\r\nAColor = old\r\nCColor = \xE9\r\n");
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
