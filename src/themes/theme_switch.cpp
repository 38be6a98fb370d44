// The "End" run: the IDE has been asked to close; once it is gone, its settings file gets the
// pending theme and the IDE is started again.
#include "base/ide_layout.h"
#include "themes/themes.h"

namespace huebox {
namespace {

// An IDE whose settings file lies beside its exe runs portable, which it does only when started
// with ide_portable_parameter: restarted without it, it would come back on other settings.
void start_ide(const Platform& os, const std::string& exe, const std::string& settings_path) {
    std::size_t slash = exe.rfind('\\');
    std::string folder = slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
    std::string line = !exe.empty() && exe.front() == '"' ? exe : "\"" + exe + "\"";
    const bool portable = is_portable_settings_path(settings_path, folder);
    if (portable) line += std::string(" ") + ide_portable_parameter;
    if (os.start_process(line)) return;
    os.shell_open(exe, portable ? ide_portable_parameter : "", folder);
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
    app.ide_exe_path = os.environment_variable(ide_path_variable);
    if (app.ide_exe_path.empty()) return;

    const auto [theme, settings_path] = take_pending_switch(app, store, os);
    if (theme.empty()) return;

    // The IDE closed for this switch, so from here on it is started again whatever becomes of
    // the switch, unless it never goes (the user kept it open): then it is still running.
    std::optional<ThemeEntries> entries;
    if (!settings_path.empty() && is_plain_theme_name(theme))  // else no theme file of Themes
        entries = read_theme_file(store, os, themes_dir(os) + theme + ".prefs");

    const std::int64_t ide_window = parse_number(os.environment_variable(ide_window_variable));
    if (!wait_until(os, [&] { return !os.window_exists(ide_window); })) return;
    if (entries) write_into_settings(store, os, settings_path, *entries);
    start_ide(os, app.ide_exe_path, settings_path);
}

}  // namespace huebox
