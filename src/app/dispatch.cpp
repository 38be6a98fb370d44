// Start-up, the choice of mode and the end of every run.
#include <new>

#include "app/modes.h"
#include "base/state_file.h"
#include "themes/themes.h"
#include "ui/ui.h"

namespace huebox {

Mode choose_mode(const std::vector<std::string>& parameters) {
    if (parameters.empty()) return Mode::install;
    // Byte for byte: "END", "menu" or "End " name no mode.
    const std::string& first = parameters.front();
    if (first == end_mode_word) return Mode::theme_switch;
    if (first == menu_mode_word) return Mode::theme_manager;
    return Mode::none;
}

void dispatch(AppState& app, PreferenceStore& store, const Platform& os) {
    switch (choose_mode(program_parameters(os.command_line()))) {
        case Mode::install:
            // After a failed install, as after any mode, the run ends below.
            if (install_tool_entries(app, store, os, "Huebox") == InstallOutcome::added)
                record_ide_settings_path(app, store, os);
            break;
        case Mode::theme_switch: apply_pending_theme(app, store, os); break;
        case Mode::theme_manager: run_theme_manager(app, store, os); break;
        case Mode::none: break;
    }
}

void run_program(AppState& app, PreferenceStore& store, const Platform& os) {
    app = AppState{};
    os.init_ui();
    try {
        dispatch(app, store, os);
    } catch (const std::bad_alloc&) {
        // Out of memory in a caller of the store (a text or list of its own): the file the store
        // holds may have a part of an edit in memory, so its changes are dropped, and the run
        // ends as every run does.
        discard_changes(store);
    }
    shut_down(store, os);
}

void shut_down(PreferenceStore& store, const Platform& os) {
    close(store, os);
    os.release_ui();
    os.exit_process(0);
}

}  // namespace huebox
