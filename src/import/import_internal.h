// What the import's files share: colours, the source reader, the two formats' readings and the
// mapping of their roles to catalogue keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace huebox::import {

inline constexpr std::size_t max_source_bytes = 4u << 20;
inline constexpr int max_nesting = 64;
inline constexpr int max_include_depth = 8;

// --- Colours (colour.cpp) ---

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
struct Rgba {
    Rgb rgb;
    std::uint8_t a = 255;
};

// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA", either letter case; the "#" may be left out only
// when hash_optional (base16 schemes write both). Nothing for anything else.
std::optional<Rgba> parse_colour(std::string_view text, bool hash_optional);
// The colour as it shows over under.
Rgb blend(Rgba over, Rgb under);
// percent of a over the rest of b.
Rgb mix(Rgb a, Rgb b, int percent);
// As the catalogue writes colours: 0xBBGGRR in decimal.
std::string catalogue_colour(Rgb c);

// --- Reading a source (source_text.cpp) ---

// The whole file, or nothing with error set ("<path>: ...").
std::optional<std::string> read_source(const Platform& os, const std::string& path,
                                       std::string& error);
// "line L, column C" of a byte offset, both counted from 1.
std::string position_text(std::string_view text, std::size_t offset);
// relative (either slash) taken from the folder of base, with "." and ".." folded; an absolute
// relative is kept.
std::string resolve_relative(const std::string& base, std::string_view relative);
// The file's name without its folder and last extension.
std::string file_stem(const std::string& path);

// --- VS Code colour themes (json_theme.cpp, scope_match.cpp) ---

enum class ThemeKind { dark, light, hc_dark, hc_light };

struct TokenRule {
    std::vector<std::string> selectors;  // one scope selector each, as the theme wrote it
    std::optional<Rgba> foreground;
    std::optional<Rgba> background;  // only a rule without a scope gives one a meaning
};

struct VsCodeTheme {
    std::string name;  // UTF-8: the chain's "name", else the manifest's label; "" when neither
    std::optional<ThemeKind> kind;
    std::map<std::string, Rgba, std::less<>> colors;
    std::vector<TokenRule> rules;  // the includes' first, in file order
};

// The theme at path with its includes merged as VS Code merges them (a file's "colors" over
// those it includes, its "tokenColors" after theirs), or nothing with error set.
std::optional<VsCodeTheme> read_vscode_theme(const Platform& os, const std::string& path,
                                             std::string& error);

// The foreground a token of scope gets: that of the matching rule whose selector is the most
// specific (more dot-separated parts), the later rule on a tie, as VS Code resolves it; rules
// that set no foreground do not count. A selector with parent scopes ("a b") or operators never
// matches, as the token has no ancestors. Nothing when no rule matches.
std::optional<Rgba> token_foreground(const std::vector<TokenRule>& rules, std::string_view scope);
// Whether selector names scope or one of its parents ("keyword" names "keyword.control").
bool selector_matches(std::string_view selector, std::string_view scope);

// --- base16 and base24 schemes (yaml_scheme.cpp) ---

struct Base16Scheme {
    std::string name;                                 // UTF-8, "" when the file names none
    std::string author;                               // UTF-8
    std::map<std::string, Rgb, std::less<>> palette;  // "base00".. "base17" as given
};

// The scheme at path, or nothing with error set. Needs base00 to base0F.
std::optional<Base16Scheme> read_base16_scheme(const Platform& os, const std::string& path,
                                               std::string& error);

// --- Roles to keys (mapping.cpp, derive.cpp) ---

// Catalogue colour key -> colour.
using KeyColours = std::map<std::string, Rgb, std::less<>>;

// The keys the source has a role for, by the mapping tables. The VS Code mapping needs the
// background and text colours and refuses without them (error names what is missing).
std::optional<KeyColours> map_vscode_theme(const VsCodeTheme& theme, std::string& error);
KeyColours map_base16_scheme(const Base16Scheme& scheme);

// Fills every catalogue colour key that colours lacks from those it has (background and text
// must be there).
void derive_missing(KeyColours& colours);
// Whether the catalogue key holds a colour.
bool is_colour_key(std::string_view key);

}  // namespace huebox::import
