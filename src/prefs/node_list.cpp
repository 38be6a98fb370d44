// The store's node list: the file's nodes in one array, in file order, and the nodes added since
// open linked in where they belong, so an insertion anywhere costs the same as one at the end.
#include "prefs/store_internal.h"

namespace huebox {
namespace {

bool is_added(const StoreFields& s, std::size_t id) { return id >= s.nodes.size(); }

}  // namespace

const PreferenceNode& node_at(const StoreFields& s, std::size_t id) {
    return is_added(s, id) ? s.added[id - s.nodes.size()].node : s.nodes[id];
}

PreferenceNode& node_at(StoreFields& s, std::size_t id) {
    return is_added(s, id) ? s.added[id - s.nodes.size()].node : s.nodes[id];
}

std::size_t next_node(const StoreFields& s, std::size_t id) {
    if (id == no_node) return s.front != no_node ? s.front : s.nodes.empty() ? no_node : 0;
    if (is_added(s, id)) return s.added[id - s.nodes.size()].next;
    if (!s.followed_by_added.empty() && s.followed_by_added[id]) return s.after_file.at(id);
    return id + 1 < s.nodes.size() ? id + 1 : no_node;
}

std::size_t last_node(const StoreFields& s) {
    if (s.back != no_node) return s.back;
    return s.nodes.empty() ? no_node : s.nodes.size() - 1;
}

std::size_t insert_after(StoreFields& s, std::size_t at, const PreferenceNode& node) {
    const std::size_t id = s.nodes.size() + s.added.size();
    if (id >= max_node_count) throw std::bad_alloc();
    // Everything that can fail comes first, so a failure leaves the list as it was.
    if (s.added.size() == s.added.capacity()) s.added.reserve(2 * s.added.size() + 16);
    const std::size_t following = next_node(s, at);
    const bool at_end = at == last_node(s);
    const bool after_file_node = at != no_node && !is_added(s, at);
    if (after_file_node) {
        if (s.followed_by_added.empty()) s.followed_by_added.resize(s.nodes.size());
        s.after_file.insert_or_assign(at, id);
        s.followed_by_added[at] = true;
    }
    s.added.push_back({node, following});
    if (at == no_node) {
        s.front = id;
    } else if (!after_file_node) {
        s.added[at - s.nodes.size()].next = id;
    }
    if (at_end) s.back = id;
    return id;
}

}  // namespace huebox
