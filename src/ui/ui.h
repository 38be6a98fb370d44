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

#include "app/base.h"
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
// Whether a switch to this theme can be recorded: the state file gives a value back without its
// leading and trailing blanks and tabs, so the "End" run would look for another theme.
bool can_switch_to(std::string_view theme);
// Stores the Save panel's author and web address in "Misc" where they changed.
void store_new_defaults(PreferenceStore& store, const Platform& os, const std::string& author,
                        const std::string& url);

// --- The preview ---
void refresh_preview(const AppState& app, PreferenceStore& store, const Platform& os);

struct Size {
    int width, height;
};
// The preview box of the window's layout at layout_dpi, and the area every picture is fitted into
// there.
inline constexpr Size preview_area{770, 502};
// preview_area as the window shows it on a screen of `dpi`.
constexpr Size preview_area_at(int dpi) {
    return {dpi_scaled(preview_area.width, dpi), dpi_scaled(preview_area.height, dpi)};
}
// The size a picture is shown at in the area: shrunk to fit, never enlarged, aspect kept;
// nothing when a side rounds to 0.
std::optional<Size> fit_size(int width, int height, Size area = preview_area);

// The preview picture in a file, recognised by its content: PNG, or the system's BMP and ICO,
// whose headers are checked here (picture_formats.h) and whose pixels the platform draws; at
// the size it is shown: fitted into `area` by fit_size and shrunk, by shrink_mitchell where it
// has alpha and by the platform's shrink where not. Nothing when the file is missing or
// undecodable, or when a side of the fit rounds to 0.
std::optional<Picture> load_preview_picture(const Platform& os, const std::string& path,
                                            Size area = preview_area);
// PNG bytes to RGB, or RGBA where the picture has alpha or transparent palette entries.
// Pictures over the limits of platform.h are refused before decoding.
// With an `area`: nothing where fit_size into it gives nothing, and a picture with alpha comes
// out as shrink_mitchell makes it at the fitted size, shrunk row by row as it is decoded unless
// it is interlaced; other pictures come out whole.
std::optional<Picture> decode_png(const std::vector<std::uint8_t>& bytes,
                                  std::optional<Size> area = std::nullopt);
// The same from bytes handed over a chunk at a time, so that a whole file need not be held:
// `read` fills up to `count` bytes of `out` and gives how many, 0 at the end or on a failure.
using ByteReader = std::function<std::size_t(std::uint8_t* out, std::size_t count)>;
std::optional<Picture> decode_png(const ByteReader& read, std::optional<Size> area = std::nullopt);

// Mitchell-Netravali (B = C = 1/3) two-pass shrink of an RGBA picture, each of the four
// channels on its own.
Picture shrink_mitchell(const Picture& picture, int width, int height);

}  // namespace huebox
