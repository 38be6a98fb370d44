// ASCII byte classes shared by every layer, the platform's posix backend included: the one
// letter-case folding the tool does (A-Z to a-z, no other byte, as Windows compares file names
// and the settings format compares names) and the blanks of its text formats.
#pragma once

#include <algorithm>
#include <string_view>

namespace huebox {

constexpr char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

// A space or a tab; no other white space counts as a blank.
constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace huebox
