// The line grammar: one pass over the text, every node a pair of views into it.
#include <cstring>

#include "prefs/prefs.h"

namespace huebox {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Where the line starting at `p` ends: at CR, LF, NUL or the end of the text.
const char* line_end(const char* p, const char* end) {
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
        // One break byte at a time: a run of CR/LF/NUL is just a run of empty lines.
        p = e < end ? e + 1 : e;
    }
}

}  // namespace huebox
