// The store's operations: groups, keys, comments and enumeration over the node list.
#include <climits>
#include <new>

#include "prefs/prefs.h"

namespace huebox {
namespace {

bool is_open(const PreferenceStore& s) { return s.file || s.deferred_path; }

std::string_view trim_leading(std::string_view v) {
    while (!v.empty() && is_blank(v.front())) v.remove_prefix(1);
    return v;
}

std::string trim_trailing(std::string v) {
    while (!v.empty() && is_blank(v.back())) v.pop_back();
    return v;
}

// A caller's text in the file's encoding, and a file text in the caller's.
std::string to_file(const PreferenceStore& s, std::string_view text) {
    return s.utf8 ? latin1_to_utf8(text) : std::string(text);
}
std::string from_file(const PreferenceStore& s, std::string_view text) {
    return s.utf8 ? utf8_to_latin1(text) : std::string(text);
}

std::string_view keep(PreferenceStore& s, std::string text) {
    return s.added_texts.emplace_back(std::move(text));
}

std::size_t run_begin(const PreferenceStore& s) {
    return s.current_group == no_node ? 0 : s.current_group + 1;
}

std::size_t run_end(const PreferenceStore& s, std::size_t i) {
    while (i < s.nodes.size() && s.nodes[i].kind != NodeKind::group) ++i;
    return i;
}

std::size_t find_key(const PreferenceStore& s, std::string_view name) {
    if (!is_open(s) || s.pending_group) return no_node;
    // `name` may view `converted`, so it lives to the end of the look-up: building it inside
    // the if would leave `name` viewing a freed text.
    std::string converted;
    if (s.utf8) name = converted = latin1_to_utf8(name);
    for (std::size_t i = run_begin(s), end = run_end(s, i); i < end; ++i) {
        const PreferenceNode& n = s.nodes[i];
        if (n.kind == NodeKind::key && names_match(n.name, name)) return i;
    }
    return no_node;
}

std::string trimmed_value(const PreferenceStore& s, std::string_view value) {
    return trim_trailing(from_file(s, trim_leading(value)));
}

std::string trimmed_as_stored(std::string_view value) {
    return trim_trailing(std::string(trim_leading(value)));
}

void insert_node(PreferenceStore& s, std::size_t at, const PreferenceNode& node) {
    s.nodes.insert(s.nodes.begin() + static_cast<std::ptrdiff_t>(at), node);
    if (s.current_group != no_node && s.current_group >= at) ++s.current_group;
    if (s.cursor != no_node && s.cursor >= at) ++s.cursor;
}

// A write or comment after a select_group that found nothing creates that group at the end.
void create_pending_group(PreferenceStore& s) {
    if (!s.pending_group) return;
    std::string_view name = keep(s, std::move(*s.pending_group));
    s.pending_group.reset();
    s.nodes.push_back({NodeKind::group, name, {}, {}});
    s.current_group = s.cursor = s.nodes.size() - 1;
}

void set_key(PreferenceStore& s, std::string_view name, std::string file_value) {
    if (!is_open(s)) return;
    try {
        std::string_view stored_name = keep(s, to_file(s, name));
        std::string_view value = keep(s, std::move(file_value));
        create_pending_group(s);
        std::size_t begin = run_begin(s), end = run_end(s, begin);
        for (std::size_t i = begin; i < end; ++i) {
            PreferenceNode& n = s.nodes[i];
            if (n.kind == NodeKind::key && names_match(n.name, stored_name)) {
                n.name = stored_name;  // the caller's letter case is what gets written
                n.value = value;
                s.cursor = i;
                s.modified = true;
                return;
            }
        }
        insert_node(s, end, {NodeKind::key, stored_name, value, {}});
        s.cursor = end;
        s.modified = true;
    } catch (const std::bad_alloc&) {
        // Each step above leaves the list whole, so the store stays usable.
    }
}

}  // namespace

bool select_group(PreferenceStore& s, std::string_view name) {
    if (!is_open(s)) return false;
    if (name.empty()) {
        s.current_group = s.cursor = no_node;
        s.pending_group.reset();
        return true;
    }
    try {
        std::string converted = to_file(s, name);
        for (std::size_t i = 0; i < s.nodes.size(); ++i) {
            const PreferenceNode& n = s.nodes[i];
            if (n.kind == NodeKind::group && names_match(n.name, converted)) {
                s.current_group = s.cursor = i;
                s.pending_group.reset();
                return true;
            }
        }
        s.pending_group = std::move(converted);
    } catch (const std::bad_alloc&) {
    }
    return false;
}

std::string read_string(const PreferenceStore& s, std::string_view key,
                        std::string_view default_value) {
    std::size_t i = find_key(s, key);
    if (i == no_node) return std::string(default_value);
    return trimmed_value(s, s.nodes[i].value);
}

std::int32_t read_integer(const PreferenceStore& s, std::string_view key,
                          std::int32_t default_value) {
    std::size_t i = find_key(s, key);
    if (i == no_node) return default_value;
    std::string_view v = s.nodes[i].value;
    std::size_t p = 0;
    while (p < v.size() && (is_blank(v[p]) || v[p] == '\v' || v[p] == '\f')) ++p;
    bool negative = p < v.size() && v[p] == '-';
    if (p < v.size() && (v[p] == '-' || v[p] == '+')) ++p;
    // Digits beyond the 32-bit range saturate rather than wrap into another number.
    std::int64_t n = 0;
    for (; p < v.size() && v[p] >= '0' && v[p] <= '9'; ++p) {
        n = n * 10 + (v[p] - '0');
        if (n > std::int64_t{INT32_MAX} + 1) n = std::int64_t{INT32_MAX} + 1;
    }
    if (negative) return static_cast<std::int32_t>(-n);
    return static_cast<std::int32_t>(n > INT32_MAX ? INT32_MAX : n);
}

void write_string(PreferenceStore& s, std::string_view key, std::string_view value) {
    if (!is_open(s)) return;
    try {
        set_key(s, key, to_file(s, value));
    } catch (const std::bad_alloc&) {
    }
}

void write_integer(PreferenceStore& s, std::string_view key, std::int32_t value) {
    set_key(s, key, std::to_string(value));
}

std::string read_string_as_stored(const PreferenceStore& s, std::string_view key,
                                  std::string_view default_value) {
    std::size_t i = find_key(s, key);
    if (i == no_node) return std::string(default_value);
    return trimmed_as_stored(s.nodes[i].value);
}

std::string current_key_value_as_stored(const PreferenceStore& s) {
    if (s.cursor == no_node || s.nodes[s.cursor].kind != NodeKind::key) return {};
    return trimmed_as_stored(s.nodes[s.cursor].value);
}

void write_string_as_stored(PreferenceStore& s, std::string_view key, std::string_view value) {
    if (!is_open(s)) return;
    try {
        set_key(s, key, std::string(value));
    } catch (const std::bad_alloc&) {
    }
}

bool add_comment(PreferenceStore& s, std::string_view text) {
    if (!is_open(s)) return false;
    try {
        std::string_view stored = keep(s, to_file(s, text));
        create_pending_group(s);
        std::size_t at = s.cursor == no_node ? 0 : s.cursor + 1;
        insert_node(s, at, {NodeKind::comment, {}, {}, stored});
        s.cursor = at;
        s.modified = true;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool begin_group_scan(PreferenceStore& s) {
    if (!is_open(s)) return false;
    s.current_group = s.cursor = no_node;
    s.pending_group.reset();
    return true;
}

bool next_group(PreferenceStore& s) {
    if (!is_open(s)) return false;
    for (std::size_t i = run_begin(s); i < s.nodes.size(); ++i) {
        if (s.nodes[i].kind == NodeKind::group) {
            s.current_group = i;
            return true;
        }
    }
    return false;
}

std::string current_group_name(const PreferenceStore& s) {
    if (s.current_group == no_node) return {};
    return from_file(s, s.nodes[s.current_group].name);
}

bool begin_key_scan(PreferenceStore& s) {
    if (!is_open(s) || s.pending_group) return false;
    s.cursor = s.current_group;
    return true;
}

bool next_key(PreferenceStore& s) {
    if (!is_open(s) || s.pending_group) return false;
    std::size_t i = s.cursor == no_node ? 0 : s.cursor + 1;
    while (i < s.nodes.size() && s.nodes[i].kind == NodeKind::comment) ++i;
    if (i == s.nodes.size() || s.nodes[i].kind != NodeKind::key) return false;
    s.cursor = i;
    return true;
}

std::string current_key_name(const PreferenceStore& s) {
    if (s.cursor == no_node || s.nodes[s.cursor].kind != NodeKind::key) return {};
    return from_file(s, s.nodes[s.cursor].name);
}

std::string current_key_value(const PreferenceStore& s) {
    if (s.cursor == no_node || s.nodes[s.cursor].kind != NodeKind::key) return {};
    return trimmed_value(s, s.nodes[s.cursor].value);
}

}  // namespace huebox
