// The canonical rewrite: sized exactly first, then copied piece by piece into one buffer.
#include <cstring>

#include "prefs/store_internal.h"

namespace huebox {
namespace {

constexpr char utf8_mark_line[] = "\xEF\xBB\xBF\r\n";
constexpr std::size_t utf8_mark_line_size = 5;

// A single-byte file whose first line begins with the mark bytes (a key named so) would be read
// back as UTF-8, every text then changing meaning. An empty line first keeps the mark off
// offset 0 and costs nothing on reading: empty lines give no node.
bool needs_guard_line(const StoreFields& s) {
    const std::size_t first = next_node(s, no_node);
    return !s.utf8 && first != no_node && kind_of(node_at(s, first)) == NodeKind::key &&
           node_text(s, node_at(s, first).name).starts_with(std::string_view(utf8_mark_line, 3));
}

char* put(char* out, std::string_view s) {
    std::memcpy(out, s.data(), s.size());
    return out + s.size();
}

}  // namespace

std::size_t canonical_size(const StoreFields& s) {
    std::size_t size = s.utf8 ? utf8_mark_line_size : 0;
    if (needs_guard_line(s)) size += 2;
    for_each_node(s, [&size](const PreferenceNode& n) {
        switch (kind_of(n)) {
            case NodeKind::group:
            case NodeKind::comment: size += n.name.size + 4; break;
            case NodeKind::key: size += n.name.size + n.value.size + 5; break;
        }
    });
    return size;
}

void write_canonical(const StoreFields& s, char* out) {
    if (s.utf8) out = put(out, {utf8_mark_line, utf8_mark_line_size});
    if (needs_guard_line(s)) out = put(out, "\r\n");
    for_each_node(s, [&out, &s](const PreferenceNode& n) {
        switch (kind_of(n)) {
            case NodeKind::group:
                *out++ = '[';
                out = put(out, node_text(s, n.name));
                *out++ = ']';
                break;
            case NodeKind::comment:
                out = put(out, "; ");
                out = put(out, node_text(s, n.name));
                break;
            case NodeKind::key:
                out = put(out, node_text(s, n.name));
                out = put(out, " = ");
                out = put(out, node_text(s, n.value));
                break;
        }
        out = put(out, "\r\n");
    });
}

}  // namespace huebox
