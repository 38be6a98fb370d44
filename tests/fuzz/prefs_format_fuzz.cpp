// Any bytes as a settings file: the lines counted first match the nodes made, the rewrite is
// exactly as long as announced and reads back as the same nodes in the same encoding, and the
// text conversions round-trip.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "prefs/store_internal.h"
#include "support/held_text.h"

namespace {

// The text a reader parses, and whether the file is UTF-8 by its mark.
std::string_view file_text(std::string_view file, bool& utf8) {
    utf8 = file.starts_with("\xEF\xBB\xBF");
    return utf8 ? file.substr(3) : file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    bool utf8 = false;
    const std::string_view text = file_text(file, utf8);

    const huebox::PreferenceStore store = huebox::test::holding(text, utf8);
    const huebox::StoreFields& held = huebox::fields(store);
    FUZZ_CHECK(huebox::count_lines(text) == held.nodes.size() + huebox::test::blank_lines(text));
    const std::size_t length = huebox::canonical_size(held);
    std::string rewritten(length + 1, '#');
    huebox::write_canonical(held, rewritten.data());
    FUZZ_CHECK(rewritten.back() == '#');
    rewritten.pop_back();

    bool utf8_again = false;
    const std::string_view text_again = file_text(rewritten, utf8_again);
    FUZZ_CHECK(utf8_again == utf8);
    FUZZ_CHECK(huebox::test::describe(huebox::test::holding(text_again, utf8_again)) ==
               huebox::test::describe(store));

    const std::string single(text);
    FUZZ_CHECK(huebox::utf8_to_latin1(huebox::latin1_to_utf8(single)) == single);
    FUZZ_CHECK(huebox::utf8_to_latin1(single).size() <= single.size());
    return 0;
}
