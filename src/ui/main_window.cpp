// The main window's layout: every control, numbered or not, in creation order.
#include <cstdio>

#include "ui/ui.h"

namespace huebox {
namespace {

constexpr int unnumbered = -1;
constexpr char set_theme_tooltip[] =
    "IDE will restart, so make sure, all of your open sources have been saved!";

}  // namespace

std::string date_text(const LocalDate& d) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", d.day % 100, d.month % 100, d.year % 10000);
    return text;
}

bool open_main_window(const AppState& app, const Platform& os) {
    if (!os.window_open(1024, 525, "Huebox - theme manager by the Huebox developers")) return false;
    using K = ControlKind;
    const ControlSpec controls[] = {
        {unnumbered, K::frame, 10, 10, 215, 180, "Select Theme", ""},
        {theme_list, K::drop_down_list, 20, 35, 190, 22, "", ""},
        {unnumbered, K::label, 20, 70, 59, 20, "Author:", ""},
        {info_author, K::read_only_field, 80, 68, 130, 22, "", ""},
        {unnumbered, K::label, 20, 100, 59, 20, "Created:", ""},
        {info_created, K::read_only_field, 80, 98, 130, 22, "", ""},
        {info_link, K::link, 20, 128, 190, 22, "", ""},
        {preview_box, K::image_box, 240, 10, preview_area.width, preview_area.height, "", ""},
        {set_theme_button, K::default_button, 57, 160, 120, 24, "Set Theme", set_theme_tooltip},
        {unnumbered, K::frame, 10, 200, 215, 153, "Save new Theme", ""},
        {unnumbered, K::label, 20, 225, 59, 20, "Author:", ""},
        {new_author, K::edit_field, 80, 223, 130, 22, app.default_author, ""},
        {unnumbered, K::label, 20, 255, 59, 20, "Created:", ""},
        {new_created, K::edit_field, 80, 253, 130, 22, date_text(os.local_time().date), ""},
        {unnumbered, K::label, 20, 285, 59, 20, "URL:", ""},
        {new_url, K::edit_field, 80, 283, 130, 22, app.default_url, ""},
        {save_theme_button, K::button, 57, 320, 120, 24, "Save active Theme...", ""},
        // Below the Save panel, spaced as the frames above and laid out as that one's button.
        {unnumbered, K::frame, 10, 363, 215, 59, "Import Theme", ""},
        {import_theme_button, K::button, 57, 388, 120, 24, "Import Theme...", ""},
    };
    for (const ControlSpec& c : controls) os.control_create(c);
    return true;
}

}  // namespace huebox
