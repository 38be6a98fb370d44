// The preference store's representation: the content lines (nodes) and their encoding, the
// line grammar and the canonical writer, the node list, the name indexes, and the fields a
// PreferenceStore holds. Only src/prefs, the tests and the benchmarks may include this header;
// the rest of the program uses prefs.h alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "prefs/prefs.h"

namespace huebox {

// --- Format: lines, parser, canonical writer ---

enum class NodeKind : std::uint8_t { group, comment, key };

// A stretch of bytes by offset and length: node texts are kept this way, 32 bits each, so that a
// node costs 16 bytes whatever its line (a file of short lines stays a small multiple of its
// size). The offsets count in the bytes of whoever holds the nodes: the text parsed, or the
// store's (see node_text).
struct TextSpan {
    std::uint32_t at = 0;
    std::uint32_t size = 0;
};

// One content line, its texts in the file's own encoding. A group or comment has no value; its
// kind is kept in the value's offset, which no value can have.
struct PreferenceNode {
    TextSpan name;   // a group's or key's name, a comment's text
    TextSpan value;  // a key's value
};
static_assert(sizeof(PreferenceNode) == 16);

inline constexpr std::uint32_t group_mark = UINT32_MAX;
inline constexpr std::uint32_t comment_mark = UINT32_MAX - 1;
// Node texts end at or below this offset, clear of the kind marks.
inline constexpr std::size_t max_text_offset = UINT32_MAX - 2;

inline NodeKind kind_of(const PreferenceNode& n) {
    return n.value.at == group_mark     ? NodeKind::group
           : n.value.at == comment_mark ? NodeKind::comment
                                        : NodeKind::key;
}
inline PreferenceNode group_node(TextSpan name) { return {name, {group_mark, 0}}; }
inline PreferenceNode comment_node(TextSpan text) { return {text, {comment_mark, 0}}; }
inline PreferenceNode key_node(TextSpan name, TextSpan value) { return {name, value}; }

// The lines of `text` that hold any byte other than a line break: as many as its nodes, and one
// more for each line of blanks only (which gives none). Quick to count, so the store reserves its
// node list at it: 16 bytes per line of at least 2 bytes, whatever the lines hold.
std::size_t count_lines(std::string_view text);
// Appends the nodes of `text` by the line grammar, offsets counted from the start of `text`
// (which must not be longer than max_text_offset).
void parse_nodes(std::string_view text, std::vector<PreferenceNode>& nodes);

struct StoreFields;

// The store's nodes from its content (past the mark when utf8). From 64 KiB on, the lines are
// counted first, so the list is allocated once, at its size but for lines of blanks; a smaller
// file's list is reserved by an estimate and may grow. False, with no nodes, when it cannot be.
bool parse_content(StoreFields& store);

// Exact byte count of the canonical rewrite of the store's nodes in list order (with the mark
// line when utf8 is set), and the rewrite itself into a buffer of that size.
std::size_t canonical_size(const StoreFields& store);
void write_canonical(const StoreFields& store, char* out);

// --- The store's fields ---
//
// Hazard for whoever edits the store: node_text gives views into the store's bytes, which the
// next added text may move (added_texts grows); take them again after adding.

inline constexpr std::size_t no_node = static_cast<std::size_t>(-1);
// Node ids stay below this, so that 32 bits hold every id in the indexes.
inline constexpr std::size_t max_node_count = 0xFFFFFFFE;

// A node added since open, and the id of the node after it (no_node: the end of the list).
struct AddedNode {
    PreferenceNode node;
    std::size_t next;
};

// Node ids by name, matched with names_match: an open-addressed table of 32-bit ids, the first
// node of a name kept. Used by select_group (group headers) and the key look-ups (one run).
struct NameIndex {
    std::vector<std::uint32_t> slots;
    std::size_t size = 0;
};

// The keys of one run for the look-ups, built at the second look-up in a run and kept up to date
// by the store's insertions.
struct RunIndex {
    bool valid = false;
    std::size_t group = no_node;  // the run's header, no_node for the leading run
    std::size_t last = no_node;   // the run's last node; its header (no_node) while it is empty
    NameIndex keys;
    bool scanned = false;  // a look-up scanned the run of scanned_group
    std::size_t scanned_group = no_node;
};

struct StoreFields {
    std::optional<FileHandle> file;            // held from open_file or create_file until close
    std::optional<std::string> deferred_path;  // kept by an open_file that could not open at all
    bool read_only = false;                    // file is held for reading only
    bool beside_writer = false;          // read-only because another program holds it for writing
    bool modified = false;               // set by every write and add_comment
    bool created = false;                // by create_file: close writes the file even unchanged
    bool discarded = false;              // discard_changes: close discards all
    mutable bool out_of_memory = false;  // an operation ran out of memory: close discards all
    bool utf8 = false;                   // the file began with the UTF-8 byte-order mark
    // The node list. Node ids: the file's content lines are 0 up, in file order; the nodes added
    // since open follow, in the order added. The list's order is file order with each added node
    // linked in where it was inserted, so an insertion never moves a node (next_node walks it).
    std::vector<PreferenceNode> nodes;
    std::vector<AddedNode> added;
    std::size_t front = no_node;          // an added node at the front of the list
    std::size_t back = no_node;           // an added node at the end of the list
    std::vector<bool> followed_by_added;  // per file node: the next node is after_file's
    std::unordered_map<std::size_t, std::size_t> after_file;  // file node id to the added node
    // The group reads and writes address (a group node's id), or no_node: the leading run,
    // the lines before the first group header.
    std::size_t current_group = no_node;
    // Where add_comment inserts (right after it) and next_key goes on from: the header that
    // select_group or begin_key_scan put it on, else the node last written, commented or scanned.
    // no_node: before the first node.
    std::size_t cursor = no_node;
    // A name select_group found no header for, in the file's encoding. Reads and key scans see
    // nothing while it is set; the next write or add_comment appends that group at the end.
    std::optional<std::string> pending_group;
    // Look-up indexes, built on first use; reads build the run's, hence mutable. Any failure to
    // build or extend one drops it, and the next look-up builds it again.
    bool groups_indexed = false;
    NameIndex groups;
    mutable RunIndex run;

    // The bytes node texts lie in: the file's bytes as read (mark included), also what a failed
    // write-back restores (for create_file, which gives them no nodes, only that); and every text
    // added since open, appended, never changed.
    std::unique_ptr<char[]> content;
    std::size_t content_size = 0;
    std::string added_texts;
};

// The fields in a store's bytes (made there by its constructor, store_fields.cpp).
static_assert(sizeof(StoreFields) <= sizeof(PreferenceStore::held) &&
                  alignof(StoreFields) <= alignof(PreferenceStore),
              "PreferenceStore::held must be made larger");
static_assert(std::is_nothrow_move_constructible_v<StoreFields>);
inline StoreFields& fields(PreferenceStore& store) {
    return *std::launder(reinterpret_cast<StoreFields*>(store.held));
}
inline const StoreFields& fields(const PreferenceStore& store) {
    return *std::launder(reinterpret_cast<const StoreFields*>(store.held));
}

// Holding a file, deferred on a path, or left by an open that ran out of memory (no nodes).
inline bool is_open(const StoreFields& s) { return s.file || s.deferred_path || s.out_of_memory; }

// A node text of the store: offsets below the length of the file's text (content past the mark)
// count in it, the others in added_texts. A UTF-8 store that read no mark (one made empty) has no
// file text.
inline std::size_t file_text_size(const StoreFields& s) {
    return s.utf8 && s.content_size >= 3 ? s.content_size - 3 : s.content_size;
}
inline std::string_view node_text(const StoreFields& s, TextSpan span) {
    const std::size_t file_size = file_text_size(s);
    if (span.at < file_size) {
        return {s.content.get() + (s.content_size - file_size) + span.at, span.size};
    }
    return {s.added_texts.data() + (span.at - file_size), span.size};
}

// --- The node list and the indexes ---

// The node list in order: next_node of no_node is the first node; no_node after the last.
std::size_t next_node(const StoreFields& store, std::size_t id);
std::size_t last_node(const StoreFields& store);
const PreferenceNode& node_at(const StoreFields& store, std::size_t id);
PreferenceNode& node_at(StoreFields& store, std::size_t id);

// Calls `visit` with every node in list order, sweeping through the file's nodes between two
// insertions without a step of next_node each: the writer's loop.
template <class Visit>
void for_each_node(const StoreFields& s, Visit visit) {
    for (std::size_t i = next_node(s, no_node); i != no_node; i = next_node(s, i)) {
        visit(node_at(s, i));
        if (i >= s.nodes.size()) continue;
        const bool linked = !s.followed_by_added.empty();
        while (i + 1 < s.nodes.size() && !(linked && s.followed_by_added[i])) visit(s.nodes[++i]);
    }
}

// Links `node` in right after `at` (no_node: at the front) and returns its id. Throws
// std::bad_alloc with the list unchanged.
std::size_t insert_after(StoreFields& store, std::size_t at, const PreferenceNode& node);

// The first node put in `index` whose name matches, or no_node. index_reset empties the index,
// sized for `expected` names; index_add puts a node in unless one of a matching name is there.
// Both throw std::bad_alloc, the index then unusable until reset.
std::size_t index_find(const NameIndex& index, const StoreFields& store, std::string_view name);
void index_reset(NameIndex& index, std::size_t expected);
void index_add(NameIndex& index, const StoreFields& store, std::size_t id);

}  // namespace huebox
