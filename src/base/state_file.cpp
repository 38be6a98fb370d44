// The per-user state file: the one link between the installer, the window and the "End" run.
#include "base/base.h"

namespace huebox {

void open_state_file(PreferenceStore& store, const Platform& os) {
    const std::string base = user_data_dir(os);
    std::string folder = base + state_folder_name;
    if (os.path_kind(folder) != PathKind::folder) {
        while (!folder.empty() &&
               (folder.back() == ' ' || folder.back() == '/' || folder.back() == '\\'))
            folder.pop_back();
        os.create_folder(folder);  // a failure shows as a failed open below
    }
    const std::string path = base + state_file_name;
    // A file that opens only for reading counts as opened, so an existing file is never emptied.
    if (!open_file_for_update(store, os, path, UpdateOpen::at_once)) create_file(store, os, path);
}

void record_ide_settings_path(const AppState& app, PreferenceStore& store, const Platform& os) {
    open_state_file(store, os);
    select_group(store, app.ide_exe_path);
    write_string(store, "Path_To_Prefs", app.ide_prefs_path);
    close(store, os);
}

}  // namespace huebox
