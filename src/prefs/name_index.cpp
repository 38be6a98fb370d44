// Node ids by name for select_group and the key look-ups: open addressing over 32-bit ids,
// hashed and compared ignoring ASCII case. Nodes never go, so ids never leave a table.
#include "prefs/store_internal.h"

namespace huebox {
namespace {

constexpr std::uint32_t free_slot = UINT32_MAX;

std::size_t folded_hash(std::string_view name) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (char c : name) h = (h ^ static_cast<unsigned char>(ascii_lower(c))) * 16777619u;
    return h;
}

std::string_view name_of(const StoreFields& s, std::size_t id) {
    return node_text(s, node_at(s, id).name);
}

// The slot holding a name matching `name`, or the free slot where it would go.
std::size_t slot_for(const NameIndex& index, const StoreFields& s, std::string_view name) {
    const std::size_t mask = index.slots.size() - 1;
    std::size_t i = folded_hash(name) & mask;
    while (index.slots[i] != free_slot && !names_match(name_of(s, index.slots[i]), name))
        i = (i + 1) & mask;
    return i;
}

// Room for `count` names at a load of at most one half.
std::size_t slots_for(std::size_t count) {
    std::size_t n = 16;
    while (n < 2 * count) n *= 2;
    return n;
}

}  // namespace

void index_reset(NameIndex& index, std::size_t expected) {
    index.slots.assign(slots_for(expected), free_slot);
    index.size = 0;
}

std::size_t index_find(const NameIndex& index, const StoreFields& s, std::string_view name) {
    if (index.slots.empty()) return no_node;
    std::uint32_t id = index.slots[slot_for(index, s, name)];
    return id == free_slot ? no_node : id;
}

void index_add(NameIndex& index, const StoreFields& s, std::size_t id) {
    if (2 * (index.size + 1) > index.slots.size()) {
        NameIndex grown;
        index_reset(grown, index.size + 1);
        for (std::uint32_t old : index.slots)
            if (old != free_slot) grown.slots[slot_for(grown, s, name_of(s, old))] = old;
        grown.size = index.size;
        index = std::move(grown);
    }
    std::uint32_t& slot = index.slots[slot_for(index, s, name_of(s, id))];
    if (slot != free_slot) return;  // the first node of a name stays the one found
    slot = static_cast<std::uint32_t>(id);
    ++index.size;
}

}  // namespace huebox
