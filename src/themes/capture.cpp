// Capturing the IDE's current look, and telling whether it is still the built-in one.
#include <new>

#include "themes/themes.h"

namespace huebox {

std::optional<ThemeEntries> capture_theme(AppState& app, PreferenceStore& store,
                                          const Platform& os) {
    if (!open_file(store, os, app.ide_prefs_path)) {
        close(store, os);  // nothing was written, so the deferred path creates nothing
        return std::nullopt;
    }
    const bool utf8_file = is_utf8(store);
    ThemeEntries snapshot;
    std::vector<std::string> stored_values;
    bool all_default = true, whole = true;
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
            if (utf8_file) {
                std::string stored = read_string_as_stored(store, row.key, "");
                if (stored != latin1_to_utf8(value))
                    snapshot.utf8 = true;  // single-byte loses text
                stored_values.push_back(std::move(stored));
            }
            snapshot.entries.push_back(
                {std::string(row.group), std::string(row.key), std::move(value)});
        }
    } catch (const std::bad_alloc&) {
        whole = false;
    }
    // Out of memory, a value may have read as "" or be missing: no look at all, not a wrong one.
    whole = whole && !memory_failed(store);
    close(store, os);
    if (!whole) return std::nullopt;
    if (snapshot.utf8) {
        for (std::size_t i = 0; i < stored_values.size(); ++i)
            snapshot.entries[i].value = std::move(stored_values[i]);
    }
    if (all_default) app.used_theme = "Default";
    return snapshot;
}

}  // namespace huebox
