// The line grammar: one pass over the text, every node a pair of views into it.
#include <bit>
#include <cstdint>
#include <cstring>

#include "prefs/prefs.h"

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

PreferenceNode parse_line(const char* p, const char* end) {
    if (*p == ';') {
        ++p;
        if (p < end && *p == ' ') ++p;
        return {NodeKind::comment, {}, {}, {p, static_cast<std::size_t>(end - p)}};
    }
    if (*p == '[') {
        ++p;
        const void* close = std::memchr(p, ']', static_cast<std::size_t>(end - p));
        const char* name_end = close ? static_cast<const char*>(close) : end;
        return {NodeKind::group, {p, static_cast<std::size_t>(name_end - p)}, {}, {}};
    }
    const void* eq = std::memchr(p, '=', static_cast<std::size_t>(end - p));
    const char* name_end = eq ? static_cast<const char*>(eq) : end;
    const char* value = eq ? name_end + 1 : end;
    while (name_end > p && is_blank(name_end[-1])) --name_end;
    while (value < end && is_blank(*value)) ++value;
    return {NodeKind::key,
            {p, static_cast<std::size_t>(name_end - p)},
            {value, static_cast<std::size_t>(end - value)},
            {}};
}

}  // namespace

void parse_nodes(std::string_view text, std::vector<PreferenceNode>& nodes) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        while (p < end && is_blank(*p)) ++p;
        const char* e = line_end(p, end);
        if (e > p) nodes.push_back(parse_line(p, e));
        // A run of CR/LF/NUL is a run of empty lines, which give no node.
        for (p = e; p < end && (*p == '\r' || *p == '\n' || *p == '\0');) ++p;
    }
}

}  // namespace huebox
