// The line grammar: a quick pass that counts the lines and one that makes the nodes, every node a
// pair of offsets into the text.
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

#include "prefs/store_internal.h"

namespace huebox {
namespace {

constexpr std::uint64_t ones = 0x0101010101010101u;

// High bit set in each byte of `x` that is zero; exact for the lowest such byte, while a byte
// above a zero one may be flagged falsely (the borrow), which the lowest-bit pick never reaches.
std::uint64_t zero_bytes(std::uint64_t x) { return (x - ones) & ~x & (ones << 7); }

// Where the line starting at `p` ends: at CR, LF, NUL or the end of the text. This scan is most
// of the parse, so it tests eight bytes a step.
const char* line_end(const char* p, const char* end) {
    static_assert(std::endian::native == std::endian::little, "the first byte must be the lowest");
    while (end - p >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        std::uint64_t hits =
            zero_bytes(w) | zero_bytes(w ^ (ones * '\r')) | zero_bytes(w ^ (ones * '\n'));
        if (hits) return p + std::countr_zero(hits) / 8;
        p += 8;
    }
    while (p < end && *p != '\r' && *p != '\n' && *p != '\0') ++p;
    return p;
}

bool is_break(char c) { return c == '\r' || c == '\n' || c == '\0'; }

// High bit set in each byte of `x` that is zero, exactly (no borrow reaches the next byte).
std::uint64_t exact_zero_bytes(std::uint64_t x) {
    const std::uint64_t low7 = ones * 0x7F;
    return ~(((x & low7) + low7) | x) & (ones << 7);
}

TextSpan span(const char* base, const char* from, const char* to) {
    return {static_cast<std::uint32_t>(from - base), static_cast<std::uint32_t>(to - from)};
}

PreferenceNode parse_line(const char* base, const char* p, const char* end) {
    if (*p == ';') {
        ++p;
        if (p < end && *p == ' ') ++p;
        return comment_node(span(base, p, end));
    }
    if (*p == '[') {
        ++p;
        const void* close = std::memchr(p, ']', static_cast<std::size_t>(end - p));
        return group_node(span(base, p, close ? static_cast<const char*>(close) : end));
    }
    const void* eq = std::memchr(p, '=', static_cast<std::size_t>(end - p));
    const char* name_end = eq ? static_cast<const char*>(eq) : end;
    const char* value = eq ? name_end + 1 : end;
    while (name_end > p && is_blank(name_end[-1])) --name_end;
    while (value < end && is_blank(*value)) ++value;
    return key_node(span(base, p, name_end), span(base, value, end));
}

// Calls `line` with the start and end of every content line (blanks before it skipped).
template <class Line>
void for_each_content_line(std::string_view text, Line line) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        while (p < end && is_blank(*p)) ++p;
        const char* e = line_end(p, end);
        if (e > p) line(p, e);
        // A run of CR/LF/NUL is a run of empty lines, which give no node.
        for (p = e; p < end && is_break(*p);) ++p;
    }
}

}  // namespace

// The starts of runs of bytes other than line breaks, eight bytes a step: a byte that is no break
// right after one that is, or at the start of the text.
std::size_t count_lines(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    std::size_t n = 0;
    std::uint64_t after_break = 0x80;  // the start counts as a break before the first byte
    for (; end - p >= 8; p += 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        const std::uint64_t breaks = exact_zero_bytes(w) | exact_zero_bytes(w ^ (ones * '\r')) |
                                     exact_zero_bytes(w ^ (ones * '\n'));
        const std::uint64_t starts = ~breaks & (ones << 7) & ((breaks << 8) | after_break);
        n += ((starts >> 7) * ones) >> 56;  // the sum of eight 0/1 bytes, without a popcount call
        after_break = breaks >> 56;
    }
    for (bool previous_break = after_break != 0; p < end; ++p) {
        n += previous_break && !is_break(*p);
        previous_break = is_break(*p);
    }
    return n;
}

void parse_nodes(std::string_view text, std::vector<PreferenceNode>& nodes) {
    const char* const base = text.data();
    for_each_content_line(
        text, [&](const char* p, const char* e) { nodes.push_back(parse_line(base, p, e)); });
}

bool parse_content(StoreFields& s) {
    const std::size_t mark = s.utf8 ? 3 : 0;
    const std::string_view text(s.content.get() + mark, s.content_size - mark);
    // Counting costs a fifth of a small file's open, and a small file's list is small whatever
    // its lines (at most a megabyte or two below 64 KiB): there the list is reserved for lines of
    // 16 bytes and grows if they are shorter. A larger file is counted, so its list is made once,
    // at its size.
    constexpr std::size_t counted_from = std::size_t{64} << 10;
    try {
        s.nodes.reserve(text.size() < counted_from ? text.size() / 16 + 8 : count_lines(text));
        parse_nodes(text, s.nodes);
    } catch (const std::bad_alloc&) {
        s.nodes.clear();
        return false;
    }
    return true;
}

}  // namespace huebox
