// The posix backend's clock and starting of other programs: the monotonic tick count, the words
// of Windows command lines, and programs that run without any shell between the command line
// and them.
#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>

#include "platform/backend_posix.h"
#include "support/test_files.h"

namespace huebox {
namespace {

const Platform& sys() { return system_platform(); }

// --- Time ---

TEST(TickCount, CountsMillisecondsOfTheMonotonicClock) {
    const auto now_ms = [] {
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch())
                                              .count());
    };
    const std::uint64_t before = now_ms();
    const std::uint64_t ticks = sys().tick_count();
    const std::uint64_t after = now_ms();
    EXPECT_LE(before, ticks);
    EXPECT_LE(ticks, after);
}

// --- Command lines ---

TEST(CommandWords, SplitsAtBlanksAndTakesQuotedWordsWhole) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"", {}},
        {" \t ", {}},
        {"\"C:\\Program Files\\ide.exe\"", {"C:\\Program Files\\ide.exe"}},
        {"ide.exe  a\tb ", {"ide.exe", "a", "b"}},
        {"\"a b\" \"\" c", {"a b", "", "c"}},
        {"x \"unclosed word", {"x", "unclosed word"}},
        {"\"a\"b", {"a", "b"}},
        {"a\"b c\"", {"a\"b", "c\""}},
    };
    for (const Case& c : cases) EXPECT_EQ(posix::command_words(c.line), c.words) << c.line;
}

TEST(CommandWords, UndoWindowsCommandLine) {
    const std::vector<std::string> argument_lists[] = {
        {"/opt/huebox/huebox", "Menu"},
        {"/opt/my tools/huebox", "", "a\tb", "End"},
    };
    for (const std::vector<std::string>& arguments : argument_lists) {
        EXPECT_EQ(posix::command_words(posix::windows_command_line(arguments)), arguments);
    }
}

// --- Other programs ---

// Started programs outlive the process in the middle and would belong to init; as a subreaper
// this test gets them instead, so it can wait for them without sleeping.
class Programs : public test::TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    }
    void TearDown() override {
        while (waitpid(-1, nullptr, 0) != -1 || errno == EINTR) {
        }
        prctl(PR_SET_CHILD_SUBREAPER, 0);
        TempFolder::TearDown();
    }
    // The exit code of the next started program to end; -1 when there is none.
    static int wait_for_started() {
        int status = 0;
        pid_t pid;
        do {
            pid = waitpid(-1, &status, 0);
        } while (pid == -1 && errno == EINTR);
        return pid > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static bool nothing_started() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(Programs, StartProcessTellsWhetherTheProgramRuns) {
    write("plain.txt", "");
    struct Case {
        std::string line;
        bool started;
    };
    const Case cases[] = {
        {"/bin/true", true},
        {"\"/bin/true\" a \"b c\"", true},
        {"Z:\\BIN\\TRUE", true},
        {"/nonexistent/program", false},
        {"", false},
        {"  ", false},
        {dir.string(), false},
        {path("plain.txt"), false},
        {"/bin/true;/bin/true", false},  // one program name: no shell splits it
    };
    for (const Case& c : cases) EXPECT_EQ(sys().start_process(c.line), c.started) << c.line;
}

TEST_F(Programs, StartProcessPassesArgumentsLiterally) {
    const std::string base = dir.string() + "/";
    const std::vector<std::string> names = {"a b", "x;y", "$(id)", "`id`", "p|q&r>s"};
    const std::string line = "\"Z:\\usr\\bin\\TOUCH\" \"" + base + names[0] + "\" " + base +
                             names[1] + " " + base + names[2] + " " + base + names[3] + " \"" +
                             base + names[4] + "\"";
    ASSERT_TRUE(sys().start_process(line));
    EXPECT_EQ(wait_for_started(), 0);
    std::vector<std::string> expected = names;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files(), expected);
}

TEST_F(Programs, StartProcessInheritsTheCurrentFolder) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    const bool started = sys().start_process("/usr/bin/touch here");
    std::filesystem::current_path(before);
    ASSERT_TRUE(started);
    EXPECT_EQ(wait_for_started(), 0);
    EXPECT_EQ(files(), std::vector<std::string>{"here"});
}

// A stand-in xdg-open on PATH records its folder and arguments.
class ShellOpen : public Programs {
protected:
    void SetUp() override {
        Programs::SetUp();
        const char* old = std::getenv("PATH");
        saved_path = old ? std::optional<std::string>(old) : std::nullopt;
        std::filesystem::create_directories(dir / "bin");
        std::filesystem::create_directories(dir / "Docs");
        write("bin/xdg-open",
              "#!/bin/sh\n{ pwd -P; printf '%s\\n' \"$@\"; } > '" + path("opened") + "'\n");
        ASSERT_EQ(chmod(path("bin/xdg-open").c_str(), 0755), 0);
        setenv("PATH", path("bin").c_str(), 1);
    }
    void TearDown() override {
        if (saved_path) {
            setenv("PATH", saved_path->c_str(), 1);
        } else {
            unsetenv("PATH");
        }
        Programs::TearDown();
    }
    std::optional<std::string> saved_path;
};

TEST_F(ShellOpen, MapsPathsButNotWebAddresses) {
    const std::string real = std::filesystem::canonical(dir).string();
    const std::string here = std::filesystem::canonical(std::filesystem::current_path()).string();
    const std::string docs = test::windows_form(dir.string()) + "\\DOCS";
    struct Case {
        std::string target, folder, recorded;
    };
    const Case cases[] = {
        {docs + "\\Read Me.txt", docs + "\\",
         real + "/Docs\n" + dir.string() + "/Docs/Read Me.txt\n"},
        {"https://example.org/a?b=$(id)&c", "", here + "\nhttps://example.org/a?b=$(id)&c\n"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir / "opened");
        sys().shell_open(c.target, "", c.folder);
        EXPECT_EQ(wait_for_started(), 0) << c.target;
        EXPECT_EQ(read("opened"), c.recorded);
    }
}

TEST_F(ShellOpen, DoesNothingWithoutXdgOpen) {
    setenv("PATH", path("Docs").c_str(), 1);
    EXPECT_FALSE(sys().shell_open(path("Docs"), "", ""));
    EXPECT_TRUE(nothing_started());
    EXPECT_EQ(sys().last_error_text(), "No such file or directory");
}

}  // namespace
}  // namespace huebox
