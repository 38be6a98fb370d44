// The preference store: the one reader and writer of INI-style settings files. A file is read
// whole at open into content lines (nodes), changed in memory, and written back once, in a
// canonical layout and in place, at close, and only when something changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace huebox {

// --- Format: lines, parser, canonical writer, text conversion ---

enum class NodeKind : std::uint8_t { group, comment, key };

// One content line. The texts are views into bytes the store owns (the file as read, or texts
// written since), held in the file's own encoding.
struct PreferenceNode {
    NodeKind kind;
    std::string_view name;   // group, key
    std::string_view value;  // key
    std::string_view text;   // comment
};

// Appends the nodes of `text` by the line grammar; the nodes point into `text`.
void parse_nodes(std::string_view text, std::vector<PreferenceNode>& nodes);

// Exact byte count of the canonical rewrite, and the rewrite itself into a buffer of that size.
std::size_t canonical_size(const std::vector<PreferenceNode>& nodes, bool utf8);
void write_canonical(const std::vector<PreferenceNode>& nodes, bool utf8, char* out);

// Single-byte text as ISO 8859-1 code points to UTF-8, and back ("?" for what does not fit).
std::string latin1_to_utf8(std::string_view text);
std::string utf8_to_latin1(std::string_view text);

// Name matching: equal after folding ASCII A-Z to a-z, no other byte folded.
bool names_match(std::string_view a, std::string_view b);

// --- The store ---

inline constexpr std::size_t no_node = static_cast<std::size_t>(-1);

struct PreferenceStore {
    const Platform* os = &system_platform();

    std::optional<FileHandle> file;
    std::optional<std::string> deferred_path;
    bool read_only = false;
    bool modified = false;
    bool utf8 = false;
    std::vector<PreferenceNode> nodes;
    std::size_t current_group = no_node;  // index of a group node, or no_node: the leading run
    std::size_t cursor = no_node;
    std::optional<std::string> pending_group;

    // Storage behind the node texts: the file's bytes as read (mark included), also what a failed
    // write-back restores; and every text added since open.
    std::unique_ptr<char[]> content;
    std::size_t content_size = 0;
    std::deque<std::string> added_texts;
};

bool open_file(PreferenceStore& store, std::string_view path);
bool create_file(PreferenceStore& store, std::string_view path);
void close(PreferenceStore& store);

bool select_group(PreferenceStore& store, std::string_view name);
std::string read_string(const PreferenceStore& store, std::string_view key,
                        std::string_view default_value);
std::int32_t read_integer(const PreferenceStore& store, std::string_view key,
                          std::int32_t default_value);
void write_string(PreferenceStore& store, std::string_view key, std::string_view value);
void write_integer(PreferenceStore& store, std::string_view key, std::int32_t value);
bool add_comment(PreferenceStore& store, std::string_view text);

bool begin_group_scan(PreferenceStore& store);
bool next_group(PreferenceStore& store);
std::string current_group_name(const PreferenceStore& store);
bool begin_key_scan(PreferenceStore& store);
bool next_key(PreferenceStore& store);
std::string current_key_name(const PreferenceStore& store);
std::string current_key_value(const PreferenceStore& store);

}  // namespace huebox
