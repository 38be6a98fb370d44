#include "theme_store.h"

#include <filesystem>

namespace huebox::kit {

namespace {
const Platform& os = system_platform();
}  // namespace

std::optional<ThemeFile> load_theme(const std::string& path) {
    PreferenceStore store;
    if (!open_file(store, os, path)) {
        close(store, os);
        return std::nullopt;
    }
    ThemeFile theme;
    const ThemeInfo info = read_theme_info(store);
    theme.author = info.author;
    theme.created = info.created;
    theme.web_site = info.web_site;
    close(store, os);
    std::optional<ThemeEntries> entries = read_theme_file(store, os, path);
    if (!entries) return std::nullopt;
    theme.entries = std::move(entries->entries);
    return theme;
}

bool save_through_product(const ThemeFile& theme, const std::string& path,
                          const std::string& scratch_ide_prefs) {
    PreferenceStore store;
    if (!create_file(store, os, scratch_ide_prefs)) return false;
    write_entries(store, ThemeEntries{theme.entries, false});
    close(store, os);
    AppState app;
    app.ide_prefs_path = scratch_ide_prefs;
    // The save reports nothing, so what it left behind is the only sign that it wrote.
    std::filesystem::remove(path);
    save_theme(app, store, os, path, theme.author, theme.created, theme.web_site);
    close(store, os);
    return std::filesystem::exists(path);
}

std::string write_through_product(const ThemeFile& theme, const std::string& path) {
    PreferenceStore store;
    return write_theme_file(store, os, path, ThemeEntries{theme.entries, false},
                            ThemeInfo{theme.author, theme.created, theme.web_site});
}

std::optional<int> read_every_key(const std::string& path) {
    PreferenceStore store;
    if (!open_file(store, os, path)) {
        close(store, os);
        return std::nullopt;
    }
    int count = 0;
    begin_group_scan(store);
    while (next_group(store)) {
        begin_key_scan(store);
        for (; next_key(store); ++count) current_key_value(store);
    }
    close(store, os);
    return count;
}

}  // namespace huebox::kit
