// Theme files: saving the current look, and reading a theme's settings back.
#include <new>

#include "themes/themes.h"

namespace huebox {
namespace {

bool has_prefs_extension(const std::string& path) {
    std::size_t slash = path.find_last_of("\\/");
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    return names_match(std::string_view(path).substr(dot + 1), "prefs");
}

// The requester, until the user cancels ("") or settles on a path.
std::string choose_theme_path(const Platform& os) {
    const SaveFileRequest request{"Select Themename", themes_dir(os), "newtheme",
                                  "Themes (*.prefs)", "*.prefs"};
    for (;;) {
        std::string path = os.save_file_requester(request);
        if (path.empty()) return path;
        if (!has_prefs_extension(path)) path += ".prefs";
        if (os.path_kind(path) != PathKind::file) return path;
        if (os.ask_yes_no("Overwrite?",
                          "This Theme does exist allready!\nDo you want To replace it?"))
            return path;
    }
}

}  // namespace

std::string themes_dir(const Platform& os) { return program_dir(os) + "Themes\\"; }

void write_entries(PreferenceStore& store, const std::vector<ThemeEntry>& entries) {
    const std::string* selected = nullptr;
    for (const ThemeEntry& e : entries) {
        if (!selected || e.group != *selected) {
            select_group(store, e.group);
            selected = &e.group;
        }
        write_string(store, e.key, e.value);
    }
}

void save_theme(AppState& app, PreferenceStore& store, const Platform& os,
                std::string_view theme_path, std::string_view author, std::string_view created,
                std::string_view web_site) {
    std::optional<std::vector<ThemeEntry>> snapshot = capture_theme(app, store, os);
    if (!snapshot) return;
    std::string target = theme_path.empty() ? choose_theme_path(os) : std::string(theme_path);
    if (target.empty() || !create_file(store, os, target)) return;
    select_group(store, "_Theme_Info_");
    write_string(store, "Autor", author);
    write_string(store, "Created", created);
    write_string(store, "AutorWebSite", web_site);
    write_entries(store, *snapshot);
    close(store, os);
}

// A theme that cannot be held whole for want of memory is as unreadable as a missing one.
std::optional<std::vector<ThemeEntry>> read_theme_file(PreferenceStore& store, const Platform& os,
                                                       std::string_view path) {
    if (!open_file(store, os, path)) {
        close(store, os);
        return std::nullopt;
    }
    std::optional<std::vector<ThemeEntry>> entries;
    try {
        entries.emplace();
        begin_group_scan(store);
        while (next_group(store)) {
            std::string group = current_group_name(store);
            if (names_match(group, "_theme_info_")) continue;
            begin_key_scan(store);
            while (next_key(store))
                entries->push_back({group, current_key_name(store), current_key_value(store)});
        }
    } catch (const std::bad_alloc&) {
        entries.reset();
    }
    if (store.out_of_memory) entries.reset();  // a text read as "" is not the theme's
    close(store, os);
    return entries;
}

}  // namespace huebox
