// The preview of the selected theme: its author data, its picture fitted to the box, and
// whether Set Theme makes sense (not for the theme already in use, nor for one it cannot record).
#include <new>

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
    os.control_enable(set_theme_button, name != app.used_theme && can_switch_to(name));
    select_group(store, "_Theme_Info_");
    os.control_set_text(info_author, read_string(store, "Autor", ""));
    os.control_set_text(info_created, read_string(store, "Created", ""));
    os.control_set_text(info_link, read_string(store, "AutorWebSite", ""));
    close(store, os);

    os.control_show_picture(preview_box, nullptr);  // the old picture goes before the next loads
    std::optional<Picture> picture = load_picture(os, themes_dir(os) + name + ".png");
    if (!picture) return;
    std::optional<Size> fit = fit_size(picture->width, picture->height);
    if (!fit) return;
    if (fit->width != picture->width || fit->height != picture->height) {
        try {
            *picture = picture->has_alpha ? shrink_mitchell(*picture, fit->width, fit->height)
                                          : os.shrink_picture(*picture, fit->width, fit->height);
        } catch (const std::bad_alloc&) {
            return;  // no room for the fitted picture: the box stays empty
        }
    }
    os.control_show_picture(preview_box, &*picture);
}

}  // namespace huebox
