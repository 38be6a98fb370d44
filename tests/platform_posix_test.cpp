// The posix backend: Windows paths onto Linux, CreateFileA's share modes between handles and
// between processes, dispositions, file ends, and the process services that hold any logic.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include "platform/backend_posix.h"
#include "support/test_files.h"

namespace huebox {
namespace {

// --- Paths ---

class NativePath : public test::TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        std::filesystem::create_directories(dir / "Alpha" / "Beta");
        write("Alpha/Beta/gamma.txt", "");
        write("Mixed", "");
        write("MIXED", "");
    }
};

TEST_F(NativePath, MapsWindowsPathsOntoExistingNames) {
    struct Case {
        const char* windows_path;  // after the temporary folder
        const char* native_path;
    };
    const Case cases[] = {
        {"\\Alpha\\Beta\\gamma.txt", "/Alpha/Beta/gamma.txt"},
        {"\\alpha\\BETA\\Gamma.TXT", "/Alpha/Beta/gamma.txt"},
        {"\\ALPHA\\", "/Alpha/"},
        {"/alpha\\beta/gamma.txt", "/Alpha/Beta/gamma.txt"},
        {"\\alpha\\beta\\New File.txt", "/Alpha/Beta/New File.txt"},
        {"\\Missing\\alpha\\Sub.txt", "/Missing/alpha/Sub.txt"},
        {"\\Mixed", "/Mixed"},
        {"\\MIXED", "/MIXED"},
        {"\\mixed", "/MIXED"},  // no exact match: the lowest in byte order
    };
    const std::string base = dir.string();
    for (const Case& c : cases) {
        EXPECT_EQ(posix::native_path(test::windows_form(base) + c.windows_path),
                  base + c.native_path)
            << c.windows_path;
    }
}

TEST_F(NativePath, AnyDriveLetterMeansTheRoot) {
    const std::string tail = dir.string().substr(1) + "/alpha";
    EXPECT_EQ(posix::native_path("C:\\" + tail), dir.string() + "/Alpha");
    EXPECT_EQ(posix::native_path("z:/" + tail), dir.string() + "/Alpha");
}

TEST_F(NativePath, RelativePathStaysRelativeToTheCurrentFolder) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    const std::string mapped = posix::native_path("alpha\\beta\\GAMMA.txt");
    std::filesystem::current_path(before);
    EXPECT_EQ(mapped, "Alpha/Beta/gamma.txt");
}

// --- Files ---

const Platform& sys() { return system_platform(); }

struct Mode {
    FileAccess access;
    FileShare share;
    const char* name;
};
constexpr Mode writer{FileAccess::read_write, FileShare::read, "read_write/share read"};
constexpr Mode reader{FileAccess::read, FileShare::read, "read/share read"};
constexpr Mode bystander{FileAccess::read, FileShare::read_write, "read/share read_write"};
constexpr Mode appender{FileAccess::append, FileShare::read_write, "append/share read_write"};

std::optional<FileHandle> open_as(const std::string& path, Mode mode,
                                  FileDisposition disposition = FileDisposition::open_existing) {
    return sys().file_open(path, mode.access, mode.share, disposition);
}

// What a second opener gets while the first handle is held.
struct ShareCase {
    Mode holder;
    Mode opener;
    bool opens;
};
// Appenders share the file with each other and with bystanders, never with a writer that denies
// writing. (A reader that denies writing does not keep an appender out here, as it would on
// Windows; nothing opens a file so beside an appender.)
constexpr ShareCase share_cases[] = {
    {writer, writer, false},     {writer, reader, false},     {writer, bystander, true},
    {reader, writer, false},     {reader, reader, true},      {reader, bystander, true},
    {bystander, writer, true},   {bystander, reader, true},   {bystander, bystander, true},
    {appender, appender, true},  {appender, writer, false},   {writer, appender, false},
    {appender, bystander, true}, {bystander, appender, true},
};

std::string describe(const ShareCase& c) {
    return std::string("holder ") + c.holder.name + ", opener " + c.opener.name;
}

// Runs `body` in a forked child, which reports only through its exit code.
int exit_code_of_child(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

class Files : public test::TempFolder {};

TEST_F(Files, ShareModesBetweenHandlesOfOneProcess) {
    write("held.prefs", "content");
    for (const ShareCase& c : share_cases) {
        SCOPED_TRACE(describe(c));
        const std::optional<FileHandle> held = open_as(path("held.prefs"), c.holder);
        ASSERT_TRUE(held);
        const std::optional<FileHandle> second = open_as(path("held.prefs"), c.opener);
        EXPECT_EQ(second.has_value(), c.opens);
        if (second) sys().file_close(*second);
        sys().file_close(*held);

        const std::optional<FileHandle> after_close = open_as(path("held.prefs"), c.opener);
        EXPECT_TRUE(after_close) << "closing the holder releases the file";
        if (after_close) sys().file_close(*after_close);
    }
}

TEST_F(Files, ShareModesAgainstAnotherProcess) {
    write("held.prefs", "content");
    for (const ShareCase& c : share_cases) {
        SCOPED_TRACE(describe(c));
        const std::optional<FileHandle> held = open_as(path("held.prefs"), c.holder);
        ASSERT_TRUE(held);
        const int opened = exit_code_of_child(
            [&] { return open_as(path("held.prefs"), c.opener).has_value() ? 1 : 0; });
        EXPECT_EQ(opened, c.opens ? 1 : 0);
        sys().file_close(*held);
    }
}

// The other direction: a reader in another process that denies writing keeps this one from
// writing until it ends.
TEST_F(Files, OtherProcessDenyingWriteBlocksWriters) {
    write("held.prefs", "content");
    int ready[2];
    int done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        close(done[1]);
        char held = open_as(path("held.prefs"), reader).has_value() ? 1 : 0;
        if (::write(ready[1], &held, 1) != 1) _exit(2);
        (void)!::read(done[0], &held, 1);  // returns when the parent closes its end
        _exit(0);
    }
    close(ready[1]);
    close(done[0]);
    char child_holds = 0;
    const bool reported = ::read(ready[0], &child_holds, 1) == 1;
    const std::optional<FileHandle> as_writer = open_as(path("held.prefs"), writer);
    const std::optional<FileHandle> as_reader = open_as(path("held.prefs"), reader);
    close(done[1]);
    close(ready[0]);
    int status = 0;
    waitpid(pid, &status, 0);

    ASSERT_TRUE(reported && child_holds == 1);
    EXPECT_FALSE(as_writer);
    EXPECT_TRUE(as_reader) << "readers never deny readers";
    if (as_writer) sys().file_close(*as_writer);
    if (as_reader) sys().file_close(*as_reader);
    const std::optional<FileHandle> after_exit = open_as(path("held.prefs"), writer);
    EXPECT_TRUE(after_exit) << "the child's lock ends with the child";
    if (after_exit) sys().file_close(*after_exit);
}

TEST_F(Files, Dispositions) {
    struct Case {
        FileDisposition disposition;
        bool file_exists;
        bool opens;
        std::optional<std::string> content_after;  // nothing: still no file
    };
    const Case cases[] = {
        {FileDisposition::open_existing, false, false, std::nullopt},
        {FileDisposition::open_existing, true, true, "abc"},
        {FileDisposition::open_always, false, true, ""},
        {FileDisposition::open_always, true, true, "abc"},
    };
    for (const Case& c : cases) {
        for (Mode mode : {writer, bystander}) {
            SCOPED_TRACE(testing::Message()
                         << mode.name << ", disposition " << static_cast<int>(c.disposition)
                         << (c.file_exists ? ", file exists" : ", no file"));
            std::filesystem::remove(dir / "Data.prefs");
            if (c.file_exists) write("Data.prefs", "abc");
            // Other letter case: the existing file is found, a new one keeps the given case.
            const std::string given = c.file_exists ? "DATA.PREFS" : "Data.prefs";
            const std::optional<FileHandle> h =
                open_as(test::windows_form(path(given)), mode, c.disposition);
            EXPECT_EQ(h.has_value(), c.opens);
            if (h) sys().file_close(*h);
            EXPECT_EQ(exists("Data.prefs") ? std::optional(read("Data.prefs")) : std::nullopt,
                      c.content_after);
        }
    }
}

TEST_F(Files, OpeningAFolderFails) {
    std::filesystem::create_directory(dir / "Folder");
    for (Mode mode : {writer, reader, bystander}) {
        for (FileDisposition d : {FileDisposition::open_existing, FileDisposition::open_always}) {
            const std::optional<FileHandle> h = open_as(path("Folder"), mode, d);
            EXPECT_FALSE(h) << mode.name << ", disposition " << static_cast<int>(d);
            if (h) sys().file_close(*h);
        }
    }
}

TEST_F(Files, WriteSeekReadAndSetEnd) {
    const std::optional<FileHandle> h =
        open_as(path("f.prefs"), writer, FileDisposition::open_always);
    ASSERT_TRUE(h);
    const std::string text = "hello world";
    EXPECT_EQ(sys().file_write(*h, text.data(), text.size()), text.size());
    EXPECT_EQ(sys().file_size(*h), text.size());

    ASSERT_TRUE(sys().file_seek(*h, 5));
    ASSERT_TRUE(sys().file_set_end(*h));
    EXPECT_EQ(sys().file_size(*h), 5u);

    ASSERT_TRUE(sys().file_seek(*h, 0));
    char buffer[16] = {};
    EXPECT_EQ(sys().file_read(*h, buffer, sizeof buffer), 5u);
    EXPECT_EQ(std::string(buffer, 5), "hello");

    const std::uint64_t extended = 1 << 16;
    ASSERT_TRUE(sys().file_seek(*h, extended));
    ASSERT_TRUE(sys().file_set_end(*h));
    EXPECT_EQ(sys().file_size(*h), extended);
    struct stat st;
    ASSERT_EQ(fstat(static_cast<int>(*h), &st), 0);
    EXPECT_GE(static_cast<std::uint64_t>(st.st_blocks) * 512, extended)
        << "extending reserves the space instead of leaving a hole";

    ASSERT_TRUE(sys().file_seek(*h, 4));
    EXPECT_EQ(sys().file_read(*h, buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), std::string("o\0\0", 3));
    sys().file_close(*h);
    EXPECT_EQ(read("f.prefs").size(), extended);
}

// Each append lands whole at the end, whichever handle writes it.
TEST_F(Files, AppendersSideBySideAddWholeLinesAtTheEnd) {
    write("x.log", "old\r\n");
    const std::optional<FileHandle> a = open_as(path("x.log"), appender,
                                                FileDisposition::open_always),
                                    b = open_as(path("x.log"), appender,
                                                FileDisposition::open_always);
    ASSERT_TRUE(a && b);
    for (const std::string text : {"a1\r\n", "b1 longer\r\n", "a2\r\n"}) {
        const FileHandle h = text[0] == 'a' ? *a : *b;
        EXPECT_EQ(sys().file_write(h, text.data(), std::uint32_t(text.size())), text.size());
    }
    EXPECT_EQ(sys().file_size(*b), 24u);
    sys().file_close(*a);
    sys().file_close(*b);
    EXPECT_EQ(read("x.log"), "old\r\na1\r\nb1 longer\r\na2\r\n");
}

// A failed call leaves its cause for last_error_text; a success leaves it alone.
TEST_F(Files, FailuresLeaveTheSystemsText) {
    std::filesystem::create_directory(dir / "Folder");
    write("held.prefs", "");
    const std::optional<FileHandle> held = open_as(path("held.prefs"), writer);
    ASSERT_TRUE(held);
    struct Case {
        std::string path;
        Mode mode;
        const char* text;
    };
    const Case cases[] = {
        {path("missing.prefs"), reader, "No such file or directory"},
        {path("Folder"), reader, "Is a directory"},
        {path("held.prefs"), writer, "Device or resource busy"},  // a sharing violation
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(open_as(c.path, c.mode)) << c.path;
        EXPECT_EQ(sys().last_error_text(), c.text) << c.path;
    }
    sys().file_close(*held);
    const std::optional<FileHandle> h = open_as(path("held.prefs"), reader);
    ASSERT_TRUE(h);
    EXPECT_EQ(sys().last_error_text(), "Device or resource busy");
    EXPECT_FALSE(sys().file_write(*h, "x", 1));
    EXPECT_EQ(sys().last_error_text(), "Bad file descriptor");
    sys().file_close(*h);
}

TEST_F(Files, ReadOnlyHandleCannotWriteOrMoveTheEnd) {
    write("f.prefs", "abc");
    const std::optional<FileHandle> h = open_as(path("f.prefs"), reader);
    ASSERT_TRUE(h);
    EXPECT_FALSE(sys().file_write(*h, "x", 1));
    ASSERT_TRUE(sys().file_seek(*h, 1));
    EXPECT_FALSE(sys().file_set_end(*h));
    sys().file_close(*h);
    EXPECT_EQ(read("f.prefs"), "abc");
}

// --- Process services ---

TEST(CommandLine, QuotesEmptyArgumentsAndThoseWithBlanks) {
    struct Case {
        std::vector<std::string> arguments;
        const char* line;
    };
    const Case cases[] = {
        {{"/opt/huebox/huebox"}, "/opt/huebox/huebox"},
        {{"/opt/huebox/huebox", "Menu"}, "/opt/huebox/huebox Menu"},
        {{"/opt/my tools/huebox", "End"}, "\"/opt/my tools/huebox\" End"},
        {{"huebox", "", "x"}, "huebox \"\" x"},
        {{"huebox", "a\tb"}, "huebox \"a\tb\""},
    };
    for (const Case& c : cases) EXPECT_EQ(posix::windows_command_line(c.arguments), c.line);
}

class AppDataFolder : public testing::Test {
protected:
    static constexpr const char* names[] = {"APPDATA", "XDG_CONFIG_HOME", "HOME"};
    void SetUp() override {
        for (const char* name : names) {
            const char* value = std::getenv(name);
            saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < saved.size(); ++i) set(names[i], saved[i]);
    }
    static void set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    std::vector<std::optional<std::string>> saved;
};

TEST_F(AppDataFolder, TakesTheFirstVariableThatIsSet) {
    using V = std::optional<std::string>;
    struct Case {
        V appdata, xdg_config_home, home, folder;
    };
    const Case cases[] = {
        {"/data", "/xdg", "/home/u", "/data"},
        {std::nullopt, "/xdg", "/home/u", "/xdg"},
        {"", "", "/home/u", "/home/u/.config"},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        set("APPDATA", c.appdata);
        set("XDG_CONFIG_HOME", c.xdg_config_home);
        set("HOME", c.home);
        EXPECT_EQ(sys().app_data_folder(), c.folder) << c.folder.value_or("(nothing)");
    }
}

}  // namespace
}  // namespace huebox
