// A store holding a text as open_file would after reading it from a file, without the file: for
// the format's tests, where the line grammar and the canonical writer meet the store's bytes.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "prefs/store_internal.h"

namespace huebox::test {

// `text` is the file's text, past the mark when `utf8` is set.
inline PreferenceStore holding(std::string_view text, bool utf8 = false) {
    PreferenceStore store;
    StoreFields& s = fields(store);
    const std::string bytes =
        (utf8 ? std::string("\xEF\xBB\xBF") : std::string()) + std::string(text);
    s.content = std::make_unique<char[]>(bytes.size());
    std::memcpy(s.content.get(), bytes.data(), bytes.size());
    s.content_size = bytes.size();
    s.utf8 = utf8;
    parse_content(s);
    return store;
}

// Every node in list order as kind and texts: G[name], C[text], K[name|value].
inline std::string describe(const PreferenceStore& held) {
    const StoreFields& store = fields(held);
    std::string out;
    for (std::size_t i = next_node(store, no_node); i != no_node; i = next_node(store, i)) {
        const PreferenceNode& n = node_at(store, i);
        const std::string name(node_text(store, n.name));
        switch (kind_of(n)) {
            case NodeKind::group: out += "G[" + name + "]"; break;
            case NodeKind::comment: out += "C[" + name + "]"; break;
            case NodeKind::key:
                out += "K[" + name + "|" + std::string(node_text(store, n.value)) + "]";
                break;
        }
    }
    return out;
}

// The lines of `text` (between CR, LF or NUL bytes) that hold blanks and nothing else.
inline std::size_t blank_lines(std::string_view text) {
    std::size_t n = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n' && text[i] != '\0') continue;
        const std::string_view line = text.substr(start, i - start);
        n += !line.empty() && line.find_first_not_of(" \t") == std::string_view::npos;
        start = i + 1;
    }
    return n;
}

inline std::string canonical(const PreferenceStore& held) {
    const StoreFields& store = fields(held);
    std::string out(canonical_size(store) + 1, '#');  // one guard byte shows an overrun
    write_canonical(store, out.data());
    if (out.back() != '#') return "canonical_size too small";
    out.pop_back();
    return out;
}

}  // namespace huebox::test
