// The installer against tools files of every shape it meets, byte for byte.
#include <gtest/gtest.h>

#include "app/modes.h"
#include "support/fake_platform.h"

namespace huebox {
namespace {

const std::string exe = "C:\\Tools\\Huebox\\Huebox.exe";

std::string menu_entry(int n, int shortcut = 65648) {
    return "[Tool_" + std::to_string(n) + "]\r\nCommand = " + exe +
           "\r\nArguments = Menu\r\nWorkingDir = C:\\Tools\\Huebox\\\r\nMenuItemName = Huebox\r\n"
           "Trigger = 0\r\nFlags = 0\r\nReloadSource = 0\r\nHideEditor = 0\r\nShortcut = " +
           std::to_string(shortcut) +
           "\r\nHideFromMenu = 0\r\nSourceSpecific = 0\r\nDeactivate = 0\r\nConfigLine = \r\n";
}
std::string exit_entry(int n) {
    return "[Tool_" + std::to_string(n) + "]\r\nCommand = " + exe +
           "\r\nArguments = End\r\nWorkingDir = C:\\Tools\\Huebox\\\r\nMenuItemName = Huebox "
           "End\r\n"
           "Trigger = 2\r\nFlags = 0\r\nReloadSource = 0\r\nHideEditor = 0\r\nShortcut = 0\r\n"
           "HideFromMenu = 1\r\nSourceSpecific = 0\r\nDeactivate = 0\r\nConfigLine = \r\n";
}
std::string exit_entry_with_id(int n, int id) {
    return "[Tool_" + std::to_string(n) + "]\r\nCommand = " + exe +
           "\r\nArguments = End\r\nWorkingDir = C:\\Tools\\Huebox\\\r\nMenuItemName = Huebox "
           "End\r\n"
           "Trigger = 2\r\nFlags = 0\r\nReloadSource = 0\r\nHideEditor = 0\r\nShortcut = \r\n"
           "IsPlugin = 0\r\nMenu = 0\r\nLanguage = 0\r\nHide = 1\r\nUniqueToolID = " +
           std::to_string(id) + "\r\nEnableUserButton = 0\r\nEnableUserButtonPath = \r\n";
}
std::string other_tool(int n, const std::string& extra = "") {
    return "[Tool_" + std::to_string(n) + "]\r\nCommand = C:\\x.exe\r\n" + extra;
}

class Installer : public test::TempFolder {
public:
    void SetUp() override {
        TempFolder::SetUp();
        std::filesystem::create_directories(dir / "ide");
        std::filesystem::create_directories(dir / "appdata" / "Purebasic");
        sys.exe = exe;
        sys.app_data = path("appdata");
        sys.folder_answer = path("ide");  // no trailing backslash: one is added
        sys.yes_no_answers = {true};      // portable
    }
    void TearDown() override {
        close(store, sys.os);
        TempFolder::TearDown();
    }
    InstallOutcome install() { return install_tool_entries(app, store, sys.os, "Huebox"); }
    // Installs into a portable tools file holding `before`; gives the file after.
    std::string install_into(const std::string& before) {
        write("ide/tools.prefs", before);
        install();
        return read("ide/tools.prefs");
    }

    test::FakeSystem sys;
    PreferenceStore store;
    AppState app;
};

TEST_F(Installer, NewToolsFileWorkedExample) {
    EXPECT_EQ(install(), InstallOutcome::added);
    EXPECT_EQ(read("ide/tools.prefs"),
              menu_entry(0) + exit_entry(1) + "[ToolsInfo]\r\nToolCount = 2\r\n");
    EXPECT_EQ(app.ide_exe_path, path("ide") + "\\PureBasic.exe");
    EXPECT_EQ(app.ide_prefs_path, path("ide") + "\\PureBasic.prefs");
    EXPECT_EQ(
        sys.asked,
        (std::vector<std::string>{
            "folder|Select Path to PureBasic:\n(Press Cancel if you don't want to install Huebox)",
            "Portable?",
            "Success|Huebox Tool successfully installed!\nPlease restart your IDE (If open)."}));
}

TEST_F(Installer, FreeShortcut) {
    EXPECT_EQ(find_free_shortcut({"65648", "x", "65650"}), 65649);
    EXPECT_EQ(find_free_shortcut({"65649", "$10070", " 65650"}), 65651);  // needs the restarts
    EXPECT_EQ(find_free_shortcut({}), 65648);
    EXPECT_EQ(find_free_shortcut({"%10000000001110000"}), 65649);
    EXPECT_EQ(find_free_shortcut({"65650", "65648", "65648", "-1", "65649", "65652"}), 65651);
    // Every value from 65648 up taken, listed from the top down.
    std::vector<std::string> chain;
    for (int n = 2000; n-- > 0;) chain.push_back(std::to_string(65648 + n));
    EXPECT_EQ(find_free_shortcut(chain), 65648 + 2000);
}

TEST_F(Installer, ExistingFiles) {
    struct Case {
        const char* what;
        std::string before, after;
    };
    const std::string info7 = "[ToolsInfo]\r\nToolCount = 3\r\nUniqueToolIDCounter = 7\r\n";
    const Case cases[] = {
        {"shortcuts 65648 and 65650 taken",
         "[ToolsInfo]\r\nToolCount = 2\r\n" + other_tool(0, "Shortcut = 65648\r\n") +
             other_tool(1, "Shortcut = 65650\r\n"),
         "[ToolsInfo]\r\nToolCount = 4\r\n" + other_tool(0, "Shortcut = 65648\r\n") +
             other_tool(1, "Shortcut = 65650\r\n") + menu_entry(2, 65649) + exit_entry(3)},
        {"only the exit entry missing, with a counter",
         info7 + other_tool(0) + menu_entry(1) + other_tool(2, "Shortcut = 1\r\n"),
         "[ToolsInfo]\r\nToolCount = 4\r\nUniqueToolIDCounter = 8\r\n" + other_tool(0) +
             menu_entry(1) + "[Tool_2]\r\n; \r\n; \r\nCommand = C:\\x.exe\r\nShortcut = 1\r\n" +
             exit_entry_with_id(3, 8)},
        {"both missing, with a counter",
         "[ToolsInfo]\r\nToolCount = 1\r\nUniqueToolIDCounter = 7\r\n" + other_tool(0),
         "[ToolsInfo]\r\nToolCount = 3\r\nUniqueToolIDCounter = 8\r\n" + other_tool(0) +
             menu_entry(1) + "; \r\n; \r\n" + exit_entry_with_id(2, 8)},
        {"only the menu entry missing, with a counter",
         "[ToolsInfo]\r\nToolCount = 1\r\nUniqueToolIDCounter = 7\r\n" + exit_entry(0),
         "[ToolsInfo]\r\nToolCount = 2\r\nUniqueToolIDCounter = 7\r\n" + exit_entry(0) +
             menu_entry(1)},
        {"arguments trimmed count; another letter case does not",
         "[ToolsInfo]\r\nToolCount = 2\r\n" +
             std::string("[Tool_0]\r\nCommand = " + exe + "\r\nArguments =  Menu \r\n") +
             "[Tool_1]\r\nCommand = " + exe + "\r\nArguments = end\r\n",
         "[ToolsInfo]\r\nToolCount = 3\r\n" +
             std::string("[Tool_0]\r\nCommand = " + exe + "\r\nArguments = Menu \r\n") +
             "[Tool_1]\r\nCommand = " + exe + "\r\nArguments = end\r\n" + exit_entry(2)},
        {"Command in another letter case is not ours",
         "[ToolsInfo]\r\nToolCount = 1\r\n[Tool_0]\r\nCommand = c:\\tools\\huebox\\huebox.exe\r\n"
         "Arguments = Menu\r\n",
         "[ToolsInfo]\r\nToolCount = 3\r\n[Tool_0]\r\nCommand = c:\\tools\\huebox\\huebox.exe\r\n"
         "Arguments = Menu\r\n" +
             menu_entry(1) + exit_entry(2)},
        {"the exit entry's comments go under a header the file lacks",
         "[ToolsInfo]\r\nToolCount = 2\r\nUniqueToolIDCounter = 0\r\n" + menu_entry(0) +
             "[Tool_3]\r\n",
         "[ToolsInfo]\r\nToolCount = 3\r\nUniqueToolIDCounter = 1\r\n" + menu_entry(0) +
             "[Tool_3]\r\n[Tool_1]\r\n; \r\n; \r\n" + exit_entry_with_id(2, 1)},
        // Counts the groups cannot back, and orphan groups: nothing existing is written over.
        {"negative count", "[ToolsInfo]\r\nToolCount = -5\r\n" + other_tool(0),
         "[ToolsInfo]\r\nToolCount = 3\r\n" + other_tool(0) + menu_entry(1) + exit_entry(2)},
        {"huge count", "[ToolsInfo]\r\nToolCount = 2147483647\r\n" + other_tool(0),
         "[ToolsInfo]\r\nToolCount = 3\r\n" + other_tool(0) + menu_entry(1) + exit_entry(2)},
        {"entries without ToolsInfo", other_tool(0) + other_tool(1),
         other_tool(0) + other_tool(1) + menu_entry(2) + exit_entry(3) +
             "[ToolsInfo]\r\nToolCount = 4\r\n"},
        {"orphan group where the next entry would go",
         "[ToolsInfo]\r\nToolCount = 1\r\n" + other_tool(0) + other_tool(1) + other_tool(3),
         "[ToolsInfo]\r\nToolCount = 5\r\n" + other_tool(0) + other_tool(1) + other_tool(3) +
             menu_entry(2) + exit_entry(4)},
    };
    for (const Case& c : cases) {
        sys.yes_no_answers = {true};
        EXPECT_EQ(install_into(c.before), c.after) << c.what;
    }
}

// The exit entry's identifier is one that no entry holds, whatever the counter says: one more
// than the counter and every identifier of the file's entries, listed or about to be.
TEST_F(Installer, ExitEntryIdentifierIsNotInUse) {
    // The file is info_before + entries, and becomes info_after + entries + added.
    struct Case {
        const char* what;
        std::string info_before, entries, info_after, added;
    };
    auto info = [](int count, int counter) {
        return "[ToolsInfo]\r\nToolCount = " + std::to_string(count) +
               (counter < 0 ? "" : "\r\nUniqueToolIDCounter = " + std::to_string(counter)) + "\r\n";
    };
    const std::string comments = "; \r\n; \r\n";
    const Case cases[] = {
        {"an entry holds counter + 1", info(1, 7), other_tool(0, "UniqueToolID = 8\r\n"),
         info(3, 9), menu_entry(1) + comments + exit_entry_with_id(2, 9)},
        {"the highest one in another letter case, one with blanks, one past the count", info(2, 0),
         other_tool(0, "uniquetoolid = 12 \r\n") + other_tool(1, "UniqueToolID = 3\r\n") +
             other_tool(3, "UniqueToolID = 40\r\n"),
         info(5, 41), menu_entry(2) + comments + exit_entry_with_id(4, 41)},
        {"identifiers below the counter, negative or not numbers", info(3, 7),
         other_tool(0, "UniqueToolID = 6\r\n") + other_tool(1, "UniqueToolID = -20\r\n") +
             other_tool(2, "UniqueToolID = x9\r\n"),
         info(5, 8), menu_entry(3) + comments + exit_entry_with_id(4, 8)},
        {"no identifier given out: the counter stays", info(1, 7), exit_entry_with_id(0, 12),
         info(2, 7), menu_entry(1)},
        {"no counter: no identifier, whatever the entries hold", info(1, -1),
         other_tool(0, "UniqueToolID = 8\r\n"), info(3, -1), menu_entry(1) + exit_entry(2)},
    };
    for (const Case& c : cases) {
        sys.yes_no_answers = {true};
        EXPECT_EQ(install_into(c.info_before + c.entries), c.info_after + c.entries + c.added)
            << c.what;
    }
}

// The IDE keeps "ToolCount" and the identifiers in 32 bits: the last identifier still fits,
// anything past it is refused with the error message and leaves the file as it was.
TEST_F(Installer, NumbersAtThe32BitLimit) {
    const std::string last_id =
        "[ToolsInfo]\r\nToolCount = 1\r\nUniqueToolIDCounter = 2147483646\r\n" + other_tool(0);
    EXPECT_EQ(install_into(last_id),
              "[ToolsInfo]\r\nToolCount = 3\r\nUniqueToolIDCounter = 2147483647\r\n" +
                  other_tool(0) + menu_entry(1) + "; \r\n; \r\n" +
                  exit_entry_with_id(2, 2147483647));

    const std::string refused[] = {
        "[ToolsInfo]\r\nToolCount = 1\r\nUniqueToolIDCounter = 2147483647\r\n" + other_tool(0),
        "[ToolsInfo]\r\nToolCount = 5\r\n" + other_tool(0) + other_tool(2147483647),
        "[ToolsInfo]\r\nToolCount = 9\r\n" + other_tool(0) + other_tool(2147483646),
        "[ToolsInfo]\r\nToolCount = 1\r\nUniqueToolIDCounter = 0\r\n" +
            other_tool(0, "UniqueToolID = 2147483647\r\n"),
    };
    for (const std::string& before : refused) {
        sys.yes_no_answers = {true};
        sys.asked.clear();
        EXPECT_EQ(install_into(before), before);
        EXPECT_EQ(sys.asked.back(), "Error!|Unable to install Huebox!") << before;
    }
    // An exit entry already there needs no identifier: the menu entry still goes in.
    sys.yes_no_answers = {true};
    const std::string exit_there =
        "[ToolsInfo]\r\nToolCount = 1\r\nUniqueToolIDCounter = 2147483647\r\n" + exit_entry(0);
    EXPECT_EQ(install_into(exit_there),
              "[ToolsInfo]\r\nToolCount = 2\r\nUniqueToolIDCounter = 2147483647\r\n" +
                  exit_entry(0) + menu_entry(1));
}

TEST_F(Installer, BothPresentTouchesNothing) {
    const std::string before = "[ToolsInfo]\r\nToolCount=2\r\n" + menu_entry(0) + exit_entry(1);
    EXPECT_EQ(install_into(before), before);
    EXPECT_EQ(sys.asked.size(), 2u);  // no success message
}

TEST_F(Installer, NotPortableUsesTheUserFolder) {
    sys.yes_no_answers = {false};
    sys.folder_answer = "C:\\";  // a drive root gets no second backslash
    EXPECT_EQ(install(), InstallOutcome::added);
    EXPECT_EQ(app.ide_exe_path, "C:\\PureBasic.exe");
    EXPECT_EQ(app.ide_prefs_path, path("appdata") + "\\Purebasic\\PureBasic.prefs");
    EXPECT_TRUE(exists("appdata/Purebasic/tools.prefs"));
}

TEST_F(Installer, CancelWritesNothing) {
    sys.folder_answer = "";
    EXPECT_EQ(install(), InstallOutcome::nothing_added);
    EXPECT_EQ(sys.asked.size(), 1u);
    EXPECT_FALSE(exists("ide/tools.prefs"));
}

// The whole installation mode through the dispatch: the state file only when an entry was added.
class InstallMode : public Installer {
public:
    void run(const std::string& line) {
        sys.os.command_line = [line] { return line; };
        run_program(app, store, sys.os);
    }
};

TEST_F(InstallMode, RecordsTheIdeOnlyWhenAnEntryWasAdded) {
    run("huebox.exe  ");
    EXPECT_EQ(read("appdata/huebox/huebox.prefs"), "[" + path("ide") +
                                                       "\\PureBasic.exe]\r\n"
                                                       "Path_To_Prefs = " +
                                                       path("ide") + "\\PureBasic.prefs\r\n");
    std::filesystem::remove_all(dir / "appdata" / "huebox");
    sys.yes_no_answers = {true};
    run("huebox.exe");
    EXPECT_FALSE(exists("appdata/huebox/huebox.prefs"));
    EXPECT_EQ(sys.exits, 2);
}

// A tools file that can be read but not written back: the entries never reach it, so the user
// is told the install failed, and the IDE is not recorded.
TEST_F(InstallMode, ToolsFileNotWrittenBackIsAnError) {
    PreferenceStore ide;  // the open IDE's hold on its tools file
    const Platform plain = sys.os;
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"read-only",
         [&] {
             sys.os.file_open = [&](const std::string& p, FileAccess a, FileShare s,
                                    FileDisposition d) {
                 if (p.ends_with("tools.prefs") && a == FileAccess::read_write)
                     return std::optional<FileHandle>();
                 return plain.file_open(p, a, s, d);
             };
         }},
        {"held by the open IDE",
         [&] { ASSERT_TRUE(open_file(ide, system_platform(), path("ide/tools.prefs"))); }},
        {"the write fails (disk full)",
         [&] {
             sys.os.file_write = [](FileHandle, const void*, std::uint32_t) {
                 return std::optional<std::uint32_t>();
             };
         }},
    };
    const std::string before = "[ToolsInfo]\r\nToolCount = 1\r\n" + other_tool(0);
    for (const Case& c : cases) {
        write("ide/tools.prefs", before);
        sys.yes_no_answers = {true};
        sys.asked.clear();
        c.arrange();
        EXPECT_EQ(install(), InstallOutcome::failed) << c.what;
        EXPECT_EQ(sys.asked.back(), "Error!|Unable to install Huebox!") << c.what;
        EXPECT_EQ(std::ranges::count(sys.asked,
                                     "Success|Huebox Tool successfully installed!\n"
                                     "Please restart your IDE (If open)."),
                  0)
            << c.what;
        sys.yes_no_answers = {true};
        run("huebox.exe");
        EXPECT_FALSE(exists("appdata/huebox/huebox.prefs")) << c.what;  // the IDE is not recorded
        close(ide, system_platform());
        EXPECT_EQ(read("ide/tools.prefs"), before) << c.what;
        sys.os = plain;
    }
}

TEST_F(InstallMode, UnwritableToolsFileShowsErrorAndEnds) {
    sys.yes_no_answers = {false};
    std::filesystem::remove_all(dir / "appdata" / "Purebasic");
    EXPECT_EQ(install(), InstallOutcome::failed);
    EXPECT_EQ(sys.asked.back(), "Error!|Unable to install Huebox!");
    EXPECT_EQ(sys.exits, 0);  // the dispatch ends the run, not the installer

    sys.yes_no_answers = {false};
    sys.asked.clear();
    run("huebox.exe");
    EXPECT_EQ(sys.asked.back(), "Error!|Unable to install Huebox!");
    EXPECT_EQ(sys.exits, 1);
    EXPECT_FALSE(exists("appdata/huebox/huebox.prefs"));  // the state file is not written
}

// Each install past the folder requester leaves a line in the log beside the state file.
TEST_F(Installer, LogsTheOutcomeWithItsCause) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string line;  // after the time, <ide> for the IDE's folder; "" for no log at all
    };
    const Platform plain = sys.os;
    const Case cases[] = {
        {"added", [] {}, "Install: added to <ide>\\tools.prefs"},
        {"both present",
         [&] {
             write("ide/tools.prefs",
                   "[ToolsInfo]\r\nToolCount = 2\r\n" + menu_entry(0) + exit_entry(1));
         },
         "Install: nothing added: both entries are in <ide>\\tools.prefs"},
        {"cancelled", [&] { sys.folder_answer = ""; }, ""},
        {"tools file read-only",
         [&] {
             write("ide/tools.prefs", "");
             sys.read_only_files.push_back(path("ide") + "\\tools.prefs");
         },
         "Install: failed: <ide>\\tools.prefs: Access is denied."},
        // The requester gives at most MAX_PATH characters; with the name of the tools file the
        // path is past what the system's single-byte calls take.
        {"IDE folder past MAX_PATH",
         [&] {
             sys.os.file_open = [&](const std::string& p, FileAccess a, FileShare s,
                                    FileDisposition d) {
                 sys.refusal_text = "The filename or extension is too long.";
                 if (p.ends_with("tools.prefs")) return std::optional<FileHandle>();
                 return plain.file_open(p, a, s, d);
             };
         },
         "Install: failed: <ide>\\tools.prefs: The filename or extension is too long."},
        {"numbers at the 32-bit limit",
         [&] {
             write("ide/tools.prefs",
                   "[ToolsInfo]\r\nToolCount = 1\r\nUniqueToolIDCounter = 2147483647\r\n" +
                       other_tool(0));
         },
         "Install: failed: <ide>\\tools.prefs: its tool numbers are at the 32-bit limit"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir / "ide" / "tools.prefs");
        std::filesystem::remove_all(dir / "appdata" / "huebox");
        sys.folder_answer = path("ide");
        sys.yes_no_answers = {true};
        c.arrange();
        install();
        std::string line = c.line;
        if (const std::size_t at = line.find("<ide>"); at != std::string::npos)
            line.replace(at, 5, path("ide"));
        if (line.empty()) {
            EXPECT_FALSE(exists("appdata/huebox/huebox.log")) << c.what;
        } else {
            EXPECT_EQ(read("appdata/huebox/huebox.log"), "2011-03-05 14:07:09 " + line + "\r\n")
                << c.what;
        }
        sys.os = plain;
        sys.read_only_files.clear();
        sys.refusal_text.clear();
    }
}

// An installation's one wait, for a state file another run holds for writing, ends at its
// limit; the file is then left as the other run has it.
TEST_F(InstallMode, StateFileHeldByAnotherWriterIsWaitedForUpToTheLimit) {
    std::filesystem::create_directories(dir / "appdata" / "huebox");
    write("appdata/huebox/huebox.prefs", "[Misc]\r\nDefaultAutor = A\r\n");
    PreferenceStore other;
    ASSERT_TRUE(open_file(other, system_platform(), path("appdata/huebox/huebox.prefs")));
    run("huebox.exe");
    close(other, system_platform());
    EXPECT_TRUE(exists("ide/tools.prefs"));
    EXPECT_LE(sys.now - 1000, wait_limit_ms + 100);
    EXPECT_EQ(read("appdata/huebox/huebox.prefs"), "[Misc]\r\nDefaultAutor = A\r\n");
}

}  // namespace
}  // namespace huebox
