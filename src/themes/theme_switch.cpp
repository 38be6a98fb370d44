// The "End" run: the IDE has been asked to close; once it is gone, its settings file gets the
// pending theme and the IDE is started again.
#include "themes/themes.h"

namespace huebox {
namespace {

// An IDE whose settings file lies beside its exe runs portable, which it does only when started
// with "/PORTABLE": restarted without it, it would come back on other settings.
void start_ide(const Platform& os, const std::string& exe, const std::string& settings_path) {
    std::size_t slash = exe.rfind('\\');
    std::string folder = slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
    std::string line = !exe.empty() && exe.front() == '"' ? exe : "\"" + exe + "\"";
    const bool portable = names_match(settings_path, folder + "PureBasic.prefs");
    if (portable) line += " /PORTABLE";
    if (os.start_process(line)) return;
    os.shell_open(exe, portable ? "/PORTABLE" : "", folder);
}

// A closing IDE may still hold its settings file for writing: a read-only open is tried again
// until the deadline, and only the last one is taken as it is (its writes are lost).
void write_into_settings(PreferenceStore& store, const Platform& os,
                         const std::string& settings_path, const ThemeEntries& entries) {
    if (open_file_for_update(store, os, settings_path, UpdateOpen::after_pause))
        write_entries(store, entries);
    close(store, os);
}

}  // namespace

void apply_pending_theme(AppState& app, PreferenceStore& store, const Platform& os) {
    app.ide_exe_path = os.environment_variable("PB_TOOL_IDE");
    if (app.ide_exe_path.empty()) return;

    // Nothing pending is the common case, at every exit of the IDE: a look without waiting for
    // write access settles it. The state file is opened for writing only to consume a request.
    if (open_file(store, os, user_data_dir(os) + state_file_name)) {
        select_group(store, app.ide_exe_path);
        const bool pending = !read_string(store, "SetNewTheme", "").empty();
        close(store, os);
        if (!pending) return;
    }

    open_state_file(store, os);
    select_group(store, app.ide_exe_path);
    const std::string theme = read_string(store, "SetNewTheme", "");
    std::string settings_path;
    if (!theme.empty()) {
        // Consumed now, whatever becomes of the switch, so a failed switch is never retried.
        write_string(store, "SetNewTheme", "");
        settings_path = read_string(store, "Path_To_Prefs", "");
    }
    close(store, os);
    if (theme.empty()) return;

    // The IDE closed for this switch, so from here on it is started again whatever becomes of
    // the switch, unless it never goes (the user kept it open): then it is still running.
    std::optional<ThemeEntries> entries;
    if (!settings_path.empty())
        entries = read_theme_file(store, os, themes_dir(os) + theme + ".prefs");

    const std::int64_t ide_window = parse_number(os.environment_variable("PB_TOOL_MainWindow"));
    if (!wait_until(os, [&] { return !os.window_exists(ide_window); })) return;
    if (entries) write_into_settings(store, os, settings_path, *entries);
    start_ide(os, app.ide_exe_path, settings_path);
}

}  // namespace huebox
