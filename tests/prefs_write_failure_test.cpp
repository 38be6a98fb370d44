// The write-back under failing file calls: whatever single call fails, the file holds either
// its old bytes or its new bytes, never a cut or mixed state, and close says which; a file that
// create_file replaces too. Also the refusal of files too large to hold.
#include <gtest/gtest.h>

#include "prefs/store_internal.h"
#include "support/test_files.h"

namespace huebox {
namespace {

enum class Fault { fail, short_write, zero_write };

// The real backend, with the n-th seek, write or set-end call after arming made to fail.
struct FaultyFiles {
    Platform os = system_platform();
    int calls = 0;
    int fail_at = -1;  // -1: never
    Fault fault = Fault::fail;
    std::uint32_t max_write = UINT32_MAX;

    bool hit() { return calls++ == fail_at; }

    FaultyFiles() {
        const Platform& real = system_platform();
        os.file_seek = [this, &real](FileHandle h, std::uint64_t at) {
            return !hit() && real.file_seek(h, at);
        };
        os.file_set_end = [this, &real](FileHandle h) { return !hit() && real.file_set_end(h); };
        os.file_write = [this, &real](FileHandle h, const void* data,
                                      std::uint32_t n) -> std::optional<std::uint32_t> {
            n = std::min(n, max_write);
            if (hit()) {
                if (fault == Fault::fail) return std::nullopt;
                if (fault == Fault::zero_write) return 0u;
                n = n / 2;  // a short write that does put some bytes down
            }
            return real.file_write(h, data, n);
        };
    }
};

struct Scenario {
    const char* what;
    std::string old_bytes;
    void (*edit)(PreferenceStore&);
    bool create = false;  // the file is replaced by create_file, not opened
};

void grow(PreferenceStore& s) {
    select_group(s, "A");
    write_string(s, "k", std::string(300, 'g'));
}
void shrink(PreferenceStore& s) {
    select_group(s, "A");
    write_string(s, "k", "s");
}
void same_size(PreferenceStore& s) {
    select_group(s, "A");
    write_string(s, "k", "YYYY");
}

const Scenario scenarios[] = {
    {"grows", "[A]\r\nk = 1\r\n", grow},
    {"shrinks", "[A]\r\n  k=" + std::string(200, 'x') + "\r\n\r\n; tail\r\n", shrink},
    {"same size", "[A]\r\nk = XXXX\r\n", same_size},
    {"utf8 grows", "\xEF\xBB\xBF[A]\nk=\xC3\xA9\n", grow},
    {"created over a shorter file", "[Old]\r\nx = 1\r\n", grow, true},
    {"created over a longer file", "[Old]\r\nx = " + std::string(500, 'o') + "\r\n", shrink, true},
};

class WriteFailure : public test::TempFolder {
protected:
    // The file after opening `old_bytes`, applying the edit and closing with `files`; what close
    // reported goes to `outcome`.
    std::string run(const Scenario& sc, FaultyFiles& files) {
        write("t.prefs", sc.old_bytes);
        PreferenceStore store;
        if (sc.create)
            EXPECT_TRUE(create_file(store, files.os, path("t.prefs")));
        else
            EXPECT_TRUE(open_file(store, files.os, path("t.prefs")));
        sc.edit(store);
        files.calls = 0;
        outcome = close(store, files.os);
        return read("t.prefs");
    }
    CloseOutcome outcome = CloseOutcome::unchanged;
};

TEST_F(WriteFailure, EverySingleFailingCallLeavesOldOrNewBytes) {
    for (const Scenario& sc : scenarios) {
        FaultyFiles clean;
        const std::string expected = run(sc, clean);
        const int clean_calls = clean.calls;
        ASSERT_NE(expected, sc.old_bytes) << sc.what;
        EXPECT_EQ(outcome, CloseOutcome::written) << sc.what;
        for (Fault fault : {Fault::fail, Fault::short_write, Fault::zero_write}) {
            int kept_old = 0;
            for (int k = 0; k < clean_calls; ++k) {
                FaultyFiles files;
                files.fail_at = k;
                files.fault = fault;
                std::string got = run(sc, files);
                EXPECT_TRUE(got == sc.old_bytes || got == expected)
                    << sc.what << ", call " << k << " failing (" << static_cast<int>(fault)
                    << "): " << got.size() << " bytes";
                kept_old += got == sc.old_bytes;
                // A lost write-back is never reported as done.
                EXPECT_EQ(outcome, got == expected ? CloseOutcome::written : CloseOutcome::failed)
                    << sc.what << ", call " << k << " failing (" << static_cast<int>(fault) << ")";
            }
            // A lost count is an error too: only a successful short write may still finish.
            if (fault != Fault::short_write) {
                EXPECT_EQ(kept_old, clean_calls) << sc.what;
            }
        }
    }
}

TEST_F(WriteFailure, ShortWritesAreContinuedToTheEnd) {
    for (const Scenario& sc : scenarios) {
        FaultyFiles clean;
        const std::string expected = run(sc, clean);
        FaultyFiles trickle;
        trickle.max_write = 7;
        EXPECT_EQ(run(sc, trickle), expected) << sc.what;
    }
}

TEST_F(WriteFailure, GrowingFileIsExtendedBeforeAnythingIsOverwritten) {
    // A full disk shows at the extension; no byte of the old content may have been written over.
    FaultyFiles files;
    bool wrote = false;
    auto write_through = files.os.file_write;
    files.os.file_write = [&](FileHandle h, const void* d, std::uint32_t n) {
        wrote = true;
        return write_through(h, d, n);
    };
    files.os.file_set_end = [](FileHandle) { return false; };
    EXPECT_EQ(run(scenarios[0], files), scenarios[0].old_bytes);
    EXPECT_EQ(outcome, CloseOutcome::failed);
    EXPECT_FALSE(wrote);
}

TEST_F(WriteFailure, FileTooLargeToHoldIsNeverOverwritten) {
    // Reported as 2 GiB: refused as content, held read-only, so nothing is written over it; and
    // create_file, which could not put such a file back, refuses it.
    Platform os = system_platform();
    os.file_size = [](FileHandle) -> std::optional<std::uint64_t> { return 0x80000000ull; };
    write("big.prefs", "[A]\r\nk = 1\r\n");
    PreferenceStore store;
    EXPECT_TRUE(open_file(store, os, path("big.prefs")));
    EXPECT_FALSE(is_writable(store));
    EXPECT_TRUE(fields(store).nodes.empty());
    write_string(store, "k", "2");
    EXPECT_EQ(close(store, os), CloseOutcome::failed);
    EXPECT_EQ(read("big.prefs"), "[A]\r\nk = 1\r\n");

    EXPECT_FALSE(create_file(store, os, path("big.prefs")));
    EXPECT_FALSE(select_group(store, ""));  // the store stayed closed
    EXPECT_EQ(read("big.prefs"), "[A]\r\nk = 1\r\n");
}

TEST_F(WriteFailure, UnreadableFileIsNeverOverwritten) {
    Platform os = system_platform();
    os.file_read = [](FileHandle, void*, std::uint32_t) -> std::optional<std::uint32_t> {
        return std::nullopt;
    };
    write("r.prefs", "[A]\r\nk = 1\r\n");
    PreferenceStore store;
    EXPECT_TRUE(open_file(store, os, path("r.prefs")));
    write_string(store, "k", "2");
    EXPECT_EQ(close(store, os), CloseOutcome::failed);
    EXPECT_EQ(read("r.prefs"), "[A]\r\nk = 1\r\n");

    // Nor replaced: create_file cannot keep what it could not read.
    EXPECT_FALSE(create_file(store, os, path("r.prefs")));
    EXPECT_EQ(read("r.prefs"), "[A]\r\nk = 1\r\n");
}

}  // namespace
}  // namespace huebox
