// The store's operations against a plain model that scans its whole line list for every step:
// random sequences of selects, reads, writes, comments and scans over names that differ only in
// letter case must give the same answers and the same rewritten file, so the look-up indexes and
// the linked insertions keep the first-match rules and the placement exactly.
#include <gtest/gtest.h>

#include <random>

#include "support/held_text.h"
#include "support/store_model.h"
#include "support/test_files.h"

namespace huebox {
namespace {

class StoreModel : public test::TempFolder {};

TEST_F(StoreModel, RandomSequencesMatchTheModel) {
    // Duplicate groups and keys, a leading run, and names one letter case apart.
    const std::string start =
        "lead = 0\r\n[a]\r\nx = 1\r\n; c\r\nX = 2\r\n[B]\r\ny = 3\r\n[A]\r\nx = 4\r\n";
    const char* const names[] = {"a", "A", "b", "B", "ab", "aB", "x", "X", "y", "z"};
    std::mt19937 random(20261223);
    auto pick = [&] { return std::string(names[random() % std::size(names)]); };

    for (int sequence = 0; sequence < 400; ++sequence) {
        write("t.prefs", start);
        PreferenceStore store;
        ASSERT_TRUE(open_file(store, system_platform(), path("t.prefs")));
        test::StoreModel model;
        model.lines = test::lines_of(start, model.utf8);
        std::string trace;
        for (int step = 0; step < 80; ++step) {
            const std::string name = pick();
            const std::string value = std::to_string(step);
            switch (random() % 8) {
                case 0:
                    trace += " select " + name;
                    ASSERT_EQ(select_group(store, name), model.select_group(name)) << trace;
                    break;
                case 1:
                    trace += " select ''";
                    ASSERT_EQ(select_group(store, ""), model.select_group("")) << trace;
                    break;
                case 2:
                case 3:
                    trace += " write " + name;
                    write_string(store, name, value);
                    model.set_key(name, value);
                    break;
                case 4:
                    trace += " comment";
                    ASSERT_TRUE(add_comment(store, value));
                    model.add_comment(value);
                    break;
                case 5:
                    trace += " scan";
                    ASSERT_TRUE(begin_group_scan(store));
                    model.group = model.cursor = test::none;
                    model.pending.reset();
                    ASSERT_EQ(next_group(store), model.next_group()) << trace;
                    break;
                case 6:
                    trace += " keys";
                    ASSERT_EQ(begin_key_scan(store), !model.pending) << trace;
                    if (!model.pending) model.cursor = model.group;
                    ASSERT_EQ(next_key(store), model.next_key()) << trace;
                    ASSERT_EQ(current_key_name(store),
                              model.on_key() ? model.lines[model.cursor].name : "")
                        << trace;
                    break;
                default:
                    trace += " next";
                    ASSERT_EQ(next_group(store), model.next_group()) << trace;
                    break;
            }
            for (const char* key : names)
                ASSERT_EQ(read_string(store, key, "-"), model.read_string(key, "-"))
                    << trace << ": " << key;
            ASSERT_EQ(current_group_name(store),
                      model.group == test::none ? "" : model.lines[model.group].name)
                << trace;
        }
        ASSERT_EQ(test::canonical(store), model.file()) << trace;
        close(store, system_platform());
    }
}

}  // namespace
}  // namespace huebox
