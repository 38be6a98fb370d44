// The store's operations written plainly, as their contracts read: every look-up scans the whole
// line list. The store's tests and its fuzz target hold the store (with its indexes and linked
// insertions) to this model.
#pragma once

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "prefs/store_internal.h"
#include "text/ascii.h"

namespace huebox::test {

inline constexpr std::size_t none = static_cast<std::size_t>(-1);

struct Line {
    NodeKind kind;
    std::string name, value;  // name: group or key; value: key, or a comment's text
};

// Over texts in the file's encoding, as the store holds them.
struct StoreModel {
    std::vector<Line> lines;
    bool utf8 = false, modified = false;
    std::size_t group = none, cursor = none;
    std::optional<std::string> pending;

    std::string to_file(std::string_view t) const {
        return utf8 ? latin1_to_utf8(t) : std::string(t);
    }
    std::string from_file(std::string_view t) const {
        return utf8 ? utf8_to_latin1(t) : std::string(t);
    }
    std::size_t run_begin() const { return group == none ? 0 : group + 1; }
    std::size_t run_end() const {
        std::size_t i = run_begin();
        while (i < lines.size() && lines[i].kind != NodeKind::group) ++i;
        return i;
    }
    std::size_t find_key(std::string_view key) const {
        if (pending) return none;
        const std::string k = to_file(key);
        for (std::size_t i = run_begin(); i < run_end(); ++i)
            if (lines[i].kind == NodeKind::key && equal_ignoring_ascii_case(lines[i].name, k))
                return i;
        return none;
    }
    std::string trimmed(std::string_view v) const {
        while (!v.empty() && is_blank(v.front())) v.remove_prefix(1);
        std::string t = from_file(v);
        while (!t.empty() && is_blank(t.back())) t.pop_back();
        return t;
    }
    void insert(std::size_t at, Line line) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
        if (group != none && group >= at) ++group;
        if (cursor != none && cursor >= at) ++cursor;
    }
    void create_pending() {
        if (!pending) return;
        lines.push_back({NodeKind::group, *pending, {}});
        pending.reset();
        group = cursor = lines.size() - 1;
    }

    bool select_group(std::string_view name) {
        if (name.empty()) {
            group = cursor = none;
            pending.reset();
            return true;
        }
        const std::string n = to_file(name);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].kind == NodeKind::group && equal_ignoring_ascii_case(lines[i].name, n)) {
                group = cursor = i;
                pending.reset();
                return true;
            }
        }
        pending = n;
        return false;
    }
    std::string read_string(std::string_view key, std::string_view fallback) const {
        const std::size_t i = find_key(key);
        return i == none ? std::string(fallback) : trimmed(lines[i].value);
    }
    std::int32_t read_integer(std::string_view key, std::int32_t fallback) const {
        const std::size_t i = find_key(key);
        if (i == none) return fallback;
        const std::string& v = lines[i].value;
        std::size_t p = 0;
        while (p < v.size() && (is_blank(v[p]) || v[p] == '\v' || v[p] == '\f')) ++p;
        const bool negative = p < v.size() && v[p] == '-';
        if (p < v.size() && (v[p] == '-' || v[p] == '+')) ++p;
        std::int64_t n = 0;
        while (p < v.size() && v[p] >= '0' && v[p] <= '9' && n <= INT32_MAX)
            n = n * 10 + (v[p++] - '0');
        if (negative)
            return n > std::int64_t{INT32_MAX} + 1 ? INT32_MIN : static_cast<std::int32_t>(-n);
        return n > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(n);
    }
    void set_key(std::string_view key, std::string value) {
        const std::string k = to_file(key);
        create_pending();
        const std::size_t end = run_end();
        for (std::size_t i = run_begin(); i < end; ++i) {
            if (lines[i].kind == NodeKind::key && equal_ignoring_ascii_case(lines[i].name, k)) {
                lines[i] = {NodeKind::key, k, std::move(value)};
                cursor = i;
                modified = true;
                return;
            }
        }
        insert(end, {NodeKind::key, k, std::move(value)});
        cursor = end;
        modified = true;
    }
    void add_comment(std::string_view text) {
        const std::string t = to_file(text);
        create_pending();
        const std::size_t at = cursor == none ? 0 : cursor + 1;
        insert(at, {NodeKind::comment, {}, t});
        cursor = at;
        modified = true;
    }
    bool next_group() {
        for (std::size_t i = run_begin(); i < lines.size(); ++i) {
            if (lines[i].kind == NodeKind::group) {
                group = i;
                return true;
            }
        }
        return false;
    }
    bool next_key() {
        if (pending) return false;
        std::size_t i = cursor == none ? 0 : cursor + 1;
        while (i < lines.size() && lines[i].kind == NodeKind::comment) ++i;
        if (i == lines.size() || lines[i].kind != NodeKind::key) return false;
        cursor = i;
        return true;
    }
    bool on_key() const { return cursor != none && lines[cursor].kind == NodeKind::key; }

    std::string file() const {
        std::string out = utf8 ? "\xEF\xBB\xBF\r\n" : "";
        // A single-byte file must not begin with the mark: an empty line goes first.
        if (!utf8 && !lines.empty() && lines[0].kind == NodeKind::key &&
            lines[0].name.starts_with("\xEF\xBB\xBF"))
            out = "\r\n";
        for (const Line& l : lines) {
            switch (l.kind) {
                case NodeKind::group: out += "[" + l.name + "]"; break;
                case NodeKind::comment: out += "; " + l.value; break;
                case NodeKind::key: out += l.name + " = " + l.value; break;
            }
            out += "\r\n";
        }
        return out;
    }
};

inline std::string_view span_in(std::string_view text, TextSpan span) {
    return text.substr(span.at, span.size);
}

inline std::vector<Line> lines_of(std::string_view file, bool& utf8) {
    utf8 = file.starts_with("\xEF\xBB\xBF");
    const std::string_view text = utf8 ? file.substr(3) : file;
    std::vector<PreferenceNode> nodes;
    parse_nodes(text, nodes);
    std::vector<Line> lines;
    for (const PreferenceNode& n : nodes) {
        const NodeKind kind = kind_of(n);
        lines.push_back({kind, std::string(kind == NodeKind::comment ? "" : span_in(text, n.name)),
                         std::string(kind == NodeKind::comment ? span_in(text, n.name)
                                     : kind == NodeKind::key   ? span_in(text, n.value)
                                                               : "")});
    }
    return lines;
}

}  // namespace huebox::test
