// A platform for the logic's tests: real files in a temporary folder, and doubles for
// everything else the tests script: environment, clock, other windows, processes, requesters.
#pragma once

#include <deque>
#include <map>
#include <string_view>

#include "platform/platform.h"
#include "support/test_files.h"
#include "text/ascii.h"

namespace huebox::test {

// What the theme manager's window shows, and the events a test feeds it.
struct FakeWindow {
    struct Control {
        ControlSpec layout;
        std::string text;
        std::vector<std::string> items;
        int selection = -1;
        bool enabled = true;
        std::optional<Picture> picture;
    };
    bool open = false;
    bool closed = false;
    std::string title;
    std::vector<ControlSpec> created;  // in creation order, unnumbered ones too
    std::map<int, Control> controls;
    int pictures_shown = 0;
    // Each step may change the window (select, type) and gives the event it causes; with no
    // steps left the window reports its close request.
    std::deque<std::function<WindowEvent()>> steps;

    Control& at(int n) { return controls.at(n); }
};

// Whether two paths name one file as Windows names files: backslash and slash both separate,
// and letter case does not count.
inline bool same_file(std::string_view a, std::string_view b) {
    auto folded = [](char c) { return c == '/' ? '\\' : ascii_lower(c); };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (folded(a[i]) != folded(b[i])) return false;
    return true;
}

struct FakeSystem {
    Platform os = system_platform();
    // Files that open for reading only (the read-only attribute, denied write access).
    std::vector<std::string> read_only_files;

    std::string exe;  // the running exe's path
    std::optional<std::string> app_data;
    std::map<std::string, std::string> env;

    std::uint64_t now = 1000;          // the tick counter, moved only by pause
    std::uint64_t window_gone_at = 0;  // the other window exists until this tick
    std::vector<std::string> started;  // command lines given to start_process
    bool process_starts = true;
    std::vector<std::string> shell_opened;  // "target|parameters|folder"
    bool shell_opens = true;

    std::deque<std::string> save_answers;               // one per requester shown; "" cancels
    std::deque<std::vector<std::string>> open_answers;  // one per requester shown; none cancels
    std::vector<OpenFilesRequest> open_requests;        // as the open requesters were asked
    std::deque<bool> yes_no_answers;
    std::string folder_answer;       // what the folder requester gives
    std::vector<std::string> asked;  // the requesters shown, in order: titles, or
                                     // "title|text" for messages
    int exits = 0;

    FakeWindow window;
    std::vector<std::int64_t> closed_windows;  // handles sent WM_CLOSE

    // The cause of the latest refusal of the fake's own (read_only_files, a process that does not
    // start), as Windows words it, until a real open fails.
    std::string refusal_text;

    FakeSystem() {
        os.file_open = [this, real = os.file_open](const std::string& path, FileAccess access,
                                                   FileShare share, FileDisposition how) {
            const bool writes = access != FileAccess::read;
            for (const std::string& read_only : read_only_files)
                if (writes && same_file(path, read_only)) {
                    refusal_text = "Access is denied.";
                    return std::optional<FileHandle>();
                }
            std::optional<FileHandle> opened = real(path, access, share, how);
            if (!opened) refusal_text.clear();
            return opened;
        };
        os.last_error_text = [this, real = os.last_error_text] {
            return refusal_text.empty() ? real() : refusal_text;
        };
        os.close_window = [this](std::int64_t h) { closed_windows.push_back(h); };
        os.window_open = [this](int w, int h, const std::string& title) {
            window.open = w == 1024 && h == 525;
            window.title = title;
            return window.open;
        };
        os.control_create = [this](const ControlSpec& layout) {
            window.created.push_back(layout);
            if (layout.number >= 0) {
                FakeWindow::Control& c = window.controls[layout.number];
                c.layout = layout;
                c.text = layout.text;
            }
        };
        os.control_text = [this](int n) { return window.at(n).text; };
        os.control_set_text = [this](int n, const std::string& t) { window.at(n).text = t; };
        os.control_add_item = [this](int n, const std::string& t) {
            window.at(n).items.push_back(t);
        };
        os.control_clear_items = [this](int n) {
            window.at(n).items.clear();
            window.at(n).selection = -1;
        };
        os.control_selection = [this](int n) { return window.at(n).selection; };
        os.control_select = [this](int n, int i) { window.at(n).selection = i; };
        os.control_item_text = [this](int n, int i) {
            return window.at(n).items.at(static_cast<std::size_t>(i));
        };
        os.control_enable = [this](int n, bool on) { window.at(n).enabled = on; };
        os.control_show_picture = [this](int n, const Picture* p) {
            window.at(n).picture.reset();
            if (p) {
                window.at(n).picture = *p;
                ++window.pictures_shown;
            }
        };
        os.window_wait_event = [this]() -> WindowEvent {
            if (window.steps.empty()) return {WindowEvent::Kind::close_request};
            auto step = std::move(window.steps.front());
            window.steps.pop_front();
            return step();
        };
        os.window_close = [this] { window.closed = true; };
        os.local_time = [] { return LocalTime{{2011, 3, 5}, 14, 7, 9}; };
        // The platform's smooth shrink stands in as a plain pick of pixels: tests look at sizes.
        os.shrink_picture = [](const Picture& p, int w, int h) {
            Picture out{w, h, p.has_alpha, {}};
            out.pixels.resize(static_cast<std::size_t>(w) * h * (p.has_alpha ? 4 : 3));
            return out;
        };
        os.decode_bitmap = [](const BitmapLayout&) { return std::optional<Picture>(); };
        os.decode_icon_image = [](std::span<const std::uint8_t>) {
            return std::optional<Picture>();
        };
        os.exe_path = [this] { return exe; };
        os.app_data_folder = [this] { return app_data; };
        os.environment_variable = [this](const std::string& name) {
            auto it = env.find(name);
            return it == env.end() ? std::string() : it->second;
        };
        os.tick_count = [this] { return now; };
        os.pause = [this](std::uint32_t ms) { now += ms; };
        os.window_exists = [this](std::int64_t) { return now < window_gone_at; };
        os.start_process = [this](const std::string& line) {
            started.push_back(line);
            if (!process_starts) refusal_text = "The system cannot find the file specified.";
            return process_starts;
        };
        os.shell_open = [this](const std::string& target, const std::string& parameters,
                               const std::string& folder) {
            shell_opened.push_back(target + "|" + parameters + "|" + folder);
            if (!shell_opens) refusal_text = "The system cannot find the file specified.";
            return shell_opens;
        };
        os.save_file_requester = [this](const SaveFileRequest& r) {
            asked.push_back(r.title);
            if (save_answers.empty()) return std::string();
            std::string answer = save_answers.front();
            save_answers.pop_front();
            return answer;
        };
        os.open_files_requester = [this](const OpenFilesRequest& r) {
            asked.push_back(r.title);
            open_requests.push_back(r);
            if (open_answers.empty()) return std::vector<std::string>();
            std::vector<std::string> answer = open_answers.front();
            open_answers.pop_front();
            return answer;
        };
        os.ask_yes_no = [this](const std::string& title, const std::string&) {
            asked.push_back(title);
            bool yes = !yes_no_answers.empty() && yes_no_answers.front();
            if (!yes_no_answers.empty()) yes_no_answers.pop_front();
            return yes;
        };
        os.folder_requester = [this](const std::string& prompt) {
            asked.push_back("folder|" + prompt);
            return folder_answer;
        };
        os.show_message = [this](const std::string& title, const std::string& text) {
            asked.push_back(title + "|" + text);
        };
        os.init_ui = [] {};
        os.release_ui = [] {};
        os.exit_process = [this](int) { ++exits; };
    }
    FakeSystem(const FakeSystem&) = delete;
    FakeSystem& operator=(const FakeSystem&) = delete;
};

}  // namespace huebox::test
