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
};

// --- The window ---
void run_theme_manager(AppState& app, PreferenceStore& store, const Platform& os);
// Opens the main window with every control, in creation order.
bool open_main_window(const AppState& app, const Platform& os);
void fill_theme_list(const AppState& app, PreferenceStore& store, const Platform& os);
// Records the selected theme as the switch to make and asks the IDE to close; true when it
// did, which ends the window.
bool set_theme(const AppState& app, PreferenceStore& store, const Platform& os);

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
