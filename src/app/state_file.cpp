// The per-user state file: the one link between the installer, the window and the "End" run.
#include "app/app.h"

namespace huebox {

void open_state_file(PreferenceStore& store, const Platform& os) {
    const std::string base = user_data_dir(os);
    std::string folder = base + "huebox\\";
    if (os.path_kind(folder) != PathKind::folder) {
        while (!folder.empty() &&
               (folder.back() == ' ' || folder.back() == '/' || folder.back() == '\\'))
            folder.pop_back();
        os.create_folder(folder);  // a failure shows as a failed open below
    }
    const std::string path = base + "huebox\\huebox.prefs";
    // A file that opens only for reading counts as opened, so an existing file is never emptied.
    if (!open_file_for_update(store, os, path)) create_file(store, path);
}

bool wait_until(const Platform& os, const std::function<bool()>& test) {
    const std::uint64_t deadline = os.tick_count() + 5000;
    for (;;) {
        os.pause(100);
        if (test()) return true;
        if (os.tick_count() > deadline) return false;
    }
}

bool open_file_for_update(PreferenceStore& store, const Platform& os, std::string_view path) {
    auto writable = [&] { return open_file(store, path) && !store.read_only; };
    if (writable()) return true;
    if (!store.file) return false;  // missing or unopenable: nothing to wait for
    wait_until(os, writable);
    return store.file.has_value();
}

void record_ide_settings_path(const AppState& app, PreferenceStore& store, const Platform& os) {
    open_state_file(store, os);
    select_group(store, app.ide_exe_path);
    write_string(store, "Path_To_Prefs", app.ide_prefs_path);
    close(store);
}

}  // namespace huebox
