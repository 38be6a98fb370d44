// VS Code colour themes: JSON with comments and trailing commas, as VS Code reads them, and the
// chain of files that "include" makes.
#include "import/import_internal.h"
#include "import/json_document_internal.h"
#include "text/ascii.h"

namespace huebox::import {
namespace {

namespace rj = rapidjson;

std::string_view text_of(const rj::Value& v) { return {v.GetString(), v.GetStringLength()}; }

const rj::Value* member(const rj::Value& object, const char* name) {
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

std::optional<ThemeKind> kind_named(std::string_view type) {
    if (type == "dark" || type == "vs-dark") return ThemeKind::dark;
    if (type == "light" || type == "vs") return ThemeKind::light;
    if (type == "hc-dark" || type == "hc-black") return ThemeKind::hc_dark;
    if (type == "hc-light") return ThemeKind::hc_light;
    return std::nullopt;
}

struct Reading {
    const Platform& os;
    std::string& error;
    std::vector<std::string> chain;  // the files being read, folded for comparison

    bool colour(const rj::Value& v, const std::string& path, std::string_view what,
                std::optional<Rgba>& out) {
        if (v.IsString()) out = parse_colour(text_of(v), false);
        if (!out) {
            error = path + ": the colour of " + std::string(what) + " does not parse" +
                    (v.IsString() ? " (\"" + std::string(text_of(v)) + "\")" : "");
            return false;
        }
        return true;
    }

    bool rule(const rj::Value& entry, const std::string& path, VsCodeTheme& theme) {
        if (!entry.IsObject()) {
            error = path + ": an entry of \"tokenColors\" is not an object";
            return false;
        }
        TokenRule rule;
        if (const rj::Value* scope = member(entry, "scope")) {
            auto add = [&rule](std::string_view s) {
                std::size_t first = s.find_first_not_of(" \t\r\n");
                if (first != std::string_view::npos) {
                    rule.selectors.emplace_back(
                        s.substr(first, s.find_last_not_of(" \t\r\n") + 1 - first));
                }
            };
            if (scope->IsString()) {
                std::string_view list = text_of(*scope);
                for (std::size_t start = 0; start <= list.size();) {
                    std::size_t comma = list.find(',', start);
                    if (comma == std::string_view::npos) comma = list.size();
                    add(list.substr(start, comma - start));
                    start = comma + 1;
                }
            } else if (scope->IsArray()) {
                for (const rj::Value& s : scope->GetArray()) {
                    if (s.IsString()) add(text_of(s));
                }
            }
            // A scope that names nothing applies to nothing, unlike a missing one.
            if (rule.selectors.empty()) return true;
        }
        const rj::Value* settings = member(entry, "settings");
        if (!settings || !settings->IsObject()) return true;
        for (auto [name, out] : {std::pair{"foreground", &rule.foreground},
                                 std::pair{"background", &rule.background}}) {
            const rj::Value* v = member(*settings, name);
            if (v && !v->IsNull() &&
                !colour(*v, path, std::string("\"tokenColors\" ") + name, *out)) {
                return false;
            }
        }
        theme.rules.push_back(std::move(rule));
        return true;
    }

    bool file(const std::string& path, VsCodeTheme& theme) {
        std::string folded;
        for (char c : path) folded += c == '/' ? '\\' : ascii_lower(c);
        for (const std::string& open : chain) {
            if (open == folded) {
                error = path + ": included again by its own includes (an include loop)";
                return false;
            }
        }
        if (chain.size() > static_cast<std::size_t>(max_include_depth)) {
            error = path + ": includes nested deeper than " + std::to_string(max_include_depth);
            return false;
        }
        auto text = read_source(os, path, error);
        if (!text) return false;
        rj::Document doc;
        if (!parse_json(*text, path, doc, error)) return false;
        if (!doc.IsObject()) {
            error = path + ": not a colour theme (the top level is not an object)";
            return false;
        }
        chain.push_back(folded);
        if (const rj::Value* include = member(doc, "include"); include && include->IsString()) {
            if (include->GetStringLength() == 0) {
                error = path + ": the \"include\" names no file";
                return false;
            }
            if (!file(resolve_relative(path, text_of(*include)), theme)) return false;
        }
        chain.pop_back();
        if (const rj::Value* name = member(doc, "name"); name && name->IsString()) {
            theme.name = text_of(*name);
        }
        if (const rj::Value* type = member(doc, "type"); type && type->IsString()) {
            theme.kind = kind_named(text_of(*type));
            if (!theme.kind) {
                error = path + ": the \"type\" \"" + std::string(text_of(*type)) +
                        "\" is none of dark, light, hc-dark, hc-light";
                return false;
            }
        }
        if (const rj::Value* colors = member(doc, "colors"); colors && colors->IsObject()) {
            for (const auto& m : colors->GetObject()) {
                if (m.value.IsNull()) continue;
                std::string key(text_of(m.name));
                std::optional<Rgba> c;
                if (!colour(m.value, path, "\"" + key + "\"", c)) return false;
                theme.colors[key] = *c;
            }
        }
        if (const rj::Value* tokens = member(doc, "tokenColors")) {
            if (tokens->IsString()) {
                error = path + ": \"tokenColors\" names a TextMate theme file, which is not read";
                return false;
            }
            if (tokens->IsArray()) {
                for (const rj::Value& entry : tokens->GetArray()) {
                    if (!rule(entry, path, theme)) return false;
                }
            }
        }
        return true;
    }
};

// What the extension's manifest says of a theme: its kind ("uiTheme") and the label VS Code
// shows for it, which is usually a "%key%" that the "package.nls.json" beside the manifest
// gives the English text of.
struct ManifestEntry {
    std::optional<ThemeKind> kind;
    std::string label;  // UTF-8; "" when the manifest gives none or its key has no text
};

std::string label_text(const Platform& os, const std::string& manifest_path,
                       std::string_view label) {
    if (label.size() < 2 || label.front() != '%' || label.back() != '%') return std::string(label);
    std::string ignored;
    std::string nls_path = resolve_relative(manifest_path, "package.nls.json");
    auto text = read_source(os, nls_path, ignored);
    rj::Document doc;
    if (!text || !parse_json(*text, nls_path, doc, ignored) || !doc.IsObject()) return "";
    std::string key(label.substr(1, label.size() - 2));
    const rj::Value* value = member(doc, key.c_str());
    return value && value->IsString() ? std::string(text_of(*value)) : "";
}

// The manifest's entry for the theme at path ("package.json" beside the theme or one folder up,
// as an extension lays them out). A manifest that is missing or does not read is no fault: the
// entry is then empty.
ManifestEntry manifest_entry(const Platform& os, const std::string& path) {
    std::string name = file_stem(path);
    for (const char* manifest : {"package.json", "..\\package.json"}) {
        std::string ignored;
        std::string manifest_path = resolve_relative(path, manifest);
        auto text = read_source(os, manifest_path, ignored);
        rj::Document doc;
        if (!text || !parse_json(*text, manifest_path, doc, ignored) || !doc.IsObject()) continue;
        const rj::Value* contributes = member(doc, "contributes");
        const rj::Value* themes =
            contributes && contributes->IsObject() ? member(*contributes, "themes") : nullptr;
        if (!themes || !themes->IsArray()) continue;
        for (const rj::Value& t : themes->GetArray()) {
            const rj::Value* theme_path = t.IsObject() ? member(t, "path") : nullptr;
            if (!theme_path || !theme_path->IsString() ||
                !equal_ignoring_ascii_case(file_stem(std::string(text_of(*theme_path))), name))
                continue;
            ManifestEntry entry;
            if (const rj::Value* ui = member(t, "uiTheme"); ui && ui->IsString())
                entry.kind = kind_named(text_of(*ui));
            if (const rj::Value* label = member(t, "label"); label && label->IsString())
                entry.label = label_text(os, manifest_path, text_of(*label));
            return entry;
        }
    }
    return {};
}

}  // namespace

std::optional<VsCodeTheme> read_vscode_theme(const Platform& os, const std::string& path,
                                             std::string& error) {
    VsCodeTheme theme;
    Reading reading{os, error, {}};
    if (!reading.file(path, theme)) return std::nullopt;
    if (!theme.kind || theme.name.empty()) {
        ManifestEntry entry = manifest_entry(os, path);
        if (!theme.kind) theme.kind = entry.kind;
        if (theme.name.empty()) theme.name = entry.label;
    }
    return theme;
}

}  // namespace huebox::import
