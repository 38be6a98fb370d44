// Capturing the IDE's current look, and telling whether it is still the built-in one.
#include <new>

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
    try {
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
    } catch (const std::bad_alloc&) {
        store.out_of_memory = true;
    }
    // Out of memory, a value may have read as "" or be missing: no look at all, not a wrong one.
    const bool whole = !store.out_of_memory;
    close(store, os);
    if (!whole) return std::nullopt;
    if (all_default) app.used_theme = "Default";
    return snapshot;
}

}  // namespace huebox
