// VS Code colour themes: JSON with comments and trailing commas, as VS Code reads them, and the
// chain of files that "include" makes.
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include "import/import_internal.h"
#include "text/ascii.h"

namespace huebox::import {
namespace {

namespace rj = rapidjson;

// Builds the document as the reader goes, and stops it at the nesting limit: the reader itself
// has none, and a deep document would cost memory out of proportion to its bytes.
struct DepthLimitedBuilder {
    rj::Document& doc;
    int depth = 0;
    bool too_deep = false;

    bool Null() { return doc.Null(); }
    bool Bool(bool b) { return doc.Bool(b); }
    bool Int(int i) { return doc.Int(i); }
    bool Uint(unsigned u) { return doc.Uint(u); }
    bool Int64(std::int64_t i) { return doc.Int64(i); }
    bool Uint64(std::uint64_t u) { return doc.Uint64(u); }
    bool Double(double d) { return doc.Double(d); }
    bool RawNumber(const char* s, rj::SizeType n, bool copy) { return doc.RawNumber(s, n, copy); }
    bool String(const char* s, rj::SizeType n, bool copy) { return doc.String(s, n, copy); }
    bool Key(const char* s, rj::SizeType n, bool copy) { return doc.Key(s, n, copy); }
    bool StartObject() { return enter() && doc.StartObject(); }
    bool EndObject(rj::SizeType n) { --depth; return doc.EndObject(n); }
    bool StartArray() { return enter() && doc.StartArray(); }
    bool EndArray(rj::SizeType n) { --depth; return doc.EndArray(n); }

    bool enter() {
        too_deep = ++depth > max_nesting;
        return !too_deep;
    }
};

constexpr unsigned parse_flags =
    rj::kParseCommentsFlag | rj::kParseTrailingCommasFlag | rj::kParseIterativeFlag;

bool parse_json(std::string_view text, const std::string& path, rj::Document& doc,
                std::string& error) {
    std::size_t skipped = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    // The reader wants a terminated text; the source may hold a NUL of its own, which it then
    // reports as a syntax error.
    std::string body(text.substr(skipped));
    rj::StringStream stream(body.c_str());
    rj::Reader reader;
    rj::ParseResult result;
    bool too_deep = false;
    auto generate = [&](rj::Document& target) {
        DepthLimitedBuilder builder{target};
        result = reader.Parse<parse_flags>(stream, builder);
        too_deep = builder.too_deep;
        return !result.IsError();
    };
    doc.Populate(generate);
    if (!result.IsError()) return true;
    error = path + ": " + position_text(text, skipped + result.Offset()) + ": " +
            (too_deep ? "nesting deeper than " + std::to_string(max_nesting)
                      : std::string(rj::GetParseError_En(result.Code())));
    return false;
}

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
                while (!s.empty() && (is_blank(s.front()) || s.front() == '\n' || s.front() == '\r')) s.remove_prefix(1);
                while (!s.empty() && (is_blank(s.back()) || s.back() == '\n' || s.back() == '\r')) s.remove_suffix(1);
                if (!s.empty()) rule.selectors.emplace_back(s);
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
            if (v && !v->IsNull() && !colour(*v, path, std::string("\"tokenColors\" ") + name, *out)) {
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
                error = path + ": includes itself (an include loop)";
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

// The kind the extension's manifest ("package.json" beside the theme or one folder up, as an
// extension lays them out) gives the theme, as VS Code takes it when the theme has no "type".
// A manifest that is missing or does not read is no fault: the theme then has no kind.
std::optional<ThemeKind> manifest_kind(const Platform& os, const std::string& path) {
    std::string name = file_stem(path);
    for (const char* manifest : {"package.json", "..\\package.json"}) {
        std::string ignored;
        std::string manifest_path = resolve_relative(path, manifest);
        auto text = read_source(os, manifest_path, ignored);
        rj::Document doc;
        if (!text || !parse_json(*text, manifest_path, doc, ignored) || !doc.IsObject()) continue;
        const rj::Value* contributes = member(doc, "contributes");
        const rj::Value* themes = contributes && contributes->IsObject() ? member(*contributes, "themes") : nullptr;
        if (!themes || !themes->IsArray()) continue;
        for (const rj::Value& t : themes->GetArray()) {
            const rj::Value* theme_path = t.IsObject() ? member(t, "path") : nullptr;
            const rj::Value* ui = t.IsObject() ? member(t, "uiTheme") : nullptr;
            if (theme_path && theme_path->IsString() && ui && ui->IsString() &&
                equal_ignoring_ascii_case(file_stem(std::string(text_of(*theme_path))), name)) {
                return kind_named(text_of(*ui));
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<VsCodeTheme> read_vscode_theme(const Platform& os, const std::string& path,
                                             std::string& error) {
    VsCodeTheme theme;
    Reading reading{os, error, {}};
    if (!reading.file(path, theme)) return std::nullopt;
    if (!theme.kind) theme.kind = manifest_kind(os, path);
    return theme;
}

}  // namespace huebox::import
