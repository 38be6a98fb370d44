// A platform for the logic's tests: real files in a temporary folder, and doubles for
// everything else the tests script: environment, clock, other windows, processes, requesters.
#pragma once

#include <deque>
#include <map>

#include "platform/platform.h"
#include "test_files.h"

namespace huebox::test {

struct FakeSystem {
    Platform os = system_platform();

    std::string exe;  // the running exe's path
    std::optional<std::string> app_data;
    std::map<std::string, std::string> env;

    std::uint64_t now = 1000;          // the tick counter, moved only by pause
    std::uint64_t window_gone_at = 0;  // the other window exists until this tick
    std::vector<std::string> started;  // command lines given to start_process
    bool process_starts = true;
    std::vector<std::string> shell_opened;  // "target|folder"

    std::deque<std::string> save_answers;  // one per requester shown; "" cancels
    std::deque<bool> yes_no_answers;
    std::string folder_answer;       // what the folder requester gives
    std::vector<std::string> asked;  // the requesters shown, in order: titles, or
                                     // "title|text" for messages
    int exits = 0;

    FakeSystem() {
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
            return process_starts;
        };
        os.shell_open = [this](const std::string& target, const std::string& folder) {
            shell_opened.push_back(target + "|" + folder);
        };
        os.save_file_requester = [this](const SaveFileRequest& r) {
            asked.push_back(r.title);
            if (save_answers.empty()) return std::string();
            std::string answer = save_answers.front();
            save_answers.pop_front();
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
