// robot.exe COMMAND PARAMETER...: see kCommands for the commands and their parameters.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

#include "commands.h"

namespace robot {
namespace {

struct Command {
    const char* name;
    const char* parameters;  // for the usage text; their count is the count of words
    int (*run)(const Args& args);
};

constexpr Command kCommands[] = {
    {"wait-window", "CLASS TIMEOUT_MS", wait_window},
    {"wait-gone", "CLASS TIMEOUT_MS", wait_gone},
    {"close", "CLASS", close_window},
    {"dpi-changed", "CLASS DPI", dpi_changed},
    {"drop-files", "CLASS WINDOWS_PATHS", drop_files},
    {"menu", "CLASS ITEM_TEXT", choose_menu_item},
    {"menu-items", "CLASS", list_menu_items},
    {"pixel", "CLASS X Y", read_pixel},
    {"dialog-text", "TIMEOUT_MS", dialog_text},
    {"dialog-click", "BUTTON_ID TIMEOUT_MS", dialog_click},
    {"choose-folder", "WINDOWS_PATH TIMEOUT_MS", choose_folder},
    {"save-as", "WINDOWS_PATH TIMEOUT_MS", save_as},
    {"cancel-dialog", "TIMEOUT_MS", cancel_dialog},
    {"combo-items", "CLASS CONTROL_ID", combo_items},
    {"combo-select", "CLASS CONTROL_ID INDEX", combo_select},
    {"combo-item-height", "CLASS CONTROL_ID", combo_item_height},
    {"get-text", "CLASS CONTROL_ID", get_text},
    {"set-text", "CLASS CONTROL_ID TEXT", set_text},
    {"click", "CLASS CONTROL_ID", click},
    {"is-enabled", "CLASS CONTROL_ID", is_enabled},
    {"child-rect", "CLASS CONTROL_ID", child_rect},
    {"child-rects", "CLASS", child_rects},
    {"client-size", "CLASS", client_size},
    {"window-rect", "CLASS", window_rect},
    {"window-title", "CLASS", window_title},
    {"window-enabled", "CLASS", window_enabled},
    {"close-box", "CLASS", close_box},
    {"focus", "CLASS", focus},
    {"tab", "CLASS COUNT", tab},
    {"shift-tab", "CLASS COUNT", shift_tab},
    {"version-info", "FILE", version_info},
    {"icon-images", "FILE", icon_images},
    {"manifest", "FILE", manifest},
};

std::size_t word_count(const std::string& text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] != ' ' && (i == 0 || text[i - 1] == ' ')) ++count;
    return count;
}

int usage() {
    std::fputs("usage:\n", stderr);
    for (const Command& command : kCommands)
        std::fprintf(stderr, "  robot.exe %s %s\n", command.name, command.parameters);
    return kUsage;
}

int run(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string name = argv[1];
    const Args args(argv + 2, argv + argc);
    for (const Command& command : kCommands) {
        if (name != command.name) continue;
        if (args.size() != word_count(command.parameters)) return usage();
        return command.run(args);
    }
    return usage();
}

}  // namespace
}  // namespace robot

int main(int argc, char** argv) {
    // Plain LF line ends: the tests read the output with Linux tools.
    _setmode(_fileno(stdout), _O_BINARY);
    return robot::run(argc, argv);
}
