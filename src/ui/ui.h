// The theme manager window ("Menu" mode): lists the themes beside the tool, previews the
// selected one (author data and a picture scaled to fit), saves the current look, and records
// a switch with Set Theme, which then asks the IDE to close.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/base.h"
#include "base/state_file.h"
#include "picture/picture.h"
#include "platform/platform.h"
#include "prefs/prefs.h"

namespace huebox {

// The numbered controls of the main window.
enum Control : int {
    theme_list = 0,
    info_author = 1,
    info_created = 2,
    info_link = 3,
    preview_box = 4,
    set_theme_button = 5,
    new_author = 6,
    new_created = 7,
    new_url = 8,
    save_theme_button = 9,
    import_theme_button = 10,
};

// --- The window ---
void run_theme_manager(AppState& app, PreferenceStore& store, const Platform& os);
// Opens the main window with every control, in creation order.
bool open_main_window(const AppState& app, const Platform& os);
// Lists the themes of themes_dir and selects `selected` (the theme in use at the start, a theme
// just imported), whose preview it then shows; with none of that name, Set Theme is disabled.
void fill_theme_list(const AppState& app, PreferenceStore& store, const Platform& os,
                     std::string_view selected);
// Records the selected theme as the switch to make and asks the IDE to close; true when it
// did, which ends the window.
bool set_theme(const AppState& app, PreferenceStore& store, const Platform& os);

// Today as the Save panel's "Created" field shows it: "dd.mm.yyyy".
std::string date_text(const LocalDate& date);

// --- Importing themes of other editors ---
// The files chosen in the open-file requester, filtered to theme files; none on cancel.
std::vector<std::string> choose_theme_files(const Platform& os);
// Imports each file as a theme in themes_dir, in order, with the IDE's current fonts (read from
// ide_prefs_path without changing app) or, outside the IDE, the catalogue's. A file that does
// not import is named in a message box with its fault; one whose theme exists already gets the
// Save's overwrite question (No skips it); a theme that cannot be written gets the Save's failure
// message. Nothing is written for a file that fails. Once any theme is written the list is
// filled again with the last one selected and previewed. Hazard: every message and question
// waits for the user.
void import_themes(const AppState& app, PreferenceStore& store, const Platform& os,
                   const std::vector<std::string>& paths);

// --- The preview ---
void refresh_preview(const AppState& app, PreferenceStore& store, const Platform& os);

// The preview box of the window's layout at layout_dpi, and the area every picture is fitted into
// there.
inline constexpr Size preview_area{770, 502};
// preview_area as the window shows it on a screen of `dpi`.
constexpr Size preview_area_at(int dpi) {
    return {dpi_scaled(preview_area.width, dpi), dpi_scaled(preview_area.height, dpi)};
}

}  // namespace huebox
