// Keeping the IDE's look as a theme before anything can replace it: at the first use of the
// window, and before a switch writes another theme over it. A theme file is never replaced
// here; a look that a theme file already holds is not kept again.
#include <cstdio>

#include "themes/theme_picture.h"
#include "themes/themes.h"

namespace huebox {
namespace {

// A catalogue value of `theme` as a switch leaves it: the last entry of that name wins, and
// a key the theme lacks is "" (the capture reads a missing key so too).
std::string_view value_of(const ThemeEntries& theme, const CatalogueRow& row) {
    std::string_view found;
    for (const ThemeEntry& e : theme.entries)
        if (names_match(e.key, row.key) && names_match(e.group, row.group)) found = e.value;
    return found;
}

std::string as_utf8(const ThemeEntries& from, std::string_view value) {
    return from.utf8 ? std::string(value) : latin1_to_utf8(value);
}

std::string theme_path(const Platform& os, const std::string& name) {
    return themes_dir(os) + name + ".prefs";
}

// The name with 2, 3 and so on, until `free` takes one. Every step is taken by a file or
// folder that exists, so the walk ends within the folder's entries.
template <typename Free>
std::string numbered_free(const std::string& name, Free free) {
    for (int n = 2;; ++n) {
        std::string numbered = name + " " + std::to_string(n);
        if (free(numbered)) return numbered;
    }
}

// The last folder of the IDE's path, made a plain part of a file name: what Windows forbids in
// one is left out, and so are blanks and dots at the end, which it would drop.
std::string ide_folder_name(std::string_view ide_exe_path) {
    const std::size_t end = ide_exe_path.find_last_of("\\/");
    if (end == std::string_view::npos) return {};
    std::string_view folder = ide_exe_path.substr(0, end);
    folder.remove_prefix(folder.find_last_of("\\/") + 1);  // npos + 1: the whole text
    std::string name;
    for (char c : folder)
        if (static_cast<unsigned char>(c) >= 0x20 &&
            std::string_view("\\/:*?\"<>|").find(c) == std::string_view::npos)
            name += c;
    while (!name.empty() && (name.back() == '.' || is_blank(name.back()))) name.pop_back();
    while (!name.empty() && is_blank(name.front())) name.erase(0, 1);
    return name;
}

std::string date_name(const LocalDate& d) {
    char text[32];
    std::snprintf(text, sizeof text, "My look %04d-%02d-%02d", d.year % 10000, d.month % 100,
                  d.day % 100);
    return text;
}

}  // namespace

bool holds_look(const ThemeEntries& theme, const ThemeEntries& look) {
    const bool convert = theme.utf8 != look.utf8;
    for (const CatalogueRow& row : theme_key_catalogue()) {
        const std::string_view a = value_of(theme, row), b = value_of(look, row);
        if (convert ? as_utf8(theme, a) != as_utf8(look, b) : a != b) return false;
    }
    return true;
}

std::string keep_first_look(AppState& app, PreferenceStore& store, const Platform& os,
                            const ThemeEntries& look) {
    // Taken: a folder, or a file that cannot be read or holds another look (another IDE's way
    // back, or this IDE's from before its state was lost).
    auto takes = [&](const std::string& name) {
        const std::string path = theme_path(os, name);
        switch (os.path_kind(path)) {
            case PathKind::missing: save_theme(app, store, os, path, "", "", ""); return true;
            case PathKind::folder: return false;
            case PathKind::file: break;
        }
        std::optional<ThemeEntries> theme = read_theme_file(store, os, path);
        if (!theme || !holds_look(*theme, look)) return false;
        // Drawn again only when the picture shows another look (or is missing), which its mark
        // tells without decoding, so a start with the look unchanged stays as fast.
        write_theme_picture(os, picture_path(path), look);
        return true;
    };
    const std::string first = "MyOwnTheme";
    if (takes(first)) return first;
    // Named after the IDE's folder, so each IDE keeps its own way back, under one name at every
    // start until a theme is set.
    const std::string folder = ide_folder_name(app.ide_exe_path);
    const std::string own = folder.empty() ? first : first + " (" + folder + ")";
    if (own != first && takes(own)) return own;
    return numbered_free(own, takes);
}

void keep_unsaved_look(const AppState& app, PreferenceStore& store, const Platform& os,
                       const std::string& settings_path) {
    // The closing IDE may still be writing its settings: the look is the one it leaves. A file
    // that is missing or cannot be written gets no theme either, so its look needs no keeping
    // (and no wait: the switch's own open does the waiting there).
    const bool writable = open_file_for_update(store, os, settings_path, UpdateOpen::at_once) &&
                          is_writable(store);
    close(store, os);
    if (!writable) return;
    AppState ide = app;  // the capture reads ide_prefs_path and may change used_theme
    ide.ide_prefs_path = settings_path;
    std::optional<ThemeEntries> look = capture_theme(ide, store, os);
    if (!look) return;
    std::optional<std::vector<FolderEntry>> files = os.list_folder(themes_dir(os) + "*.prefs");
    if (!files) return;  // no theme to switch to either
    for (const FolderEntry& f : *files) {
        if (f.is_folder) continue;
        std::optional<ThemeEntries> theme = read_theme_file(store, os, themes_dir(os) + f.name);
        if (theme && holds_look(*theme, *look)) return;
    }
    // Every file there holds another look, so a free name is all that is left to find.
    auto free = [&](const std::string& n) {
        return os.path_kind(theme_path(os, n)) == PathKind::missing;
    };
    const std::string dated = date_name(os.local_time().date);
    // Quiet: this run shows nothing, and a message would keep the IDE from coming back.
    write_theme_file(store, os, theme_path(os, free(dated) ? dated : numbered_free(dated, free)),
                     *look, {});
}

}  // namespace huebox
