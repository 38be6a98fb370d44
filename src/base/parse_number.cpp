// Numbers as the IDE writes them in its files: decimal, "$" hexadecimal or "%" binary.
#include "base/base.h"
#include "text/ascii.h"

namespace huebox {
namespace {

int digit_value(char c, int base) {
    int v = c >= '0' && c <= '9'   ? c - '0'
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : 99;
    return v < base ? v : -1;
}

}  // namespace

std::int64_t parse_number(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && (text[i] == '$' || text[i] == '%')) base = text[i++] == '$' ? 16 : 2;
    // Unsigned arithmetic: an overlong number wraps like the 64-bit value it was written as.
    std::uint64_t n = 0;
    for (int d; i < text.size() && (d = digit_value(text[i], base)) >= 0; ++i)
        n = n * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    if (negative) n = 0 - n;
    return static_cast<std::int64_t>(n);
}

}  // namespace huebox
