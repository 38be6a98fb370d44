// The store against a plain model of its operations: any file, then a script of operations on
// names that match in other letter case, duplicates, the leading run, pending groups and
// comments at the cursor. Every result must equal the model's; closing without a change leaves
// the file's bytes as they were; the bytes written are the model's lines and read back as them.
//
// Input: a byte giving the file's length (0..255), the file, then two bytes per operation.
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "memory_file.h"
#include "prefs/prefs.h"
#include "support/store_model.h"

namespace {

using namespace huebox;
using test::Line;
using test::lines_of;
using test::none;

const std::string path = "C:\\x.prefs";

// Texts that read back as written: no line breaks, no leading blank or ";" or "[", no "=" or
// trailing blank in a name. Letter case and a byte above 0x7F make the matching and the
// conversions count.
const char* const names[] = {"", "a", "A", "b", "Editor", "EDITOR", "\xE9", "x y"};
const char* const values[] = {"", "1", "v", "a=b;c", "\xE9t\xE9", "-12", "99999999999", "v  "};

bool same(const std::vector<Line>& a, const std::vector<Line>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].name != b[i].name || a[i].value != b[i].value)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t file_size = std::min<std::size_t>(data[0], size - 1);
    fuzz::MemoryFiles files;
    std::string& bytes = files.files[path];
    bytes.assign(reinterpret_cast<const char*>(data + 1), file_size);
    const std::string original = bytes;

    test::StoreModel model;
    model.lines = lines_of(original, model.utf8);
    PreferenceStore store;
    FUZZ_CHECK(open_file(store, files.os, path));

    for (std::size_t p = 1 + file_size; p + 1 < size; p += 2) {
        const char* name = names[data[p + 1] & 7];
        const char* value = values[(data[p + 1] >> 3) & 7];
        switch (data[p] % 12) {
            case 0: FUZZ_CHECK(select_group(store, name) == model.select_group(name)); break;
            case 1:
                FUZZ_CHECK(read_string(store, name, "?") == model.read_string(name, "?"));
                break;
            case 2:
                FUZZ_CHECK(read_integer(store, name, -7) == model.read_integer(name, -7));
                break;
            case 3:
                write_string(store, name, value);
                model.set_key(name, model.to_file(value));
                break;
            case 4:
                write_integer(store, name, data[p + 1] * 1000 - 99999);
                model.set_key(name, std::to_string(data[p + 1] * 1000 - 99999));
                break;
            case 5:
                FUZZ_CHECK(add_comment(store, value));
                model.add_comment(value);
                break;
            case 6:
                FUZZ_CHECK(begin_group_scan(store));
                model.group = model.cursor = none;
                model.pending.reset();
                break;
            case 7: FUZZ_CHECK(next_group(store) == model.next_group()); break;
            case 8:
                FUZZ_CHECK(
                    current_group_name(store) ==
                    (model.group == none ? "" : model.from_file(model.lines[model.group].name)));
                break;
            case 9:
                FUZZ_CHECK(begin_key_scan(store) == !model.pending);
                if (!model.pending) model.cursor = model.group;
                break;
            case 10: FUZZ_CHECK(next_key(store) == model.next_key()); break;
            case 11:
                FUZZ_CHECK(current_key_name(store) ==
                           (model.on_key() ? model.from_file(model.lines[model.cursor].name) : ""));
                FUZZ_CHECK(current_key_value(store) ==
                           (model.on_key() ? model.trimmed(model.lines[model.cursor].value) : ""));
                break;
        }
    }

    const CloseOutcome outcome = close(store, files.os);
    if (!model.modified) {
        FUZZ_CHECK(outcome == CloseOutcome::unchanged);
        FUZZ_CHECK(bytes == original);
        return 0;
    }
    FUZZ_CHECK(outcome == CloseOutcome::written);
    FUZZ_CHECK(bytes == model.file());
    bool utf8_again = false;
    FUZZ_CHECK(same(lines_of(bytes, utf8_again), model.lines));
    FUZZ_CHECK(utf8_again == model.utf8);
    return 0;
}
