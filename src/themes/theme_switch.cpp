// The "End" run: the IDE has been asked to close; once it is gone, its settings file gets the
// pending theme and the IDE is started again.
#include <new>

#include "base/ide_layout.h"
#include "base/run_log.h"
#include "themes/themes.h"

namespace huebox {
namespace {

// What starting the IDE again needs, made before the request is consumed: once it is, no lack
// of memory may keep the IDE from coming back, so the start itself allocates nothing.
struct IdeStart {
    std::string exe;
    std::string folder;               // up to and including the exe's last backslash
    std::string line;                 // the exe quoted, then " /PORTABLE"
    std::size_t installed_line_size;  // the line without " /PORTABLE"
    std::int64_t window;              // the IDE's main window, whose going is waited for
};

IdeStart prepare_ide_start(const Platform& os, const std::string& exe) {
    IdeStart start;
    start.exe = exe;
    const std::size_t slash = exe.rfind('\\');
    start.folder = slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
    start.line = "\"" + exe + "\"";
    start.installed_line_size = start.line.size();
    start.line += std::string(" ") + ide_portable_parameter;
    start.window = parse_number(os.environment_variable(ide_window_variable));
    return start;
}

// An IDE whose settings file lies beside its exe runs portable, which it does only when started
// with ide_portable_parameter: restarted without it, it would come back on other settings.
// False when neither way started it.
bool start_ide(const Platform& os, IdeStart& start, const std::string& settings_path) {
    const bool portable = is_portable_settings_path(settings_path, start.folder);
    if (!portable) start.line.resize(start.installed_line_size);
    if (os.start_process(start.line)) return true;
    return os.shell_open(start.exe, portable ? ide_portable_parameter : "", start.folder);
}

// Runs a step of the switch; out of memory, the step is given up and its settings file left as
// it was, and the run goes on to start the IDE. False when memory ran out.
template <class Step>
bool unless_out_of_memory(PreferenceStore& store, const Platform& os, Step step) {
    try {
        step();
        return true;
    } catch (const std::bad_alloc&) {
        discard_changes(store);
        close(store, os);
        return false;
    }
}

// A closing IDE may still hold its settings file for writing: a read-only open is tried again
// until the deadline, and only the last one is taken as it is (its writes are lost). "" when the
// entries are in the file, else why they are not.
std::string write_into_settings(PreferenceStore& store, const Platform& os,
                                const std::string& settings_path, const ThemeEntries& entries) {
    const bool held = open_file_for_update(store, os, settings_path, UpdateOpen::after_pause);
    if (held) write_entries(store, entries);
    const bool no_memory = memory_failed(store);
    const CloseOutcome closed = close(store, os);
    if (held && closed != CloseOutcome::failed) return "";
    return no_memory ? "out of memory" : file_failure(os, settings_path);
}

}  // namespace

void apply_pending_theme(AppState& app, PreferenceStore& store, const Platform& os) {
    app.ide_exe_path = ide_exe_from_environment(os);
    if (app.ide_exe_path.empty()) return;
    IdeStart ide = prepare_ide_start(os, app.ide_exe_path);

    const PendingSwitch taken = take_pending_switch(app, store, os);
    if (taken.theme.empty()) return;  // the common exit: nothing more is loaded or written
    if (!taken.uncleared.empty()) {
        log_outcome(os, end_log_mode, taken.theme, [&] {
            return "not switched: the request could not be cleared: " + taken.uncleared;
        });
        return;
    }

    // The request is consumed and the IDE closed for this switch, so from here on it is started
    // again whatever becomes of the switch, out of memory too, unless it never goes (the user
    // kept it open): then it is still running. Why the switch failed is kept for the log, in
    // texts that out of memory leaves short ("out of memory" needs no allocation).
    std::optional<ThemeEntries> entries;
    std::string failure;
    if (!unless_out_of_memory(store, os, [&] {
            if (taken.settings_path.empty()) {
                failure = "no settings file is recorded for this IDE";
                return;
            }
            if (!is_plain_theme_name(taken.theme)) {  // it would reach outside Themes
                failure = "the theme's name is not a file in Themes";
                return;
            }
            const std::string theme_path = themes_dir(os) + taken.theme + ".prefs";
            entries = read_theme_look(store, os, theme_path);
            if (!entries) failure = "theme file missing: " + theme_path;
        }))
        failure = "out of memory";
    if (!wait_until(os, [&] { return !os.window_exists(ide.window); })) {
        log_line(os, end_log_mode, taken.theme, "not switched: the IDE did not close in time");
        return;
    }
    if (entries) {
        // Keeping the look is best done, never a reason to leave the IDE without its theme.
        unless_out_of_memory(store, os,
                             [&] { keep_unsaved_look(app, store, os, taken.settings_path); });
        if (!unless_out_of_memory(store, os, [&] {
                failure = write_into_settings(store, os, taken.settings_path, *entries);
            }))
            failure = "out of memory";
    }
    const bool started = start_ide(os, ide, taken.settings_path);
    log_outcome(os, end_log_mode, taken.theme, [&] {
        std::string outcome = failure.empty() ? "switched" : "not switched: " + failure;
        if (!started) outcome += "; the IDE could not be started: " + file_failure(os, ide.exe);
        return outcome;
    });
}

}  // namespace huebox
