// Capturing the IDE's current look, and telling whether it is still the built-in one.
#include "themes/themes.h"

namespace huebox {

std::optional<std::vector<ThemeEntry>> capture_theme(AppState& app, PreferenceStore& store,
                                                     const Platform& os) {
    if (!open_file(store, os, app.ide_prefs_path)) {
        close(store, os);  // nothing was written, so the deferred path creates nothing
        return std::nullopt;
    }
    std::vector<ThemeEntry> snapshot;
    bool all_default = true;
    std::string_view selected;
    for (const CatalogueRow& row : theme_key_catalogue()) {
        if (row.group != selected) {
            select_group(store, row.group);
            selected = row.group;
        }
        // A missing key reads as empty, not as its default: only what the file says counts.
        std::string value = read_string(store, row.key, "");
        if (value != row.default_value) all_default = false;
        snapshot.push_back({std::string(row.group), std::string(row.key), std::move(value)});
    }
    close(store, os);
    if (all_default) app.used_theme = "Default";
    return snapshot;
}

}  // namespace huebox
