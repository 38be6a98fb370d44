// The store's operations against a plain model that scans its whole line list for every step:
// random sequences of selects, reads, writes, comments and scans over names that differ only in
// letter case must give the same answers and the same rewritten file, so the look-up indexes and
// the linked insertions keep the first-match rules and the placement exactly.
#include <gtest/gtest.h>

#include <random>

#include "prefs/prefs.h"
#include "test_files.h"

namespace huebox {
namespace {

struct Line {
    NodeKind kind;
    std::string name;  // the comment's text for a comment
    std::string value;
};

constexpr std::size_t none = static_cast<std::size_t>(-1);

// Every operation as its contract reads, by scanning.
struct Model {
    std::vector<Line> lines;
    std::size_t group = none;
    std::size_t cursor = none;
    std::optional<std::string> pending;

    std::size_t after(std::size_t i) const { return i == none ? 0 : i + 1; }
    std::size_t run_end() const {
        std::size_t i = after(group);
        while (i < lines.size() && lines[i].kind != NodeKind::group) ++i;
        return i;
    }
    std::size_t find(const std::string& key) const {
        for (std::size_t i = after(group), end = run_end(); i < end; ++i)
            if (lines[i].kind == NodeKind::key && names_match(lines[i].name, key)) return i;
        return none;
    }
    void insert(std::size_t at, Line line) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
        if (group != none && group >= at) ++group;
        if (cursor != none && cursor >= at) ++cursor;
        cursor = at;
    }
    void create_pending() {
        if (!pending) return;
        lines.push_back({NodeKind::group, *pending, ""});
        group = cursor = lines.size() - 1;
        pending.reset();
    }

    bool select(const std::string& name) {
        if (name.empty()) {
            group = cursor = none;
            pending.reset();
            return true;
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].kind == NodeKind::group && names_match(lines[i].name, name)) {
                group = cursor = i;
                pending.reset();
                return true;
            }
        }
        pending = name;
        return false;
    }
    std::string read(const std::string& key, const std::string& fallback) const {
        std::size_t i = pending ? none : find(key);
        return i == none ? fallback : lines[i].value;  // the model's values carry no blanks
    }
    void write(const std::string& key, const std::string& value) {
        create_pending();
        std::size_t i = find(key);
        if (i != none) {
            lines[i].name = key;
            lines[i].value = value;
            cursor = i;
        } else {
            insert(run_end(), {NodeKind::key, key, value});
        }
    }
    void comment(const std::string& text) {
        create_pending();
        insert(after(cursor), {NodeKind::comment, text, ""});
    }
    bool next_group() {
        for (std::size_t i = after(group); i < lines.size(); ++i) {
            if (lines[i].kind == NodeKind::group) {
                group = i;
                return true;
            }
        }
        return false;
    }
    bool next_key() {
        if (pending) return false;
        std::size_t i = after(cursor);
        while (i < lines.size() && lines[i].kind == NodeKind::comment) ++i;
        if (i == lines.size() || lines[i].kind != NodeKind::key) return false;
        cursor = i;
        return true;
    }
    std::string key_name() const {
        return cursor == none || lines[cursor].kind != NodeKind::key ? "" : lines[cursor].name;
    }
    std::string canonical() const {
        std::string out;
        for (const Line& l : lines) {
            if (l.kind == NodeKind::group) out += "[" + l.name + "]";
            if (l.kind == NodeKind::comment) out += "; " + l.name;
            if (l.kind == NodeKind::key) out += l.name + " = " + l.value;
            out += "\r\n";
        }
        return out;
    }
};

std::string canonical(const PreferenceStore& store) {
    std::string out(canonical_size(store), '\0');
    write_canonical(store, out.data());
    return out;
}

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
        Model model;
        model.lines = {
            {NodeKind::key, "lead", "0"}, {NodeKind::group, "a", ""}, {NodeKind::key, "x", "1"},
            {NodeKind::comment, "c", ""}, {NodeKind::key, "X", "2"},  {NodeKind::group, "B", ""},
            {NodeKind::key, "y", "3"},    {NodeKind::group, "A", ""}, {NodeKind::key, "x", "4"}};
        std::string trace;
        for (int step = 0; step < 80; ++step) {
            const std::string name = pick();
            const std::string value = std::to_string(step);
            switch (random() % 8) {
                case 0:
                    trace += " select " + name;
                    ASSERT_EQ(select_group(store, name), model.select(name)) << trace;
                    break;
                case 1:
                    trace += " select ''";
                    ASSERT_EQ(select_group(store, ""), model.select("")) << trace;
                    break;
                case 2:
                case 3:
                    trace += " write " + name;
                    write_string(store, name, value);
                    model.write(name, value);
                    break;
                case 4:
                    trace += " comment";
                    ASSERT_TRUE(add_comment(store, value));
                    model.comment(value);
                    break;
                case 5:
                    trace += " scan";
                    ASSERT_TRUE(begin_group_scan(store));
                    model.group = model.cursor = none;
                    model.pending.reset();
                    ASSERT_EQ(next_group(store), model.next_group()) << trace;
                    break;
                case 6:
                    trace += " keys";
                    ASSERT_EQ(begin_key_scan(store), !model.pending) << trace;
                    if (!model.pending) model.cursor = model.group;
                    ASSERT_EQ(next_key(store), model.next_key()) << trace;
                    ASSERT_EQ(current_key_name(store), model.key_name()) << trace;
                    break;
                default:
                    trace += " next";
                    ASSERT_EQ(next_group(store), model.next_group()) << trace;
                    break;
            }
            for (const char* key : names)
                ASSERT_EQ(read_string(store, key, "-"), model.read(key, "-"))
                    << trace << ": " << key;
            ASSERT_EQ(current_group_name(store),
                      model.group == none ? "" : model.lines[model.group].name)
                << trace;
        }
        ASSERT_EQ(canonical(store), model.canonical()) << trace;
        close(store, system_platform());
    }
}

}  // namespace
}  // namespace huebox
