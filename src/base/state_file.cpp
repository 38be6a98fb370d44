// The per-user state file: the one link between the installer, the window and the "End" run.
#include "base/state_file.h"

#include "base/run_log.h"

namespace huebox {
namespace {

// The file is named in two spellings that name one file, since Windows ignores the letter case
// of file names. Both are kept as the runs have always written them, because a run that creates
// the file gives it its letters: the installer and the "End" run (open_state_file) create
// "huebox\huebox.prefs", the window's closing write creates "Huebox\Huebox.prefs" (its folder is
// always "huebox", made by open_state_file alone).
constexpr char state_folder_name[] = "huebox\\";
constexpr char state_file_name[] = "huebox.prefs";
constexpr char window_state_file_name[] = "Huebox\\Huebox.prefs";
// The file holds a few lines for each IDE. The "End" run, at every exit of the IDE, does not
// parse one past this bound (it is nobody's state file, and its reading would cost its size in
// time and memory each time): it reads as holding no request.
constexpr std::uint64_t max_state_file_size = std::uint64_t{4} << 20;

// The IDE's group, named by its ide_exe_path.
constexpr char settings_path_key[] = "Path_To_Prefs";
constexpr char pending_theme_key[] = "SetNewTheme";
constexpr char used_theme_key[] = "UsedTheme";
// The defaults for new themes, shared by every IDE.
constexpr char defaults_group[] = "Misc";
constexpr char author_key[] = "DefaultAutor";
constexpr char url_key[] = "DefaultURL";

std::string state_file_path(const Platform& os) {
    return user_data_dir(os) + state_folder_name + state_file_name;
}

// Writes a changed default into the open store's defaults group.
void write_changed_defaults(PreferenceStore& store, const std::string& author,
                            const std::string& url) {
    select_group(store, defaults_group);
    if (read_string(store, author_key, "") != author) write_string(store, author_key, author);
    if (read_string(store, url_key, "") != url) write_string(store, url_key, url);
}

}  // namespace

std::string state_folder(const Platform& os) {
    const std::string folder = user_data_dir(os) + state_folder_name;
    if (os.path_kind(folder) != PathKind::folder) {
        std::string made = folder;
        while (!made.empty() && (made.back() == ' ' || made.back() == '/' || made.back() == '\\'))
            made.pop_back();
        os.create_folder(made);  // a failure shows as a failed open of a file in it
    }
    return folder;
}

void open_state_file(PreferenceStore& store, const Platform& os) {
    const std::string path = state_folder(os) + state_file_name;
    // A file that opens only for reading counts as opened, so an existing file is never emptied.
    if (!open_file_for_update(store, os, path, UpdateOpen::at_once)) create_file(store, os, path);
}

void record_ide_settings_path(const AppState& app, PreferenceStore& store, const Platform& os) {
    open_state_file(store, os);
    select_group(store, app.ide_exe_path);
    write_string(store, settings_path_key, app.ide_prefs_path);
    close(store, os);
}

std::string window_state_file_path(const Platform& os) {
    return user_data_dir(os) + window_state_file_name;
}

void read_state_values(AppState& app, PreferenceStore& store, const Platform& os) {
    open_file(store, os, window_state_file_path(os));
    // Without an IDE path the IDE's group is unknown: its values stay empty.
    if (!app.ide_exe_path.empty() && select_group(store, app.ide_exe_path)) {
        app.ide_prefs_path = read_string(store, settings_path_key, "");
        app.used_theme = read_string(store, used_theme_key, "");
    }
    select_group(store, defaults_group);
    app.default_author = read_string(store, author_key, "");
    app.default_url = read_string(store, url_key, "");
    close(store, os);
}

bool record_switch(const AppState& app, PreferenceStore& store, const Platform& os,
                   const std::string& theme, const std::string& author, const std::string& url) {
    if (!open_file_for_update(store, os, window_state_file_path(os), UpdateOpen::at_once) ||
        !is_writable(store)) {
        close(store, os);  // nothing was written, so nothing is created
        return false;
    }
    select_group(store, app.ide_exe_path);
    write_string(store, pending_theme_key, theme);
    write_string(store, used_theme_key, theme);
    write_changed_defaults(store, author, url);
    return close(store, os) == CloseOutcome::written;
}

void store_new_defaults(PreferenceStore& store, const Platform& os, const std::string& author,
                        const std::string& url) {
    open_file(store, os, window_state_file_path(os));
    select_group(store, defaults_group);
    const bool unchanged =
        read_string(store, author_key, "") == author && read_string(store, url_key, "") == url;
    close(store, os);
    if (unchanged) return;
    open_file_for_update(store, os, window_state_file_path(os), UpdateOpen::at_once);
    write_changed_defaults(store, author, url);
    close(store, os);
}

PendingSwitch take_pending_switch(const AppState& app, PreferenceStore& store, const Platform& os) {
    // Nothing pending is the common case, at every exit of the IDE: a look without waiting for
    // write access settles it. The file is opened for writing only to consume a request.
    if (open_file(store, os, state_file_path(os), max_state_file_size)) {
        select_group(store, app.ide_exe_path);
        const bool pending = !read_string(store, pending_theme_key, "").empty();
        close(store, os);
        if (!pending) return {};
    }

    open_state_file(store, os);
    select_group(store, app.ide_exe_path);
    PendingSwitch taken;
    taken.theme = read_string(store, pending_theme_key, "");
    if (!taken.theme.empty()) {
        write_string(store, pending_theme_key, "");
        taken.settings_path = read_string(store, settings_path_key, "");
    }
    // A request whose clearing did not reach the file would be taken again at every exit.
    const bool no_memory = memory_failed(store);
    if (close(store, os) == CloseOutcome::written) return taken;
    if (taken.theme.empty()) return {};
    taken.settings_path.clear();
    taken.uncleared = no_memory ? "out of memory" : file_failure(os, state_file_path(os));
    return taken;
}

}  // namespace huebox
