// Start-up, the choice of mode and the end of every run.
#include "app/modes.h"
#include "themes/themes.h"
#include "ui/ui.h"

namespace huebox {

Mode choose_mode(const std::vector<std::string>& parameters) {
    if (parameters.empty()) return Mode::install;
    // Byte for byte: "END", "menu" or "End " name no mode.
    const std::string& first = parameters.front();
    if (first == "End") return Mode::theme_switch;
    if (first == "Menu") return Mode::theme_manager;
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
    dispatch(app, store, os);
    shut_down(store, os);
}

void shut_down(PreferenceStore& store, const Platform& os) {
    close(store, os);
    os.release_ui();
    os.exit_process(0);
}

}  // namespace huebox
