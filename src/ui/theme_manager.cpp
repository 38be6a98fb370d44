// The window mode: start-up reads, the first-use capture, the theme list, the event loop, and
// the state-file writes of Set Theme and of the end. After Set Theme the window writes nothing
// more, since the "End" run is then about to write the state file (base/state_file.h).
#include "base/ide_layout.h"
#include "base/run_log.h"
#include "text/ascii.h"
#include "themes/themes.h"
#include "ui/ui.h"

namespace huebox {
namespace {

void first_use_capture(AppState& app, PreferenceStore& store, const Platform& os) {
    std::optional<ThemeEntries> look = capture_theme(app, store, os);
    if (!app.used_theme.empty()) return;  // the built-in look
    // In memory only: the capture runs again next time, and ends on the same theme.
    app.used_theme = look ? keep_first_look(app, store, os, *look) : "MyOwnTheme";
}

bool starts_with_folded(std::string_view text, std::string_view start) {
    return text.size() > start.size() && names_match(text.substr(0, start.size()), start);
}

// The link comes from a theme file, which may come from anyone: only a web address is handed to
// the shell, never a path or command it would run. Hand-made theme files often leave out the
// scheme of a "www." address: it gets "http://".
void open_link(const Platform& os) {
    const std::string link = os.control_text(info_link);
    if (starts_with_folded(link, "http://") || starts_with_folded(link, "https://"))
        os.shell_open(link, "", "");
    else if (starts_with_folded(link, "www."))
        os.shell_open("http://" + link, "", "");
}

}  // namespace

void fill_theme_list(const AppState& app, PreferenceStore& store, const Platform& os,
                     std::string_view selected) {
    std::optional<std::vector<FolderEntry>> entries = os.list_folder(themes_dir(os) + "*.prefs");
    if (!entries) return;
    int used = -1, index = 0;
    for (const FolderEntry& e : *entries) {
        if (e.is_folder) continue;
        std::size_t dot = e.name.rfind('.');
        std::string name = dot == std::string::npos ? e.name : e.name.substr(0, dot);
        os.control_add_item(theme_list, name);
        if (name == selected) used = index;
        ++index;
    }
    os.control_select(theme_list, used);
    if (used < 0)
        os.control_enable(set_theme_button, false);
    else
        refresh_preview(app, store, os);
}

bool set_theme(const AppState& app, PreferenceStore& store, const Platform& os) {
    const int selected = os.control_selection(theme_list);
    if (selected < 0) return false;
    // Started outside the IDE there is no group to write and no IDE to close.
    if (app.ide_exe_path.empty()) return false;
    const std::string theme = os.control_item_text(theme_list, selected);
    // The IDE must not close for a switch that fails: the "End" run takes no other name, and the
    // state file would give a name with outer blanks back without them.
    if (!is_plain_theme_name(theme)) {
        log_line(os, set_theme_log_mode, theme, "refused: the theme's name is not a file in Themes");
        return false;
    }
    // Unrecorded, the switch would be lost with the IDE closed: it stays open, and the user
    // learns why.
    auto refuse = [&] {
        log_outcome(os, set_theme_log_mode, theme,
                    [&] { return "refused: " + file_failure(os, window_state_file_path(os)); });
        os.show_message("Error!", "Unable to set the theme " + theme + "!\n" +
                                      window_state_file_path(os) + " cannot be written.");
        return false;
    };
    // The defaults go with the switch (base/state_file.h).
    const std::string author = os.control_text(new_author), url = os.control_text(new_url);
    if (!record_switch(app, store, os, theme, author, url)) return refuse();
    log_line(os, set_theme_log_mode, theme, "recorded");
    os.close_window(parse_number(os.environment_variable(ide_window_variable)));
    os.window_close();
    return true;
}

void run_theme_manager(AppState& app, PreferenceStore& store, const Platform& os) {
    app.ide_exe_path = ide_exe_from_environment(os);
    read_state_values(app, store, os);
    if (app.used_theme.empty()) first_use_capture(app, store, os);
    if (!open_main_window(app, os)) return;
    fill_theme_list(app, store, os, app.used_theme);
    for (;;) {
        WindowEvent event = os.window_wait_event();
        if (event.kind == WindowEvent::Kind::close_request) break;
        // A new DPI needs the picture fitted again, from its file as every refresh reads it; with
        // nothing selected there is none, and Set Theme stays as it is.
        if (event.kind == WindowEvent::Kind::rescaled) {
            if (os.control_selection(theme_list) >= 0) refresh_preview(app, store, os);
            continue;
        }
        if (event.kind == WindowEvent::Kind::files_dropped) {
            import_themes(app, store, os, event.paths);
            continue;
        }
        switch (event.control) {
            case theme_list: refresh_preview(app, store, os); break;
            case info_link: open_link(os); break;
            case set_theme_button:
                if (set_theme(app, store, os)) return;  // its defaults are stored already
                break;
            case save_theme_button:
                save_theme(app, store, os, "", os.control_text(new_author),
                           os.control_text(new_created), os.control_text(new_url));
                break;
            case import_theme_button: import_themes(app, store, os, choose_theme_files(os)); break;
            default: break;
        }
    }
    store_new_defaults(store, os, os.control_text(new_author), os.control_text(new_url));
}

}  // namespace huebox
