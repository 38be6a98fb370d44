// The store's operations: groups, keys, comments and enumeration over the node list. Each one
// catches a failed allocation itself and leaves the store to discard its changes at close.
#include <charconv>
#include <climits>
#include <new>

#include "prefs/store_internal.h"

namespace huebox {
namespace {

std::string_view trim_leading(std::string_view v) {
    while (!v.empty() && is_blank(v.front())) v.remove_prefix(1);
    return v;
}

std::string trim_trailing(std::string v) {
    while (!v.empty() && is_blank(v.back())) v.pop_back();
    return v;
}

// A caller's text in the file's encoding, and a file text in the caller's.
std::string to_file(const StoreFields& s, std::string_view text) {
    return s.utf8 ? latin1_to_utf8(text) : std::string(text);
}
std::string from_file(const StoreFields& s, std::string_view text) {
    return s.utf8 ? utf8_to_latin1(text) : std::string(text);
}

NodeKind kind_at(const StoreFields& s, std::size_t id) { return kind_of(node_at(s, id)); }
std::string_view name_at(const StoreFields& s, std::size_t id) {
    return node_text(s, node_at(s, id).name);
}

// Appends `text` to the added texts. Throws std::bad_alloc, also when its offset would not fit.
TextSpan keep(StoreFields& s, std::string_view text) {
    const std::size_t at = file_text_size(s) + s.added_texts.size();
    if (text.size() > max_text_offset - at) throw std::bad_alloc();
    s.added_texts.append(text);
    return {static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(text.size())};
}

// What a failed allocation leaves: the node list whole, the run's index perhaps not, and a store
// that discards its changes at close.
void ran_out_of_memory(const StoreFields& s) {
    s.out_of_memory = true;
    s.run.valid = false;
}
void ran_out_of_memory(StoreFields& s) {
    ran_out_of_memory(static_cast<const StoreFields&>(s));
    s.groups_indexed = false;
}

// Makes s.run the index of the current run. Throws std::bad_alloc, the index then dropped.
void index_current_run(const StoreFields& s) {
    RunIndex& run = s.run;
    run.valid = false;
    std::size_t keys = 0;
    run.last = s.current_group;
    for (std::size_t i = next_node(s, s.current_group);
         i != no_node && kind_at(s, i) != NodeKind::group; i = next_node(s, i)) {
        run.last = i;
        keys += kind_at(s, i) == NodeKind::key;
    }
    index_reset(run.keys, keys);
    for (std::size_t i = next_node(s, s.current_group);
         i != no_node && kind_at(s, i) != NodeKind::group; i = next_node(s, i)) {
        if (kind_at(s, i) == NodeKind::key) index_add(run.keys, s, i);
    }
    run.group = s.current_group;
    run.valid = true;
}

// The first key of the current run whose name (in the file's encoding) matches, or no_node and
// the run's last node in `last`. The first look-up in a run scans it: indexing a run costs more
// than a scan and pays only from the second look-up on.
std::size_t find_in_run(const StoreFields& s, std::string_view file_name, std::size_t& last) {
    RunIndex& run = s.run;
    if (!run.valid || run.group != s.current_group) {
        if (!run.scanned || run.scanned_group != s.current_group) {
            run.scanned = true;
            run.scanned_group = s.current_group;
            last = s.current_group;
            for (std::size_t i = next_node(s, s.current_group);
                 i != no_node && kind_at(s, i) != NodeKind::group; i = next_node(s, i)) {
                if (kind_at(s, i) == NodeKind::key && names_match(name_at(s, i), file_name))
                    return i;
                last = i;
            }
            return no_node;
        }
        index_current_run(s);
    }
    last = run.last;
    return index_find(run.keys, s, file_name);
}

bool run_indexed(const StoreFields& s) { return s.run.valid && s.run.group == s.current_group; }

std::size_t find_key(const StoreFields& s, std::string_view name) {
    if (!is_open(s) || s.pending_group) return no_node;
    try {
        // `name` may view `converted`, so it lives to the end of the look-up: building it
        // inside the if would leave `name` viewing a freed text.
        std::string converted;
        if (s.utf8) name = converted = latin1_to_utf8(name);
        std::size_t last = no_node;
        return find_in_run(s, name, last);
    } catch (const std::bad_alloc&) {
        ran_out_of_memory(s);
        return no_node;
    }
}

std::string trimmed_value(const StoreFields& s, TextSpan value) {
    return trim_trailing(from_file(s, trim_leading(node_text(s, value))));
}

std::string trimmed_as_stored(const StoreFields& s, TextSpan value) {
    return trim_trailing(std::string(trim_leading(node_text(s, value))));
}

// A key or comment right after the last node of the indexed run joins that run.
std::size_t insert_node(StoreFields& s, std::size_t at, const PreferenceNode& node) {
    std::size_t id = insert_after(s, at, node);
    if (s.run.valid && at == s.run.last) s.run.last = id;
    return id;
}

// A write or comment after a select_group that found nothing creates that group at the end.
void create_pending_group(StoreFields& s) {
    if (!s.pending_group) return;
    const TextSpan name = keep(s, *s.pending_group);
    s.current_group = s.cursor = insert_after(s, last_node(s), group_node(name));
    s.pending_group.reset();
    if (s.groups_indexed) index_add(s.groups, s, s.current_group);
}

// Throws std::bad_alloc; each step leaves the list whole.
void set_key(StoreFields& s, std::string_view name, std::string_view file_value) {
    const TextSpan value = keep(s, file_value);
    const TextSpan stored_name = keep(s, to_file(s, name));
    create_pending_group(s);
    std::size_t last = no_node;
    std::size_t i = find_in_run(s, node_text(s, stored_name), last);
    if (i != no_node) {
        PreferenceNode& n = node_at(s, i);
        n.name = stored_name;  // the caller's letter case is what gets written
        n.value = value;
        s.cursor = i;
        s.modified = true;
        return;
    }
    s.cursor = insert_node(s, last, key_node(stored_name, value));
    s.modified = true;
    if (run_indexed(s)) index_add(s.run.keys, s, s.cursor);
}

}  // namespace

bool select_group(PreferenceStore& store, std::string_view name) {
    StoreFields& s = fields(store);
    if (!is_open(s)) return false;
    if (name.empty()) {
        s.current_group = s.cursor = no_node;
        s.pending_group.reset();
        return true;
    }
    try {
        std::string converted = to_file(s, name);
        if (!s.groups_indexed) {
            index_reset(s.groups, 0);
            for (std::size_t i = next_node(s, no_node); i != no_node; i = next_node(s, i))
                if (kind_at(s, i) == NodeKind::group) index_add(s.groups, s, i);
            s.groups_indexed = true;
        }
        std::size_t i = index_find(s.groups, s, converted);
        if (i != no_node) {
            s.current_group = s.cursor = i;
            s.pending_group.reset();
            return true;
        }
        s.pending_group = std::move(converted);
    } catch (const std::bad_alloc&) {
        ran_out_of_memory(s);
    }
    return false;
}

std::string read_string(const PreferenceStore& store, std::string_view key,
                        std::string_view default_value) {
    const StoreFields& s = fields(store);
    try {
        std::size_t i = find_key(s, key);
        if (i == no_node) return std::string(default_value);
        return trimmed_value(s, node_at(s, i).value);
    } catch (const std::bad_alloc&) {
        ran_out_of_memory(s);
        return {};
    }
}

std::int32_t read_integer(const PreferenceStore& store, std::string_view key,
                          std::int32_t default_value) {
    const StoreFields& s = fields(store);
    std::size_t i = find_key(s, key);
    if (i == no_node) return default_value;
    std::string_view v = node_text(s, node_at(s, i).value);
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

void write_string(PreferenceStore& store, std::string_view key, std::string_view value) {
    StoreFields& s = fields(store);
    if (!is_open(s)) return;
    try {
        set_key(s, key, to_file(s, value));
    } catch (const std::bad_alloc&) {
        ran_out_of_memory(s);
    }
}

void write_integer(PreferenceStore& store, std::string_view key, std::int32_t value) {
    StoreFields& s = fields(store);
    if (!is_open(s)) return;
    char digits[12];
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value);
    try {
        set_key(s, key, {digits, static_cast<std::size_t>(r.ptr - digits)});
    } catch (const std::bad_alloc&) {
        ran_out_of_memory(s);
    }
}

std::string read_string_as_stored(const PreferenceStore& store, std::string_view key,
                                  std::string_view default_value) {
    const StoreFields& s = fields(store);
    try {
        std::size_t i = find_key(s, key);
        if (i == no_node) return std::string(default_value);
        return trimmed_as_stored(s, node_at(s, i).value);
    } catch (const std::bad_alloc&) {
        ran_out_of_memory(s);
        return {};
    }
}

std::string current_key_value_as_stored(const PreferenceStore& store) {
    const StoreFields& s = fields(store);
    if (s.cursor == no_node || kind_at(s, s.cursor) != NodeKind::key) return {};
    try {
        return trimmed_as_stored(s, node_at(s, s.cursor).value);
    } catch (const std::bad_alloc&) {
        ran_out_of_memory(s);
        return {};
    }
}

void write_string_as_stored(PreferenceStore& store, std::string_view key, std::string_view value) {
    StoreFields& s = fields(store);
    if (!is_open(s)) return;
    try {
        set_key(s, key, value);
    } catch (const std::bad_alloc&) {
        ran_out_of_memory(s);
    }
}

bool add_comment(PreferenceStore& store, std::string_view text) {
    StoreFields& s = fields(store);
    if (!is_open(s)) return false;
    try {
        const TextSpan stored = keep(s, to_file(s, text));
        create_pending_group(s);
        s.cursor = insert_node(s, s.cursor, comment_node(stored));
        s.modified = true;
        return true;
    } catch (const std::bad_alloc&) {
        ran_out_of_memory(s);
        return false;
    }
}

bool begin_group_scan(PreferenceStore& store) {
    StoreFields& s = fields(store);
    if (!is_open(s)) return false;
    s.current_group = s.cursor = no_node;
    s.pending_group.reset();
    return true;
}

bool next_group(PreferenceStore& store) {
    StoreFields& s = fields(store);
    if (!is_open(s)) return false;
    for (std::size_t i = next_node(s, s.current_group); i != no_node; i = next_node(s, i)) {
        if (kind_at(s, i) == NodeKind::group) {
            s.current_group = i;
            return true;
        }
    }
    return false;
}

std::string current_group_name(const PreferenceStore& store) {
    const StoreFields& s = fields(store);
    if (s.current_group == no_node) return {};
    try {
        return from_file(s, name_at(s, s.current_group));
    } catch (const std::bad_alloc&) {
        ran_out_of_memory(s);
        return {};
    }
}

bool begin_key_scan(PreferenceStore& store) {
    StoreFields& s = fields(store);
    if (!is_open(s) || s.pending_group) return false;
    s.cursor = s.current_group;
    return true;
}

bool next_key(PreferenceStore& store) {
    StoreFields& s = fields(store);
    if (!is_open(s) || s.pending_group) return false;
    std::size_t i = next_node(s, s.cursor);
    while (i != no_node && kind_at(s, i) == NodeKind::comment) i = next_node(s, i);
    if (i == no_node || kind_at(s, i) != NodeKind::key) return false;
    s.cursor = i;
    return true;
}

std::string current_key_name(const PreferenceStore& store) {
    const StoreFields& s = fields(store);
    if (s.cursor == no_node || kind_at(s, s.cursor) != NodeKind::key) return {};
    try {
        return from_file(s, name_at(s, s.cursor));
    } catch (const std::bad_alloc&) {
        ran_out_of_memory(s);
        return {};
    }
}

std::string current_key_value(const PreferenceStore& store) {
    const StoreFields& s = fields(store);
    if (s.cursor == no_node || kind_at(s, s.cursor) != NodeKind::key) return {};
    try {
        return trimmed_value(s, node_at(s, s.cursor).value);
    } catch (const std::bad_alloc&) {
        ran_out_of_memory(s);
        return {};
    }
}

}  // namespace huebox
