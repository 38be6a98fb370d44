// The preview of the selected theme: its author data, its picture fitted to the box, and
// whether Set Theme makes sense (not for the theme already in use, nor for one it cannot record).
#include "themes/themes.h"
#include "ui/ui.h"

namespace huebox {

void refresh_preview(const AppState& app, PreferenceStore& store, const Platform& os) {
    const int selected = os.control_selection(theme_list);
    if (selected < 0) {
        os.control_enable(set_theme_button, false);
        return;
    }
    const std::string name = os.control_item_text(theme_list, selected);
    if (!open_file(store, os, themes_dir(os) + name + ".prefs")) {
        close(store, os);
        os.control_enable(set_theme_button, false);  // what is on screen stays
        return;
    }
    os.control_enable(set_theme_button, name != app.used_theme && is_plain_theme_name(name));
    const ThemeInfo info = read_theme_info(store);
    os.control_set_text(info_author, info.author);
    os.control_set_text(info_created, info.created);
    os.control_set_text(info_link, info.web_site);
    close(store, os);

    os.control_show_picture(preview_box, nullptr);  // the old picture goes before the next loads
    std::optional<Picture> picture =
        load_preview_picture(os, themes_dir(os) + name + ".png", preview_area_at(os.window_dpi()));
    if (picture) os.control_show_picture(preview_box, &*picture);
}

}  // namespace huebox
