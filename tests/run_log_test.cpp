// The run log: its lines, its bound, runs appending side by side, and a log that cannot be
// written.
#include <gtest/gtest.h>

#include <thread>

#include "base/run_log.h"
#include "support/fake_platform.h"

namespace huebox {
namespace {

const std::string stamp = "2011-03-05 14:07:09 ";  // the fake's local time
const std::string switched_line = stamp + "End \"Ocean\": switched\r\n";

class RunLog : public test::TempFolder {
public:
    void SetUp() override {
        TempFolder::SetUp();
        sys.app_data = dir.string();
    }
    std::string log() { return read("huebox/huebox.log"); }
    std::string log_path() { return path("huebox") + "\\huebox.log"; }

    test::FakeSystem sys;
};

TEST_F(RunLog, LineHoldsTimeModeThemeAndOutcome) {
    log_line(sys.os, "End", "Ocean", "switched");  // the folder is made on the way
    log_line(sys.os, "Install", "", "added to C:\\PB\\tools.prefs");
    // A line stays one line whatever its texts hold.
    log_line(sys.os, "Set Theme", "Two\r\nLines", "refused:\tC:\\x: Access is denied.");
    EXPECT_EQ(log(), switched_line + stamp + "Install: added to C:\\PB\\tools.prefs\r\n" + stamp +
                         "Set Theme \"Two  Lines\": refused: C:\\x: Access is denied.\r\n");
}

TEST_F(RunLog, FileFailureNamesThePathAndTheSystemsText) {
    sys.read_only_files.push_back(path("f"));
    EXPECT_FALSE(sys.os.file_open(path("f"), FileAccess::read_write, FileShare::read,
                                  FileDisposition::open_always));
    EXPECT_EQ(file_failure(sys.os, "C:\\f"), "C:\\f: Access is denied.");
    EXPECT_FALSE(sys.os.file_open(path("missing"), FileAccess::read, FileShare::read,
                                  FileDisposition::open_existing));
    EXPECT_EQ(file_failure(sys.os, "C:\\missing"), "C:\\missing: No such file or directory");
}

// Lines of the same length as the new one, so that where the cut falls is known to the byte.
std::string older_lines(std::size_t count) {
    std::string lines;
    for (std::size_t i = 0; i < count; ++i) {
        std::string line = "older line " + std::to_string(i);
        line.resize(switched_line.size() - 2, '.');
        lines += line + "\r\n";
    }
    return lines;
}

TEST_F(RunLog, PastTheBoundTheOlderHalfGoesCutAtALineStart) {
    struct Case {
        const char* what;
        std::string before;
        std::size_t kept_at_most;
        bool exactly = false;  // the cut falls at a line start: exactly that much is kept
    };
    const std::size_t n = switched_line.size();
    std::string uneven;  // lines of every length, about 70 KiB
    for (std::size_t i = 0; uneven.size() < 70 * 1024; ++i)
        uneven += std::string(i % 97, 'x') + std::to_string(i) + "\r\n";
    const Case cases[] = {
        {"70 KiB of lines of every length", uneven, (uneven.size() + n + 1) / 2},
        // 1 + 1679 lines: the middle is a line start, and that line stays.
        {"the middle at a line start", older_lines(1679), 840 * n, true},
        {"far past the bound (cuts that failed)", older_lines(40000), max_log_size / 2},
    };
    for (const Case& c : cases) {
        std::filesystem::create_directories(dir / "huebox");
        write("huebox/huebox.log", c.before);
        log_line(sys.os, "End", "Ocean", "switched");
        const std::string all = c.before + switched_line, now = log();
        ASSERT_LT(now.size(), all.size()) << c.what;
        EXPECT_TRUE(all.ends_with(now)) << c.what;  // the newer lines, the new one last
        EXPECT_EQ(all[all.size() - now.size() - 1], '\n') << c.what;  // whole lines only
        EXPECT_LE(now.size(), c.kept_at_most) << c.what;
        EXPECT_GT(now.size() + 200, c.kept_at_most) << c.what;
        if (c.exactly) {
            EXPECT_EQ(now.size(), c.kept_at_most) << c.what;
        }
    }
    // Below the bound again, the next line is only added.
    const std::string kept = log();
    log_line(sys.os, "End", "Ocean", "switched");
    EXPECT_TRUE(log() == kept + switched_line);
}

// A log past the bound that another run holds open is only added to this time.
TEST_F(RunLog, HeldByAnotherRunTheLogIsNotCut) {
    std::filesystem::create_directories(dir / "huebox");
    const std::string before = older_lines(1700);
    write("huebox/huebox.log", before);
    const std::optional<FileHandle> other = sys.os.file_open(
        log_path(), FileAccess::append, FileShare::read_write, FileDisposition::open_always);
    ASSERT_TRUE(other);
    log_line(sys.os, "End", "Ocean", "switched");
    sys.os.file_close(*other);
    EXPECT_EQ(log(), before + switched_line);
}

// Two runs logging at once: every line whole, none lost.
TEST_F(RunLog, TwoRunsAtOnceLoseNoLine) {
    constexpr int lines_each = 300;
    auto run = [&](const char* theme) {
        for (int i = 0; i < lines_each; ++i) log_line(sys.os, "End", theme, "switched");
    };
    std::thread first(run, "Ocean"), second(run, "Forest");
    first.join();
    second.join();
    const std::string all = log();
    std::size_t ocean = 0, forest = 0, at = 0;
    while (at < all.size()) {
        const std::size_t end = all.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        const std::string line = all.substr(at, end + 2 - at);
        ocean += line == switched_line;
        forest += line == stamp + "End \"Forest\": switched\r\n";
        EXPECT_TRUE(line == switched_line || line == stamp + "End \"Forest\": switched\r\n")
            << line;
        at = end + 2;
    }
    EXPECT_EQ(ocean, std::size_t{lines_each});
    EXPECT_EQ(forest, std::size_t{lines_each});
}

// A log that cannot be written is skipped without a sound.
TEST_F(RunLog, UnwritableLogIsSkipped) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"read-only", [&] { sys.read_only_files.push_back(log_path()); }},
        {"a folder in its place",
         [&] { std::filesystem::create_directories(dir / "huebox" / "huebox.log"); }},
        {"no folder for it", [&] { sys.app_data = (dir / "missing" / "deeper").string(); }},
        {"the write fails",
         [&] {
             sys.os.file_write = [](FileHandle, const void*, std::uint32_t) {
                 return std::optional<std::uint32_t>();
             };
         }},
    };
    for (const Case& c : cases) {
        c.arrange();
        log_line(sys.os, "End", "Ocean", "switched");
        EXPECT_TRUE(!exists("huebox/huebox.log") ||
                    std::filesystem::is_directory(dir / "huebox" / "huebox.log") || log().empty())
            << c.what;
        EXPECT_FALSE(exists("missing")) << c.what;
        std::filesystem::remove_all(dir / "huebox");
        sys.read_only_files.clear();
        sys.app_data = dir.string();
        sys.os.file_write = system_platform().file_write;
    }
}

}  // namespace
}  // namespace huebox
