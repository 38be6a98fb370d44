// base16 and base24 schemes: YAML in the current form ("system", "name", "author", "variant",
// "palette: base00..") and the older flat one ("scheme", "author", "base00".. at the top).
#include <yaml.h>

#include "import/import_internal.h"
#include "text/ascii.h"

namespace huebox::import {
namespace {

// "base00".."base17" in the spelling the palette keeps, either letter case taken; "" otherwise.
std::string palette_slot(std::string_view key) {
    if (key.size() != 6 || !equal_ignoring_ascii_case(key.substr(0, 4), "base")) return "";
    std::string slot = "base";
    for (char c : key.substr(4)) {
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return "";
        slot += c;
    }
    return slot[4] <= '1' ? slot : "";
}

std::string mark_text(const yaml_mark_t& mark) {
    return "line " + std::to_string(mark.line + 1) + ", column " + std::to_string(mark.column + 1);
}

struct Parser {
    yaml_parser_t parser;
    bool ready = yaml_parser_initialize(&parser) != 0;  // false only when memory ran out
    ~Parser() {
        if (ready) yaml_parser_delete(&parser);
    }
};

struct Event {
    yaml_event_t event;
    ~Event() { yaml_event_delete(&event); }
};

}  // namespace

std::optional<Base16Scheme> read_base16_scheme(const Platform& os, const std::string& path,
                                               std::string& error) {
    auto text = read_source(os, path, error);
    if (!text) return std::nullopt;
    Parser p;
    if (!p.ready) {
        error = path + ": not enough memory to read it";
        return std::nullopt;
    }
    yaml_parser_set_input_string(&p.parser, reinterpret_cast<const unsigned char*>(text->data()),
                                 text->size());
    Base16Scheme scheme;
    std::string system;
    // Where the scalars go: depth 1 is the top mapping, depth 2 under "palette"; a key waits
    // for its value. Anything deeper, or any other nested value, is passed over.
    int depth = 0;
    int skip_from = 0;  // depth at which passing over began, 0 when not passing over
    bool in_palette = false, top_is_mapping = false;
    std::string key;
    bool have_key = false;
    bool done = false;
    while (!done) {
        Event e;
        if (!yaml_parser_parse(&p.parser, &e.event)) {
            error = path + ": " + mark_text(p.parser.problem_mark) + ": " +
                    (p.parser.problem ? p.parser.problem : "not YAML");
            return std::nullopt;
        }
        const yaml_event_t& ev = e.event;
        switch (ev.type) {
            case YAML_MAPPING_START_EVENT:
            case YAML_SEQUENCE_START_EVENT:
                if (++depth > max_nesting) {
                    error = path + ": " + mark_text(ev.start_mark) + ": nesting deeper than " +
                            std::to_string(max_nesting);
                    return std::nullopt;
                }
                if (depth == 1) {
                    top_is_mapping = ev.type == YAML_MAPPING_START_EVENT;
                } else if (!skip_from) {
                    if (depth == 2 && have_key && key == "palette" &&
                        ev.type == YAML_MAPPING_START_EVENT) {
                        in_palette = true;
                    } else {
                        skip_from = depth;
                    }
                    have_key = false;
                }
                break;
            case YAML_MAPPING_END_EVENT:
            case YAML_SEQUENCE_END_EVENT:
                if (skip_from == depth) skip_from = 0;
                if (depth == 2) in_palette = false;
                --depth;
                break;
            case YAML_ALIAS_EVENT:
            case YAML_SCALAR_EVENT: {
                if (skip_from || depth == 0) break;
                std::string value;
                if (ev.type == YAML_SCALAR_EVENT) {
                    value.assign(reinterpret_cast<const char*>(ev.data.scalar.value),
                                 ev.data.scalar.length);
                }
                if (!have_key) {
                    key = value;
                    have_key = true;
                    break;
                }
                have_key = false;
                if (std::string slot = palette_slot(key);
                    !slot.empty() && (in_palette || depth == 1)) {
                    auto c = value.size() == 6 || value.size() == 7 ? parse_colour(value, true)
                                                                    : std::nullopt;
                    if (!c) {
                        error = path + ": " + mark_text(ev.start_mark) + ": the colour of " + key +
                                " does not parse (\"" + value + "\")";
                        return std::nullopt;
                    }
                    scheme.palette[slot] = c->rgb;
                } else if (depth == 1) {
                    if (key == "name" || (key == "scheme" && scheme.name.empty()))
                        scheme.name = value;
                    if (key == "author") scheme.author = value;
                    if (key == "system") system = value;
                }
                break;
            }
            case YAML_DOCUMENT_END_EVENT:
            case YAML_STREAM_END_EVENT: done = true; break;
            default: break;
        }
    }
    if (!top_is_mapping || (scheme.palette.empty() && system.empty())) {
        error = path + ": neither a VS Code colour theme nor a base16 or base24 scheme";
        return std::nullopt;
    }
    if (!system.empty() && system != "base16" && system != "base24") {
        error = path + ": the \"system\" \"" + system + "\" is neither base16 nor base24";
        return std::nullopt;
    }
    for (int i = 0; i < 16; ++i) {
        const char digits[] = "0123456789ABCDEF";
        std::string slot = std::string("base0") + digits[i];
        if (!scheme.palette.contains(slot)) {
            error = path + ": the scheme has no " + slot;
            return std::nullopt;
        }
    }
    return scheme;
}

}  // namespace huebox::import
