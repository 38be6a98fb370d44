// Start-up: parameters, mode choice, numbers, folders and the end of a run.
#include <gtest/gtest.h>

#include "app/modes.h"
#include "support/test_files.h"

namespace huebox {
namespace {

TEST(ProgramParameters, SplitAtBlanksWithQuotes) {
    struct Case {
        const char* line;
        std::vector<std::string> parameters;
    };
    const Case cases[] = {
        {"huebox.exe", {}},
        {"huebox.exe    ", {}},
        {"\"C:\\Program Files\\huebox.exe\" Menu", {"Menu"}},
        {"huebox.exe Menu extra words", {"Menu", "extra", "words"}},
        {"huebox.exe   \"End\"", {"End"}},
        {"huebox.exe \"\"", {""}},
        {"huebox.exe \"two words\" x", {"two words", "x"}},
        {"huebox.exe \"unclosed rest", {"unclosed rest"}},
        {"huebox.exe a\tb", {"a\tb"}},  // tabs do not separate
        {"\"C:\\a b\\huebox.exe\"End", {"End"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(program_parameters(c.line), c.parameters) << c.line;
}

TEST(ChooseMode, FirstParameterByteForByte) {
    using P = std::vector<std::string>;
    EXPECT_EQ(choose_mode(P{}), Mode::install);
    EXPECT_EQ(choose_mode(P{"End"}), Mode::theme_switch);
    EXPECT_EQ(choose_mode(P{"Menu", "ignored"}), Mode::theme_manager);
    for (const char* other : {"menu", "MENU", "end", "END", "End2", "", " End", "Menu "})
        EXPECT_EQ(choose_mode(P{other}), Mode::none) << other;
}

TEST(ParseNumber, Table) {
    const std::pair<const char*, std::int64_t> cases[] = {
        {"", 0},
        {"abc", 0},
        {"65648", 65648},
        {"$10070", 65648},
        {"$ff", 255},
        {"$FFx", 255},
        {"%101", 5},
        {"%102", 2},
        {"  \t-12", -12},
        {"+7", 7},
        {"-$10", -16},
        {"12abc", 12},
        {"$", 0},
        {"- 5", 0},
        {"132456", 132456},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
    };
    for (auto [text, value] : cases) EXPECT_EQ(parse_number(text), value) << text;
}

Platform with_app_data(std::optional<std::string> folder) {
    Platform os = system_platform();
    os.app_data_folder = [folder] { return folder; };
    return os;
}

TEST(Folders, UserDataDirEndsWithOneBackslash) {
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {"C:\\Users\\U\\AppData\\Roaming", "C:\\Users\\U\\AppData\\Roaming\\"},
        {"C:\\", "C:\\"},
        {"D:\\Data\\\\", "D:\\Data\\\\"},
        {"  C:\\x  ", "C:\\x  \\"},  // only the outer blanks of the result go
        {std::nullopt, ""},
        {"", ""},
    };
    for (const auto& [folder, dir] : cases)
        EXPECT_EQ(user_data_dir(with_app_data(folder)), dir) << folder.value_or("(none)");
}

TEST(Folders, ProgramDirKeepsUpToLastSeparator) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Tools\\Huebox\\Huebox.exe", "C:\\Tools\\Huebox\\"},
        {"/opt/huebox/huebox", "/opt/huebox/"},
        {"Z:\\a/b\\c.exe", "Z:\\a/b\\"},
        {"huebox.exe", ""},
    };
    for (auto [exe, dir] : cases) {
        Platform os = system_platform();
        os.exe_path = [exe = std::string(exe)] { return exe; };
        EXPECT_EQ(program_dir(os), dir);
    }
}

class Run : public test::TempFolder {
protected:
    // A platform that starts the run with `line`, and records how it ended.
    Platform scripted(const std::string& line) {
        Platform os = system_platform();
        os.command_line = [line] { return line; };
        os.app_data_folder = [this]() -> std::optional<std::string> { return dir.string(); };
        os.init_ui = [this] { events += "init;"; };
        os.release_ui = [this] { events += "release;"; };
        os.exit_process = [this](int code) { events += "exit " + std::to_string(code) + ";"; };
        return os;
    }
    std::string events;
};

TEST_F(Run, NoModeEndsWithCodeZeroAndTouchesNothing) {
    // "h.exe" alone installs, and the requester here is cancelled.
    for (const char* line :
         {"h.exe", "h.exe menu", "h.exe END", "h.exe End2", "h.exe \"\"", "h.exe bogus"}) {
        events.clear();
        Platform os = scripted(line);
        AppState app;
        app.used_theme = "stale";
        PreferenceStore store;
        run_program(app, store, os);
        EXPECT_EQ(events, "init;release;exit 0;") << line;
        EXPECT_TRUE(app.used_theme.empty());
        EXPECT_TRUE(std::filesystem::is_empty(dir)) << line;
    }
}

TEST_F(Run, ShutDownWritesBackTheOpenFile) {
    Platform os = scripted("h.exe");
    PreferenceStore store;
    open_file(store, os, path("s.prefs"));
    select_group(store, "G");
    write_string(store, "k", "v");
    shut_down(store, os);
    EXPECT_EQ(read("s.prefs"), "[G]\r\nk = v\r\n");
    EXPECT_EQ(events, "release;exit 0;");
    EXPECT_FALSE(select_group(store, ""));  // closed
}

}  // namespace
}  // namespace huebox
