// Importing themes of other editors from the window: the open-file requester, and each chosen or
// dropped file made a theme in Themes as Save makes one, then listed, selected and previewed.
#include "import/import.h"
#include "themes/themes.h"
#include "ui/ui.h"

namespace huebox {
namespace {

constexpr char import_title[] = "Import Theme...";

// The fonts an imported theme keeps: the IDE's, as a capture reads them, or with no IDE settings
// to read none, so that the import takes the catalogue's. The capture reads a copy of the state:
// finding the built-in look there would set used_theme, which is not the import's to change.
ThemeEntries current_fonts(const AppState& app, PreferenceStore& store, const Platform& os) {
    AppState reading = app;
    return capture_theme(reading, store, os).value_or(ThemeEntries{});
}

// The theme's name when the file is written, "" when it is not.
std::string import_one(PreferenceStore& store, const Platform& os, const std::string& source,
                       const ThemeEntries& fonts) {
    ImportResult imported = import_theme_file(os, source, fonts);
    if (!imported.theme) {
        os.show_message(import_title, imported.error);
        return "";
    }
    const ImportedTheme& theme = *imported.theme;
    // The import makes the name plain; a name that is not would write outside Themes.
    if (!is_plain_theme_name(theme.name)) {
        os.show_message(import_title, source + ": \"" + theme.name + "\" is no theme name.");
        return "";
    }
    const std::string target = themes_dir(os) + theme.name + ".prefs";
    if (!may_replace_theme(os, target)) return "";
    const std::string failure = write_theme_file(
        store, os, target, theme.entries, {theme.author, date_text(os.local_time().date), ""});
    if (!failure.empty()) {
        tell_unsaved(os, target, failure);
        return "";
    }
    return theme.name;
}

}  // namespace

std::vector<std::string> choose_theme_files(const Platform& os) {
    return os.open_files_requester({import_title,
                                    {{"Theme files (*.json;*.yaml;*.yml)", "*.json;*.yaml;*.yml"},
                                     {"All files (*.*)", "*.*"}}});
}

void import_themes(const AppState& app, PreferenceStore& store, const Platform& os,
                   const std::vector<std::string>& paths) {
    // The IDE's fonts are read once for every file of one import.
    const ThemeEntries fonts = current_fonts(app, store, os);
    std::string last;
    for (const std::string& path : paths)
        if (std::string name = import_one(store, os, path, fonts); !name.empty()) last = name;
    if (last.empty()) return;
    // The list filled again from Themes, the last new theme selected and previewed.
    os.control_clear_items(theme_list);
    fill_theme_list(app, store, os, last);
}

}  // namespace huebox
