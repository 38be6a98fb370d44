// The import's entry: tells the two formats apart, maps and derives the colours, and lays them
// out as the catalogue's entries around the fonts it is given.
#include "import/import.h"

#include "import/import_internal.h"
#include "prefs/prefs.h"

namespace huebox {
namespace {

using namespace import;

// Kept from the look the theme is imported into: neither source has fonts, and the icon set
// ("CurrentTheme") is no colour.
bool kept_from_look(std::string_view key) {
    for (std::string_view k : {"CurrentTheme", "EditorFontName", "EditorFontSize",
                               "EditorFontStyle", "Font", "Fontsize", "FontStyle"}) {
        if (k == key) return true;
    }
    return false;
}

// A JSON text opens with an object, an array or a comment; anything else is taken for YAML.
bool looks_like_json(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos &&
           (text[first] == '{' || text[first] == '[' || text[first] == '/');
}

// The name as a Windows file name in the single-byte code page: what the code page cannot hold
// and what a file name cannot hold become "_", trailing dots and blanks go, and a name the
// system keeps for devices gets a "_".
std::string file_name_from(std::string_view utf8, const std::string& path) {
    std::string name = utf8_to_latin1(utf8);
    for (char& c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127 ||
            std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) {
            c = '_';
        }
    }
    std::size_t first = name.find_first_not_of(' ');
    name.erase(0, first == std::string::npos ? name.size() : first);
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    if (name.empty()) {
        std::string stem = file_stem(path);
        return stem == utf8 ? "Imported" : file_name_from(stem, path);
    }
    std::string base = name.substr(0, name.find('.'));
    for (char& c : base) c = ascii_lower(c);
    bool device = base == "con" || base == "prn" || base == "aux" || base == "nul" ||
                  ((base.starts_with("com") || base.starts_with("lpt")) && base.size() == 4 &&
                   base[3] >= '1' && base[3] <= '9');
    return device ? name + "_" : name;
}

}  // namespace

ImportResult import_theme_file(const Platform& os, const std::string& path,
                               const ThemeEntries& fonts_from) {
    ImportResult result;
    std::string error;
    auto text = read_source(os, path, error);
    if (!text) return {std::nullopt, error};
    std::string source_name, author;
    std::optional<KeyColours> colours;
    if (looks_like_json(*text)) {
        if (auto theme = read_vscode_theme(os, path, error)) {
            source_name = theme->name;
            colours = map_vscode_theme(*theme, error);
            if (!colours) error = path + ": " + error;
        }
    } else if (auto scheme = read_base16_scheme(os, path, error)) {
        source_name = scheme->name;
        author = scheme->author;
        colours = map_base16_scheme(*scheme);
    }
    if (!colours) return {std::nullopt, error};
    derive_missing(*colours);

    ImportedTheme theme;
    theme.name = file_name_from(source_name, path);
    theme.author = utf8_to_latin1(author);
    theme.entries.utf8 = fonts_from.utf8;
    for (const CatalogueRow& row : theme_key_catalogue()) {
        ThemeEntry entry{std::string(row.group), std::string(row.key),
                         std::string(row.default_value)};
        if (auto it = colours->find(row.key); it != colours->end()) {
            entry.value = catalogue_colour(it->second);
        } else if (kept_from_look(row.key)) {
            for (const ThemeEntry& e : fonts_from.entries) {
                if (names_match(e.group, row.group) && names_match(e.key, row.key))
                    entry.value = e.value;
            }
        }
        theme.entries.entries.push_back(std::move(entry));
    }
    result.theme = std::move(theme);
    return result;
}

}  // namespace huebox
