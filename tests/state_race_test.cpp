// The window's closing write and the "End" run on the same state file, interleaved at every
// file call: neither may bring back what the other changed.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "support/fake_platform.h"
#include "themes/themes.h"
#include "ui/ui.h"

namespace huebox {
namespace {

// Lets two writers take turns: `first` makes `switch_after` calls, then the other runs until it
// ends or pauses (waiting for the file), and so on. Only one of them runs at any time.
class Turns {
public:
    Turns(int first, int switch_after) : turn_(first), first_(first), switch_after_(switch_after) {}

    void call(int who) {
        std::unique_lock lock(mutex_);
        wait_for(who, lock);
        if (who == first_ && ++calls_ == switch_after_) hand_over(who, lock);
    }
    void pause(int who) {
        std::unique_lock lock(mutex_);
        hand_over(who, lock);
    }
    void done(int who) {
        std::unique_lock lock(mutex_);
        done_[who] = true;
        turn_ = 1 - who;
        changed_.notify_all();
    }

private:
    void wait_for(int who, std::unique_lock<std::mutex>& lock) {
        changed_.wait(lock, [&] { return turn_ == who; });
    }
    void hand_over(int who, std::unique_lock<std::mutex>& lock) {
        if (done_[1 - who]) return;
        turn_ = 1 - who;
        changed_.notify_all();
        wait_for(who, lock);
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    int turn_, first_, switch_after_, calls_ = 0;
    bool done_[2] = {false, false};
};

// A writer's platform: every file call and pause goes through the turns.
void take_turns(Platform& os, Turns& turns, int who) {
    auto f = os;
    os.file_open = [=, &turns](const std::string& p, FileAccess a, FileShare s, FileDisposition d) {
        turns.call(who);
        return f.file_open(p, a, s, d);
    };
    os.file_read = [=, &turns](FileHandle h, void* b, std::uint32_t n) {
        turns.call(who);
        return f.file_read(h, b, n);
    };
    os.file_write = [=, &turns](FileHandle h, const void* b, std::uint32_t n) {
        turns.call(who);
        return f.file_write(h, b, n);
    };
    os.file_close = [=, &turns](FileHandle h) {
        turns.call(who);
        f.file_close(h);
    };
    auto fake_pause = os.pause;
    os.pause = [=, &turns](std::uint32_t ms) {
        fake_pause(ms);
        turns.pause(who);
    };
}

class StateRace : public test::TempFolder {
public:
    void SetUp() override {
        TempFolder::SetUp();
        std::filesystem::create_directories(dir / "huebox");
        std::filesystem::create_directories(dir / "tool" / "Themes");
        ide = path("ide") + "\\PureBasic.exe";
        for (test::FakeSystem* s : {&window, &end}) {
            s->exe = path("tool") + "\\Huebox.exe";
            s->app_data = dir.string();
            s->env["PB_TOOL_IDE"] = ide;
        }
    }
    void reset_state() {
        write("huebox/huebox.prefs", "[" + ide + "]\r\nPath_To_Prefs = " + path("PureBasic.prefs") +
                                         "\r\nSetNewTheme = Gone\r\nUsedTheme = Gone\r\n");
    }
    std::string state() { return read("huebox/huebox.prefs"); }

    std::string ide;
    test::FakeSystem window, end;
};

TEST_F(StateRace, ClosingWindowAndEndRunAtEveryInterleaving) {
    const std::string expected =
        "[" + ide + "]\r\nPath_To_Prefs = " + path("PureBasic.prefs") +
        "\r\nSetNewTheme = \r\nUsedTheme = Gone\r\n[Misc]\r\nDefaultAutor = Zoe\r\n";
    int runs = 0;
    for (int first : {0, 1}) {
        for (int k = 1; k <= 40; ++k) {
            reset_state();
            Turns turns(first, k);
            Platform window_os = window.os, end_os = end.os;
            take_turns(window_os, turns, 0);
            take_turns(end_os, turns, 1);
            std::thread closing_window([&] {
                PreferenceStore store;
                store_new_defaults(store, window_os, "Zoe", "");
                turns.done(0);
            });
            std::thread end_run([&] {
                PreferenceStore store;
                AppState app;
                apply_pending_theme(app, store,
                                    end_os);  // no theme file: stops after the state file
                turns.done(1);
            });
            closing_window.join();
            end_run.join();
            EXPECT_EQ(state(), expected)
                << (first ? "End run" : "window") << " first, switching after " << k << " calls";
            ++runs;
        }
    }
    EXPECT_EQ(runs, 80);
}

}  // namespace
}  // namespace huebox
