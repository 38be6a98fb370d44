// Out of memory at every allocation in turn: this program replaces the global operator new (all
// its forms) with one that fails at the n-th allocation after arming, and runs a store edit, a
// save over an existing theme, a theme switch and a picture load once for every n, until a run
// completes without reaching n.
// Nothing may escape, and every file must hold its old bytes or the whole new ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <utility>

#include "app/modes.h"
#include "prefs/store_internal.h"
#include "support/fake_platform.h"
#include "support/png_writer.h"
#include "themes/themes.h"
#include "ui/ui.h"

namespace {

struct Allocations {
    bool armed = false;
    long count = 0;
    long fail_at = 0;
    bool reached = false;
} allocations;

// False for the allocation that is to fail.
bool grant() {
    if (!allocations.armed || allocations.count++ != allocations.fail_at) return true;
    allocations.reached = true;
    return false;
}

void* allocate(std::size_t n, std::size_t alignment) {
    if (!grant()) return nullptr;
    void* p = nullptr;
    if (alignment <= alignof(std::max_align_t)) return std::malloc(n ? n : 1);
    return posix_memalign(&p, alignment, n ? n : 1) == 0 ? p : nullptr;
}

void* allocate_or_throw(std::size_t n, std::size_t alignment) {
    if (void* p = allocate(n, alignment)) return p;
    throw std::bad_alloc();
}

constexpr std::size_t plain = alignof(std::max_align_t);

}  // namespace

void* operator new(std::size_t n) { return allocate_or_throw(n, plain); }
void* operator new[](std::size_t n) { return allocate_or_throw(n, plain); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n, plain); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n, plain); }
void* operator new(std::size_t n, std::align_val_t a) {
    return allocate_or_throw(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return allocate_or_throw(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocate(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace huebox {
namespace {

// Runs `run` once with each allocation failing in turn: `prepare` before each run (unarmed),
// `check` after it with the failing allocation's number. Returns the number of runs.
template <class Prepare, class Run, class Check>
long fail_each_allocation(Prepare prepare, Run run, Check check) {
    for (long n = 0;; ++n) {
        prepare();
        allocations = {true, 0, n, false};
        bool escaped = false;
        try {
            run();
        } catch (...) {
            escaped = true;
        }
        allocations.armed = false;
        EXPECT_FALSE(escaped) << "allocation " << n;
        check(n);
        if (!allocations.reached || ::testing::Test::HasFailure()) return n + 1;
    }
}

TEST(AllocationCounter, FailsTheChosenAllocationInEveryForm) {
    allocations = {true, 0, 1, false};
    int* first = new int(1);
    int* second = new (std::nothrow) int(2);
    allocations.armed = false;
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    delete first;
    allocations = {true, 0, 0, false};
    EXPECT_THROW((void)new std::max_align_t[2], std::bad_alloc);
    allocations.armed = false;
}

class AllocationFailure : public test::TempFolder {
protected:
    // The tool at tool/ with its Themes folder, the state file under the temporary folder and an
    // IDE at ide/ that started it with `command_line`. Gives the IDE's exe path.
    std::string lay_out_tool(test::FakeSystem& sys, const char* command_line) {
        std::filesystem::create_directories(dir / "tool" / "Themes");
        std::filesystem::create_directories(dir / "huebox");
        sys.app_data = dir.string();
        sys.exe = path("tool") + "\\Huebox.exe";
        const std::string ide_exe = path("ide") + "\\PureBasic.exe";
        sys.env["PB_TOOL_IDE"] = ide_exe;
        sys.os.command_line = [command_line] { return std::string(command_line); };
        return ide_exe;
    }
};

struct StoreCase {
    const char* what;
    std::string old_bytes;
};

// Open, read, replace a key, add one in the middle of the file, a comment, a new group, a scan.
void edit(PreferenceStore& store, const std::string& path, bool& held_without_nodes,
          CloseOutcome& outcome) {
    const Platform& os = system_platform();
    open_file(store, os, path);
    const StoreFields& s = fields(store);
    held_without_nodes = s.file && s.read_only && s.nodes.empty();
    select_group(store, "editor");
    const std::string font = read_string(store, "FontSize", "?");
    write_string(store, "FontSize", "12");
    write_string(store, "BackgroundColor", "16777215");
    add_comment(store, "set by a test");
    select_group(store, "Tools");
    write_integer(store, "Count", -4);
    select_group(store, "New group");
    write_string(store, "k", "caf\xE9");
    begin_group_scan(store);
    while (next_group(store)) {
        const std::string name = current_group_name(store);
        begin_key_scan(store);
        while (next_key(store)) {
            const std::string key = current_key_name(store);
            const std::string value = current_key_value(store);
        }
    }
    outcome = close(store, os);
}

TEST_F(AllocationFailure, StoreEditLeavesOldOrNewBytes) {
    const StoreCase cases[] = {
        {"single-byte", "; top\r\n[Editor]\r\nFontSize = 10\r\n[Tools]\r\nx = 1\r\n[Other]\r\n"},
        {"utf8", "\xEF\xBB\xBF[Editor]\nFontSize=10\n[Tools]\nx=\xC3\xA9\n[Other]\n"},
    };
    const std::string file = path("t.prefs");
    for (const StoreCase& c : cases) {
        write("t.prefs", c.old_bytes);
        PreferenceStore store;
        bool held = false;
        CloseOutcome outcome = CloseOutcome::unchanged;
        edit(store, file, held, outcome);
        const std::string new_bytes = read("t.prefs");
        ASSERT_EQ(outcome, CloseOutcome::written) << c.what;

        int read_only_opens = 0;
        const long runs = fail_each_allocation(
            [&] { write("t.prefs", c.old_bytes); }, [&] { edit(store, file, held, outcome); },
            [&](long n) {
                const std::string got = read("t.prefs");
                EXPECT_TRUE(got == c.old_bytes || got == new_bytes) << c.what << ", " << n;
                EXPECT_EQ(outcome == CloseOutcome::written, got == new_bytes)
                    << c.what << ", " << n;
                read_only_opens += held;
            });
        EXPECT_GT(runs, 10) << c.what;
        // Out of memory for the file's bytes or its nodes, the file was held read-only.
        EXPECT_GE(read_only_opens, 1) << c.what;
    }
}

// The installation mode from start-up to its exit: "Success" exactly when the tools file holds
// the new entries, else the error once the file was reached, and the IDE recorded only then.
TEST_F(AllocationFailure, InstallSaysSuccessOnlyWhenTheToolsFileHoldsTheEntries) {
    test::FakeSystem sys;
    std::filesystem::create_directories(dir / "ide");
    sys.exe = "C:\\Tools\\Huebox\\Huebox.exe";
    sys.app_data = path("appdata");
    sys.folder_answer = path("ide");
    sys.os.command_line = [] { return std::string("Huebox.exe"); };
    int successes = 0, errors = 0;
    bool reached = false;
    // Kept free of allocations, so that every failing one is the run's own.
    sys.os.show_message = [&](const std::string& title, const std::string&) {
        successes += title == "Success";
        errors += title == "Error!";
    };
    const Platform plain = sys.os;
    sys.os.file_open = [&](const std::string& p, FileAccess a, FileShare sh, FileDisposition d) {
        reached = reached || p.ends_with("tools.prefs");
        return plain.file_open(p, a, sh, d);
    };
    const std::string old_tools =
        "[ToolsInfo]\r\nToolCount = 1\r\nUniqueToolIDCounter = 3\r\n[Tool_0]\r\n"
        "Command = C:\\x.exe\r\nUniqueToolID = 5\r\n";
    auto prepare = [&] {
        write("ide/tools.prefs", old_tools);
        std::filesystem::remove_all(dir / "appdata");
        sys.yes_no_answers = {true};
        sys.asked.clear();
        sys.asked.reserve(4);
        successes = errors = 0;
        reached = false;
    };
    AppState app;
    PreferenceStore store;
    prepare();
    run_program(app, store, sys.os);
    const std::string new_tools = read("ide/tools.prefs");
    ASSERT_NE(new_tools, old_tools);
    ASSERT_EQ(successes, 1);

    const long runs = fail_each_allocation(
        prepare, [&] { run_program(app, store, sys.os); },
        [&](long n) {
            const std::string got = read("ide/tools.prefs");
            EXPECT_TRUE(got == old_tools || got == new_tools) << n;
            EXPECT_EQ(successes, got == new_tools ? 1 : 0) << n;
            if (reached) {
                EXPECT_EQ(successes + errors, 1) << n;
            }
            if (exists("appdata/huebox/huebox.prefs")) {
                EXPECT_EQ(successes, 1) << n;
            }
        });
    EXPECT_GT(runs, 20) << runs;
}

// A save over an existing theme, through the requester and the overwrite question in the window
// run from start-up to its exit, and to the fixed path of the first-use save (handled as every
// run handles out of memory): the theme keeps its old bytes or gets the whole new theme.
TEST_F(AllocationFailure, SaveOverAnExistingThemeLeavesOldOrNewBytes) {
    test::FakeSystem sys;
    const std::string ide_exe = lay_out_tool(sys, "Huebox.exe Menu");
    const std::string theme_file = path("tool/Themes/Old.prefs");
    const std::string old_theme =
        "[_Theme_Info_]\r\nAutor = Old\r\n[Editor]\r\nBackgroundColor = 7\r\n[Kept]\r\nk = v\r\n" +
        std::string(300, ';') + "\r\n";
    write("PureBasic.prefs", "[Editor]\r\nBackgroundColor = 1\r\nFontSize = 10\r\n");
    write("huebox/huebox.prefs", "[" + ide_exe + "]\r\nPath_To_Prefs = " + path("PureBasic.prefs") +
                                     "\r\nUsedTheme = Old\r\n");
    AppState app;
    PreferenceStore store;
    struct Case {
        const char* what;
        std::function<void()> save;
    };
    const Case cases[] = {
        {"Save active Theme...", [&] { run_program(app, store, sys.os); }},
        {"first-use save",
         [&] {
             try {
                 save_theme(app, store, sys.os, theme_file, "", "", "");
             } catch (const std::bad_alloc&) {
                 discard_changes(store);
             }
             close(store, sys.os);
         }},
    };
    auto prepare = [&] {
        write("tool/Themes/Old.prefs", old_theme);
        app = {};
        app.ide_prefs_path = path("PureBasic.prefs");
        sys.window = {};
        sys.window.steps.push_back([] {
            return WindowEvent{WindowEvent::Kind::control_event, save_theme_button};
        });
        sys.save_answers = {path("tool") + "\\Themes\\Old"};
        sys.yes_no_answers = {true};
        sys.asked.clear();
        sys.asked.reserve(8);  // the fake's own record of a question is not the run's to fail
    };
    for (const Case& c : cases) {
        prepare();
        c.save();
        const std::string new_theme = read("tool/Themes/Old.prefs");
        ASSERT_NE(new_theme, old_theme) << c.what;
        ASSERT_NE(new_theme.find("BackgroundColor = 1"), std::string::npos) << c.what;

        int saved = 0;
        const long runs = fail_each_allocation(prepare, c.save, [&](long n) {
            const std::string got = read("tool/Themes/Old.prefs");
            EXPECT_TRUE(got == old_theme || got == new_theme)
                << c.what << ", " << n << ": " << got.size() << " bytes";
            saved += got == new_theme;
        });
        EXPECT_GT(runs, 20) << c.what;
        EXPECT_GE(saved, 1) << c.what;
    }
}

// The "End" run from start-up to its exit, the IDE at ide/, the theme beside the tool. At every
// allocation, either the request stays and nothing is started, or it is consumed and the IDE,
// which closed for it, is started again: never a consumed request and a closed IDE.
TEST_F(AllocationFailure, ThemeSwitchLeavesOldOrNewSettingsAndEndsTheRun) {
    test::FakeSystem sys;
    const std::string ide_exe = lay_out_tool(sys, "Huebox.exe End");
    const std::string theme =
        "[_Theme_Info_]\r\nAutor = Me\r\n[editor]\r\nBackgroundColor = 1\r\nNewColor = 2\r\n"
        "[Extra]\r\nk = v\r\n";
    const std::string old_settings =
        "[Editor]\r\nBackgroundColor = 9\r\nFontSize = 10\r\n[Other]\r\n";
    const std::string new_settings =
        "[Editor]\r\nBackgroundColor = 1\r\nFontSize = 10\r\nNewColor = 2\r\n[Other]\r\n";
    const std::string state_head =
        "[" + ide_exe + "]\r\nPath_To_Prefs = " + path("PureBasic.prefs") + "\r\nSetNewTheme = ";
    const std::string pending = state_head + "Ocean\r\n", consumed = state_head + "\r\n";

    auto prepare = [&] {
        write("tool/Themes/Ocean.prefs", theme);
        write("PureBasic.prefs", old_settings);
        write("huebox/huebox.prefs", pending);
        sys.exits = 0;
        sys.started.clear();
    };
    // The fake's own record of a start is not the run's to fail.
    sys.os.start_process = [&, record = sys.os.start_process](const std::string& line) {
        const bool armed = std::exchange(allocations.armed, false);
        const bool started = record(line);
        allocations.armed = armed;
        return started;
    };
    AppState app;
    PreferenceStore store;
    prepare();
    run_program(app, store, sys.os);
    ASSERT_EQ(read("PureBasic.prefs"), new_settings);
    ASSERT_EQ(read("huebox/huebox.prefs"), consumed);
    ASSERT_EQ(sys.started.size(), 1u);

    int switched = 0;
    const long runs = fail_each_allocation(
        prepare, [&] { run_program(app, store, sys.os); },
        [&](long n) {
            const std::string got = read("PureBasic.prefs");
            EXPECT_TRUE(got == old_settings || got == new_settings) << n;
            const std::string state = read("huebox/huebox.prefs");
            EXPECT_TRUE(state == pending || state == consumed) << state << n;
            EXPECT_EQ(sys.started.size(), state == consumed ? 1u : 0u) << n;
            EXPECT_EQ(sys.exits, 1) << n;
            switched += got == new_settings;
        });
    EXPECT_GT(runs, 50);
    EXPECT_GE(switched, 1);
}

TEST_F(AllocationFailure, PictureLoadGivesThePictureOrNone) {
    // Shown as it is, and shrunk as it is decoded.
    for (const int width : {5, 1000}) {
        test::PngSpec shape;
        shape.width = width;
        shape.height = 3;
        shape.color_type = PNG_COLOR_TYPE_RGB_ALPHA;
        const std::vector<std::uint8_t> png = test::make_png(shape);
        write("p.png", std::string(png.begin(), png.end()));
        const Platform& os = system_platform();
        const std::string file = path("p.png");
        const std::optional<Picture> whole = load_preview_picture(os, file, preview_area);
        ASSERT_TRUE(whole);

        std::optional<Picture> got;
        const long runs = fail_each_allocation(
            [&] { got.reset(); }, [&] { got = load_preview_picture(os, file, preview_area); },
            [&](long n) {
                if (!got) return;
                EXPECT_EQ(got->width, whole->width) << n;
                EXPECT_EQ(got->height, whole->height) << n;
                EXPECT_EQ(got->pixels, whole->pixels) << n;
            });
        EXPECT_GT(runs, 2) << width;
    }
}

}  // namespace
}  // namespace huebox
