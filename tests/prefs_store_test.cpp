// The store's operations on real files: placement, matching, reads, enumeration, encodings,
// the read-only and deferred fallbacks.
#include <gtest/gtest.h>

#include "prefs/store_internal.h"
#include "support/test_files.h"

namespace huebox {
namespace {

class Store : public test::TempFolder {
protected:
    void TearDown() override {
        close(store, os);
        close(other, os);
        TempFolder::TearDown();
    }
    // Opens `bytes` as file "t.prefs".
    bool open_with(const std::string& bytes) {
        write("t.prefs", bytes);
        return open_file(store, os, path("t.prefs"));
    }
    std::string closed_file() {
        close(store, os);
        return read("t.prefs");
    }

    const Platform& os = system_platform();
    PreferenceStore store;
    PreferenceStore other;
};

const std::string worked_example =
    "; Settings\r\n[Editor]\r\n  FontName=Courier New   \r\nEditorFontSize = 10\r\n"
    ";no space\r\nNoEquals\r\n\r\n[Tools] trailing text\nKey=a=b";
const std::string worked_example_rewritten =
    "; Settings\r\n[Editor]\r\nFontName = Courier New   \r\nEditorFontSize = 12\r\n"
    "; no space\r\nNoEquals = \r\n[Tools]\r\nKey = a=b\r\n";

TEST_F(Store, WorkedExampleRewrite) {
    ASSERT_TRUE(open_with(worked_example));
    ASSERT_TRUE(select_group(store, "Editor"));
    write_string(store, "EditorFontSize", "12");
    EXPECT_EQ(closed_file(), worked_example_rewritten);
}

TEST_F(Store, WorkedExampleWithMarkStaysUtf8) {
    ASSERT_TRUE(open_with("\xEF\xBB\xBF" + worked_example));
    ASSERT_TRUE(select_group(store, "editor"));
    write_integer(store, "EditorFontSize", 12);
    EXPECT_EQ(closed_file(), "\xEF\xBB\xBF\r\n" + worked_example_rewritten);
}

TEST_F(Store, UnchangedFileKeepsEveryByte) {
    ASSERT_TRUE(open_with(worked_example));
    select_group(store, "Editor");
    EXPECT_EQ(read_string(store, "FontName", ""), "Courier New");
    select_group(store, "Missing");
    EXPECT_EQ(closed_file(), worked_example);
}

TEST_F(Store, WorkedExampleOfPlacement) {
    ASSERT_TRUE(
        open_with("; top\r\nVersion = 1\r\n[A]\r\nx = 1\r\n; end of A\r\n[B]\r\ny = 2\r\n"));
    write_string(store, "Top2", "t");
    EXPECT_TRUE(select_group(store, "a"));
    EXPECT_TRUE(add_comment(store, "new"));
    write_string(store, "X", "5");
    write_string(store, "z", "3");
    EXPECT_FALSE(select_group(store, "C"));
    EXPECT_EQ(read_string(store, "y", "dflt"), "dflt");
    write_integer(store, "n", -4);
    EXPECT_EQ(closed_file(),
              "; top\r\nVersion = 1\r\nTop2 = t\r\n[A]\r\n; new\r\nX = 5\r\n; end of A\r\n"
              "z = 3\r\n[B]\r\ny = 2\r\n[C]\r\nn = -4\r\n");
}

TEST_F(Store, PlacementEdges) {
    // A key written with no group selected in a file that begins with a header goes first.
    ASSERT_TRUE(open_with("[A]\r\nx = 1\r\n"));
    write_string(store, "k", "v");
    EXPECT_EQ(closed_file(), "k = v\r\n[A]\r\nx = 1\r\n");

    // Comments under the header in order; a key then goes to the end of the run.
    ASSERT_TRUE(open_with("[A]\r\nx = 1\r\n[B]\r\n"));
    select_group(store, "A");
    add_comment(store, "one");
    add_comment(store, "two");
    write_string(store, "y", "2");
    EXPECT_EQ(closed_file(), "[A]\r\n; one\r\n; two\r\nx = 1\r\ny = 2\r\n[B]\r\n");

    // A comment with no cursor goes to the first line; a key into an empty run follows its header.
    ASSERT_TRUE(open_with("[A]\r\n[B]\r\nz = 1\r\n"));
    add_comment(store, "first");
    select_group(store, "A");
    write_string(store, "k", "v");
    add_comment(store, "after k");
    EXPECT_EQ(closed_file(), "; first\r\n[A]\r\nk = v\r\n; after k\r\n[B]\r\nz = 1\r\n");
}

TEST_F(Store, CommentAfterNextGroupKeepsGroupCurrent) {
    // next_group leaves the cursor behind; inserting before the current header must not lose it.
    ASSERT_TRUE(open_with("[A]\r\nx = 1\r\n"));
    begin_group_scan(store);
    ASSERT_TRUE(next_group(store));
    add_comment(store, "top");
    EXPECT_EQ(current_group_name(store), "A");
    EXPECT_EQ(read_string(store, "x", ""), "1");
    write_string(store, "y", "2");
    EXPECT_EQ(closed_file(), "; top\r\n[A]\r\nx = 1\r\ny = 2\r\n");
}

TEST_F(Store, NamesMatchIgnoringAsciiCase) {
    ASSERT_TRUE(open_with("[Editor]\r\nBackgroundColor = 1\r\n"));
    EXPECT_TRUE(select_group(store, "EDITOR"));
    EXPECT_EQ(read_string(store, "backgroundcolor", ""), "1");
    write_string(store, "BACKGROUNDCOLOR", "2");
    EXPECT_EQ(closed_file(), "[Editor]\r\nBACKGROUNDCOLOR = 2\r\n");

    ASSERT_TRUE(open_with("[ A ]\r\nk = 1\r\n"));
    EXPECT_FALSE(select_group(store, "A"));  // names are not trimmed
    EXPECT_TRUE(select_group(store, " a "));
}

TEST_F(Store, DuplicatesReachOnlyTheFirstByName) {
    ASSERT_TRUE(open_with("[A]\r\nk = 1\r\nk = 2\r\n[A]\r\nk = 3\r\n"));
    select_group(store, "A");
    EXPECT_EQ(read_string(store, "k", ""), "1");
    write_string(store, "k", "9");
    begin_group_scan(store);
    next_group(store);
    ASSERT_TRUE(next_group(store));
    EXPECT_EQ(read_string(store, "k", ""), "3");
    EXPECT_EQ(closed_file(), "[A]\r\nk = 9\r\nk = 2\r\n[A]\r\nk = 3\r\n");
}

TEST_F(Store, Reads) {
    ASSERT_TRUE(
        open_with("[N]\r\na = 12abc\r\nb = -5\r\nc = abc\r\nd =\r\ne = 99999999999\r\n"
                  "f = -99999999999\r\ng =   +7  \r\ns =  padded  \r\nblank =    \r\n"));
    select_group(store, "N");
    const std::pair<const char*, std::int32_t> integers[] = {
        {"a", 12},       {"b", -5},        {"c", 0},         {"d", 0},
        {"missing", 42}, {"e", INT32_MAX}, {"f", INT32_MIN}, {"g", 7}};
    for (auto [key, expected] : integers) EXPECT_EQ(read_integer(store, key, 42), expected) << key;
    EXPECT_EQ(read_string(store, "s", ""), "padded");
    EXPECT_EQ(read_string(store, "blank", "dflt"), "");
    EXPECT_EQ(read_string(store, "missing", "  dflt "), "  dflt ");
    EXPECT_FALSE(fields(store).modified);
}

TEST_F(Store, FailedSelectLeavesPreviousGroupButBlocksReads) {
    ASSERT_TRUE(open_with("[A]\r\nk = 1\r\n"));
    select_group(store, "A");
    EXPECT_FALSE(select_group(store, "Nope"));
    EXPECT_EQ(read_string(store, "k", "dflt"), "dflt");
    EXPECT_FALSE(begin_key_scan(store));
    EXPECT_FALSE(next_key(store));
    EXPECT_EQ(current_group_name(store), "A");
}

TEST_F(Store, Enumeration) {
    ASSERT_TRUE(open_with("lead = 0\r\n[]\r\n; c\r\nk = 1\r\n[B]\r\n[b]\r\nm =  v  \r\n; x\r\n"));
    EXPECT_TRUE(select_group(store, ""));
    EXPECT_EQ(read_string(store, "lead", ""), "0");  // the empty name selects the leading run
    std::string seen;
    ASSERT_TRUE(begin_group_scan(store));
    while (next_group(store)) {
        seen += "[" + current_group_name(store) + "]";
        ASSERT_TRUE(begin_key_scan(store));
        while (next_key(store))
            seen += current_key_name(store) + "=" + current_key_value(store) + ";";
    }
    EXPECT_EQ(seen, "[]k=1;[B][b]m=v;");
    EXPECT_EQ(current_group_name(store), "b");  // a failed next_group stays put

    begin_group_scan(store);
    ASSERT_TRUE(begin_key_scan(store));
    ASSERT_TRUE(next_key(store));
    EXPECT_EQ(current_key_name(store), "lead");
    EXPECT_FALSE(next_key(store));  // never crosses into a group
}

TEST_F(Store, Utf8Values) {
    ASSERT_TRUE(open_with("\xEF\xBB\xBF[G]\r\nwide = a\xC4\x80z\r\n"));
    select_group(store, "G");
    EXPECT_EQ(read_string(store, "wide", ""), "a?z");
    write_string(store, "e", "caf\xE9");
    EXPECT_EQ(read_string(store, "e", ""), "caf\xE9");
    EXPECT_EQ(closed_file(), "\xEF\xBB\xBF\r\n[G]\r\nwide = a\xC4\x80z\r\ne = caf\xC3\xA9\r\n");

    // Reading the rewrite again gives the same nodes: the break after the mark is an empty line.
    ASSERT_TRUE(open_file(store, os, path("t.prefs")));
    EXPECT_TRUE(is_utf8(store));
    EXPECT_EQ(fields(store).nodes.size(), 3u);
}

TEST_F(Store, Utf8NamesAreComparedAsUtf8) {
    ASSERT_TRUE(open_with("\xEF\xBB\xBF[Gr\xC3\xBC\xC3\x9F]\r\n"));
    EXPECT_TRUE(select_group(store, "Gr\xFC\xDF"));
    EXPECT_EQ(current_group_name(store), "Gr\xFC\xDF");
}

// Values in the file's own encoding: a UTF-8 store hands them out and takes them in as UTF-8,
// trimmed as read_string; a single-byte store as read_string and write_string do.
TEST_F(Store, ValuesAsStored) {
    struct Case {
        const char* what;
        std::string file;
        std::string value;  // as stored, trimmed
        std::string rewritten;
    };
    const std::string wide = "\xE5\xBE\xAE\xE8\xBD\xAF";  // two characters beyond U+00FF
    const Case cases[] = {
        {"UTF-8", "\xEF\xBB\xBF[G]\r\nk = \t" + wide + "  \r\n", wide,
         "\xEF\xBB\xBF\r\n[G]\r\nk = " + wide + "  \r\nn = caf\xC3\xA9\r\n"},
        {"invalid UTF-8 kept", "\xEF\xBB\xBF[G]\r\nk = a\xE9\r\n", "a\xE9",
         "\xEF\xBB\xBF\r\n[G]\r\nk = a\xE9\r\nn = caf\xC3\xA9\r\n"},
        {"single-byte", "[G]\r\nk = " + wide + "\r\n", wide,
         "[G]\r\nk = " + wide + "\r\nn = caf\xC3\xA9\r\n"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(open_with(c.file)) << c.what;
        EXPECT_EQ(is_utf8(store), c.file.starts_with("\xEF\xBB\xBF")) << c.what;
        select_group(store, "g");
        EXPECT_EQ(read_string_as_stored(store, "K", " dflt "), c.value) << c.what;
        EXPECT_EQ(read_string_as_stored(store, "missing", " dflt "), " dflt ") << c.what;
        begin_key_scan(store);
        ASSERT_TRUE(next_key(store)) << c.what;
        EXPECT_EQ(current_key_value_as_stored(store), c.value) << c.what;
        write_string_as_stored(store, "n", "caf\xC3\xA9");  // taken as it is, in both encodings
        EXPECT_EQ(read_string_as_stored(store, "n", ""), "caf\xC3\xA9") << c.what;
        EXPECT_EQ(closed_file(), c.rewritten) << c.what;
    }
    EXPECT_FALSE(is_utf8(store));  // closed
    EXPECT_EQ(read_string_as_stored(store, "k", "d"), "d");
    EXPECT_EQ(current_key_value_as_stored(store), "");
    write_string_as_stored(store, "k", "v");  // no store open: nothing happens
}

TEST_F(Store, CreatedUtf8FileIsWrittenWithTheMark) {
    write("u.prefs", "[Old]\r\n");
    ASSERT_TRUE(create_utf8_file(store, os, path("u.prefs")));
    EXPECT_TRUE(is_utf8(store));
    EXPECT_EQ(close(store, os), CloseOutcome::written);
    EXPECT_EQ(read("u.prefs"), "");  // nothing written: emptied, no mark

    ASSERT_TRUE(create_utf8_file(store, os, path("u.prefs")));
    select_group(store, "Gr\xFC\xDF");
    write_string(store, "Autor", "J\xFCrgen");
    write_string_as_stored(store, "Font", "\xE5\xBE\xAE");
    EXPECT_EQ(close(store, os), CloseOutcome::written);
    EXPECT_EQ(
        read("u.prefs"),
        "\xEF\xBB\xBF\r\n[Gr\xC3\xBC\xC3\x9F]\r\nAutor = J\xC3\xBCrgen\r\nFont = \xE5\xBE\xAE\r\n");

    EXPECT_FALSE(create_utf8_file(store, os, path("no-such-folder/u.prefs")));
    EXPECT_FALSE(is_utf8(store));
    EXPECT_FALSE(select_group(store, ""));  // the store stayed closed
}

TEST_F(Store, SmallFilesAndTheMark) {
    for (const std::string bytes : {"", "a", "ab", "\xEF\xBB"}) {
        ASSERT_TRUE(open_with(bytes));
        EXPECT_FALSE(is_utf8(store)) << bytes.size();
    }
    ASSERT_TRUE(open_with("\xEF\xBB\xBF"));
    EXPECT_TRUE(is_utf8(store));
    EXPECT_TRUE(fields(store).nodes.empty());
    write_string(store, "k", "v");
    EXPECT_EQ(closed_file(), "\xEF\xBB\xBF\r\nk = v\r\n");
}

TEST_F(Store, MissingFileIsDeferredUntilSomethingIsWritten) {
    EXPECT_FALSE(open_file(store, os, path("new.prefs")));
    EXPECT_TRUE(select_group(store, ""));
    EXPECT_TRUE(is_writable(store));
    EXPECT_EQ(close(store, os), CloseOutcome::unchanged);
    EXPECT_FALSE(exists("new.prefs"));

    EXPECT_FALSE(open_file(store, os, path("new.prefs")));
    EXPECT_FALSE(select_group(store, "G"));
    write_string(store, "k", "v");
    EXPECT_EQ(close(store, os), CloseOutcome::written);
    EXPECT_EQ(read("new.prefs"), "[G]\r\nk = v\r\n");
}

TEST_F(Store, DeferredWriteNeverReplacesAFileThatAppearedMeanwhile) {
    EXPECT_FALSE(open_file(store, os, path("late.prefs")));
    write_string(store, "mine", "1");
    write("late.prefs", "[Theirs]\r\nk = 2\r\n");
    EXPECT_EQ(close(store, os), CloseOutcome::failed);
    EXPECT_EQ(read("late.prefs"), "[Theirs]\r\nk = 2\r\n");

    // An empty file that appeared meanwhile (another run's create) holds nothing to lose.
    EXPECT_FALSE(open_file(store, os, path("empty.prefs")));
    write_string(store, "mine", "1");
    write("empty.prefs", "");
    EXPECT_EQ(close(store, os), CloseOutcome::written);
    EXPECT_EQ(read("empty.prefs"), "mine = 1\r\n");
}

// The old bytes stay until close puts the new content in their place, whole; a create that is
// discarded, or that another program's hold refuses, leaves them as they were.
TEST_F(Store, CreateReplacesTheContentAtClose) {
    write("c.prefs", "[Old]\r\nk = 1\r\n");
    ASSERT_TRUE(create_file(store, os, path("c.prefs")));
    EXPECT_EQ(read("c.prefs"), "[Old]\r\nk = 1\r\n");
    select_group(store, "New");
    write_string(store, "n", "2");
    EXPECT_EQ(read("c.prefs"), "[Old]\r\nk = 1\r\n");
    EXPECT_EQ(close(store, os), CloseOutcome::written);
    EXPECT_EQ(read("c.prefs"), "[New]\r\nn = 2\r\n");

    ASSERT_TRUE(create_file(store, os, path("c.prefs")));
    EXPECT_EQ(close(store, os), CloseOutcome::written);
    EXPECT_EQ(read("c.prefs"), "");  // nothing written: emptied

    write("c.prefs", "[Old]\r\n");
    ASSERT_TRUE(create_file(store, os, path("c.prefs")));
    write_string(store, "n", "2");
    discard_changes(store);
    EXPECT_EQ(close(store, os), CloseOutcome::failed);
    EXPECT_EQ(read("c.prefs"), "[Old]\r\n");

    ASSERT_TRUE(open_file(other, os, path("c.prefs")));
    EXPECT_FALSE(create_file(store, os, path("c.prefs")));
    close(other, os);
    EXPECT_EQ(read("c.prefs"), "[Old]\r\n");

    ASSERT_TRUE(create_file(store, os, path("new.prefs")));
    EXPECT_TRUE(exists("new.prefs"));  // a missing file is made at once
    EXPECT_EQ(close(store, os), CloseOutcome::written);
    EXPECT_EQ(read("new.prefs"), "");
    EXPECT_FALSE(create_file(store, os, path("no-such-folder/c.prefs")));
    EXPECT_FALSE(select_group(store, ""));  // the store stayed closed
}

TEST_F(Store, HeldFileOpensReadOnlyAndItsChangesAreDropped) {
    ASSERT_TRUE(open_with("[A]\r\nk = 1\r\n"));
    ASSERT_TRUE(open_file(other, os, path("t.prefs")));
    EXPECT_TRUE(is_writable(store));
    EXPECT_FALSE(is_writable(other));
    select_group(other, "A");
    write_string(other, "k", "2");
    EXPECT_EQ(read_string(other, "k", ""), "2");  // reads see the change in memory
    EXPECT_EQ(close(other, os), CloseOutcome::failed);
    EXPECT_EQ(read("t.prefs"), "[A]\r\nk = 1\r\n");
    // The holder still writes normally.
    select_group(store, "A");
    write_string(store, "k", "3");
    EXPECT_EQ(closed_file(), "[A]\r\nk = 3\r\n");
}

// A deliberate discard drops the changes as running out of memory does, but is no memory
// failure: callers that drop what they read on memory_failed must keep it here.
TEST_F(Store, DiscardIsNoMemoryFailure) {
    enum class Held { file, deferred, closed };
    const struct {
        const char* what;
        Held held;
        bool write_before, write_after;
        const char* value_read;  // k before close: the changes stay in memory until then
        CloseOutcome outcome;
    } cases[] = {
        {"written, then discarded", Held::file, true, false, "2", CloseOutcome::failed},
        {"discarded, then written", Held::file, false, true, "2", CloseOutcome::failed},
        {"discarded unchanged", Held::file, false, false, "1", CloseOutcome::unchanged},
        {"deferred, written, then discarded", Held::deferred, true, false, "2",
         CloseOutcome::failed},
        {"closed, discarded, then written", Held::closed, false, true, "-",
         CloseOutcome::unchanged},
    };
    const std::string bytes = "[A]\r\nk = 1\r\n";
    for (const auto& c : cases) {
        std::filesystem::remove(path("t.prefs"));
        if (c.held == Held::file) write("t.prefs", bytes);
        if (c.held != Held::closed) {
            ASSERT_EQ(open_file(store, os, path("t.prefs")), c.held == Held::file) << c.what;
        }
        select_group(store, "A");
        if (c.write_before) write_string(store, "k", "2");
        discard_changes(store);
        if (c.write_after) write_string(store, "k", "2");
        EXPECT_FALSE(memory_failed(store)) << c.what;
        EXPECT_FALSE(is_writable(store)) << c.what;
        EXPECT_EQ(read_string(store, "k", "-"), c.value_read) << c.what;
        EXPECT_EQ(close(store, os), c.outcome) << c.what;
        EXPECT_EQ(read("t.prefs"), c.held == Held::file ? bytes : "") << c.what;
        EXPECT_EQ(exists("t.prefs"), c.held == Held::file) << c.what;
        // The next open starts afresh.
        ASSERT_TRUE(open_with(bytes)) << c.what;
        EXPECT_TRUE(is_writable(store)) << c.what;
        close(store, os);
    }
}

TEST_F(Store, ClosedStoreAnswersWithDefaults) {
    EXPECT_FALSE(select_group(store, ""));
    EXPECT_EQ(read_string(store, "k", "d"), "d");
    EXPECT_EQ(read_integer(store, "k", 7), 7);
    write_string(store, "k", "v");
    EXPECT_FALSE(add_comment(store, "c"));
    EXPECT_FALSE(begin_group_scan(store));
    EXPECT_FALSE(next_group(store));
    EXPECT_FALSE(begin_key_scan(store));
    EXPECT_FALSE(next_key(store));
    EXPECT_EQ(current_group_name(store), "");
    EXPECT_EQ(current_key_name(store), "");
    EXPECT_EQ(current_key_value(store), "");
    EXPECT_TRUE(fields(store).nodes.empty());
    EXPECT_FALSE(is_writable(store));
    EXPECT_EQ(close(store, os), CloseOutcome::unchanged);
}

TEST_F(Store, OpeningAnotherFileWritesBackTheFirst) {
    ASSERT_TRUE(open_with("[A]\r\n"));
    select_group(store, "A");
    write_string(store, "k", "1");
    write("u.prefs", "");
    ASSERT_TRUE(open_file(store, os, path("u.prefs")));
    EXPECT_EQ(read("t.prefs"), "[A]\r\nk = 1\r\n");
}

}  // namespace
}  // namespace huebox
