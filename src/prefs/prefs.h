// The preference store: the one reader and writer of INI-style settings files. A file is read
// whole at open into content lines (nodes), changed in memory, and written back once, in a
// canonical layout and in place, at close, and only when something changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"
#include "text/ascii.h"

namespace huebox {

// --- Format: lines, parser, canonical writer, text conversion ---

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

struct PreferenceStore;

// The store's nodes from its content (past the mark when utf8). From 64 KiB on, the lines are
// counted first, so the list is allocated once, at its size but for lines of blanks; a smaller
// file's list is reserved by an estimate and may grow. False, with no nodes, when it cannot be.
bool parse_content(PreferenceStore& store);

// Exact byte count of the canonical rewrite of the store's nodes in list order (with the mark
// line when utf8 is set), and the rewrite itself into a buffer of that size.
std::size_t canonical_size(const PreferenceStore& store);
void write_canonical(const PreferenceStore& store, char* out);

// Single-byte text as ISO 8859-1 code points to UTF-8, and back ("?" for what does not fit).
std::string latin1_to_utf8(std::string_view text);
std::string utf8_to_latin1(std::string_view text);

// Name matching: equal after folding ASCII A-Z to a-z, no other byte folded.
inline bool names_match(std::string_view a, std::string_view b) {
    return equal_ignoring_ascii_case(a, b);
}

// --- The store ---
//
// One program-wide store holds at most one settings file at a time. Its state:
//
//   closed       after start-up and after close: reads give their defaults, the scans and
//                select_group give false, writes and add_comment do nothing.
//   open         open_file held the file for reading and writing, or create_file made it.
//   read-only    open_file could hold the file for reading only (another program holds it for
//                writing, or it is read-only): reads and writes work in memory as usual, but
//                close discards the changes.
//   deferred     open_file could not open the file at all (missing, or locked): no nodes, so
//                reads give their defaults, but writes are taken, and close creates the file at
//                the kept path if anything was written.
//
// The store reaches the system only through the Platform its callers hand it, like every other
// module: the three operations that touch the file (open_file, create_file, close) take it, and
// nothing else does. Give close the Platform that opened the file, since a FileHandle means
// something only to the backend that made it.
//
// Names are matched with names_match. Every text handed in or out is single-byte, but for the
// values of the *_as_stored operations; a store read from a UTF-8 file (utf8) converts both
// ways, and keeps its node texts in UTF-8.
//
// Cost: select_group finds its header through an index of the group names, and a run looked up
// more than once gets an index of its keys, so a select, read or write costs about the same in a
// file of any size (only the first look-up in a run walks it); an insertion moves no node.
//
// Out of memory, no operation throws: it does what its contract says for a failed allocation,
// and the store then discards every change at close (outcome failed), so a file never gets a
// part of an edit, nor what a caller built on a read that gave its default for want of memory.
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

struct PreferenceStore {
    std::optional<FileHandle> file;            // held from open_file or create_file until close
    std::optional<std::string> deferred_path;  // kept by an open_file that could not open at all
    bool read_only = false;                    // file is held for reading only
    bool beside_writer = false;          // read-only because another program holds it for writing
    bool modified = false;               // set by every write and add_comment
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
    // write-back restores; and every text added since open, appended, never changed.
    std::unique_ptr<char[]> content;
    std::size_t content_size = 0;
    std::string added_texts;
};

// A node text of the store: offsets below the length of the file's text (content past the mark)
// count in it, the others in added_texts. A UTF-8 store that read no mark (one made empty) has no
// file text.
inline std::size_t file_text_size(const PreferenceStore& s) {
    return s.utf8 && s.content_size >= 3 ? s.content_size - 3 : s.content_size;
}
inline std::string_view node_text(const PreferenceStore& s, TextSpan span) {
    const std::size_t file_size = file_text_size(s);
    if (span.at < file_size) {
        return {s.content.get() + (s.content_size - file_size) + span.at, span.size};
    }
    return {s.added_texts.data() + (span.at - file_size), span.size};
}

// The node list in order: next_node of no_node is the first node; no_node after the last.
std::size_t next_node(const PreferenceStore& store, std::size_t id);
std::size_t last_node(const PreferenceStore& store);
const PreferenceNode& node_at(const PreferenceStore& store, std::size_t id);
PreferenceNode& node_at(PreferenceStore& store, std::size_t id);

// Closes the store (writing back the previous file, as close does), then holds `path`: for
// reading and writing, letting others only read; failing that, for reading only (read-only
// state), letting others only read and then letting them write too. True when the file is held,
// also read-only. False when it could not be opened at all: the store is then deferred on `path`
// and still open, so a later write makes close create the file there. A file too large to hold
// (2 GiB or more) or one that cannot be read whole (also for want of memory for its bytes or its
// nodes) is held read-only with no nodes, so its content is never written over. Out of memory
// before the file is held (the path's copy), also true: the store is open read-only with no
// nodes and no file, since a false would have callers create the file over its content.
bool open_file(PreferenceStore& store, const Platform& os, std::string_view path);
// Closes the store, then creates `path`, or empties it if it exists, at once. True when it did;
// false (also out of memory) leaves the store closed (not deferred). A file created and closed
// without a write stays empty (0 bytes).
bool create_file(PreferenceStore& store, const Platform& os, std::string_view path);
// As create_file, and the store is a UTF-8 one: texts handed in are converted to UTF-8, and a
// file that gets written is written with the mark.
bool create_utf8_file(PreferenceStore& store, const Platform& os, std::string_view path);
// True when the store's texts are UTF-8: it was read from a file that began with the mark, or
// made by create_utf8_file. False when closed.
bool is_utf8(const PreferenceStore& store);

enum class CloseOutcome {
    written,    // the changes are in the file
    unchanged,  // nothing was changed (or no store was open): the file was not touched
    failed,     // changes were made but the file does not hold them: held read-only, a deferred
                // path that could not be created or that another writer filled meanwhile, no
                // memory, or a failed write (the old bytes are then put back)
};
// Writes the file back when something changed, in the canonical layout and in place (it is
// extended first and cut last, so it never ends up cut or mixed), releases it, and leaves the
// store closed whatever the outcome. Callers that must fail silently may ignore the outcome.
CloseOutcome close(PreferenceStore& store, const Platform& os);

// True when changes made now would reach the file at close: it is held for reading and writing,
// or the store is deferred (close creates the file). False when closed or read-only, or once an
// operation ran out of memory.
bool is_writable(const PreferenceStore& store);
// True when the store holds its file read-only because another program holds it for writing, a
// cause that passes when that program lets go; false for a read-only file or a denied access.
bool held_beside_writer(const PreferenceStore& store);
// True once an operation ran out of memory since open: reads may have given their defaults, and
// close discards every change (outcome failed).
bool memory_failed(const PreferenceStore& store);
// Makes close discard every change, as after running out of memory: for a caller whose own edit
// broke off half done.
void discard_changes(PreferenceStore& store);

// Makes the first group whose name matches current, the cursor on its header; "" selects the
// leading run. True then. False when no store is open, or when no header matches: the name
// becomes pending (replacing an earlier one) and current group and cursor stay as they were;
// the group is created only by the next write or add_comment, at the end of the file. Out of
// memory, false with nothing pending and nothing moved.
bool select_group(PreferenceStore& store, std::string_view name);
// The first key of the current run whose name matches, trimmed of blanks at both ends; the
// default, untrimmed, only when there is no such key (also while a group is pending or no store
// is open), or out of memory (then "" if even the default cannot be copied). Reads never move
// the current group or the cursor.
std::string read_string(const PreferenceStore& store, std::string_view key,
                        std::string_view default_value);
// As read_string, the value read as decimal digits after blanks and a sign, trailing text
// ignored: no digits give 0, digits beyond 32 bits saturate.
std::int32_t read_integer(const PreferenceStore& store, std::string_view key,
                          std::int32_t default_value);
// Creates a pending group first. Replaces the first matching key of the current run (its name
// takes the caller's letter case), or adds the key at the end of the run: before the next group
// header, at the end of the file, or at the front when the leading run is empty. The key becomes
// the cursor. Nothing happens when no store is open, nor out of memory (the store stays whole).
void write_string(PreferenceStore& store, std::string_view key, std::string_view value);
void write_integer(PreferenceStore& store, std::string_view key, std::int32_t value);

// Values in the file's own encoding, for a caller that must keep every character of a UTF-8
// file, which single-byte text cannot (see is_utf8). The key name is single-byte as elsewhere.
// In a single-byte store they are read_string, current_key_value and write_string. Hazard: the
// value written must already be in the store's encoding; it is stored as it is, unchecked, so
// UTF-8 bytes written into a single-byte store, or single-byte text into a UTF-8 one, change
// what the file says.
std::string read_string_as_stored(const PreferenceStore& store, std::string_view key,
                                  std::string_view default_value);
std::string current_key_value_as_stored(const PreferenceStore& store);
void write_string_as_stored(PreferenceStore& store, std::string_view key, std::string_view value);

// Creates a pending group first, then inserts the comment right after the cursor (at the front
// of the file when there is none: after open, "" or a group scan) and makes it the cursor, so
// comments added in a row keep their order. False when no store is open or out of memory.
bool add_comment(PreferenceStore& store, std::string_view text);

// Group scan: begin_group_scan goes before the first group (dropping a pending name);
// next_group moves the current group, not the cursor, to the next header in file order,
// duplicates and "[]" included; false at the end, the current group then stays.
// current_group_name is "" for the leading run and while no store is open.
bool begin_group_scan(PreferenceStore& store);
bool next_group(PreferenceStore& store);
std::string current_group_name(const PreferenceStore& store);
// Key scan of the current run: begin_key_scan puts the cursor on the current group's header;
// next_key moves it to the next key, skipping comments, never past the next header. Both are
// false while a group is pending or no store is open. The name and the value (trimmed as
// read_string) are "" while the cursor is on no key, and out of memory; so is the group name.
bool begin_key_scan(PreferenceStore& store);
bool next_key(PreferenceStore& store);
std::string current_key_name(const PreferenceStore& store);
std::string current_key_value(const PreferenceStore& store);

}  // namespace huebox
