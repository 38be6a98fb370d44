// What the store's operations share below the header: inserting into the node list, and the
// name indexes. Only src/prefs uses it.
#pragma once

#include "prefs/prefs.h"

namespace huebox {

// Holding a file, deferred on a path, or left by an open that ran out of memory (no nodes).
inline bool is_open(const PreferenceStore& s) {
    return s.file || s.deferred_path || s.out_of_memory;
}

// Calls `visit` with every node in list order, sweeping through the file's nodes between two
// insertions without a step of next_node each: the writer's loop.
template <class Visit>
void for_each_node(const PreferenceStore& s, Visit visit) {
    for (std::size_t i = next_node(s, no_node); i != no_node; i = next_node(s, i)) {
        visit(node_at(s, i));
        if (i >= s.nodes.size()) continue;
        const bool linked = !s.followed_by_added.empty();
        while (i + 1 < s.nodes.size() && !(linked && s.followed_by_added[i])) visit(s.nodes[++i]);
    }
}

// Links `node` in right after `at` (no_node: at the front) and returns its id. Throws
// std::bad_alloc with the list unchanged.
std::size_t insert_after(PreferenceStore& store, std::size_t at, const PreferenceNode& node);

// The first node put in `index` whose name matches, or no_node. index_reset empties the index,
// sized for `expected` names; index_add puts a node in unless one of a matching name is there.
// Both throw std::bad_alloc, the index then unusable until reset.
std::size_t index_find(const NameIndex& index, const PreferenceStore& store, std::string_view name);
void index_reset(NameIndex& index, std::size_t expected);
void index_add(NameIndex& index, const PreferenceStore& store, std::size_t id);

}  // namespace huebox
