// The items of a window's menu bar: listing them and choosing one.
#include "commands.h"

#include "cli.h"
#include "menu_report.h"
#include "target_window.h"

namespace robot {
namespace {

// The window of that class and the items of its menu bar; on failure the exit code of the
// command, with the reason reported.
int find_menu(const std::string& class_name, HWND& window, std::vector<e2e::MenuItem>& items) {
    window = target_window(class_name);
    if (!window) return kFailed;
    if (!ask_menu_items(window, items)) return fail(kFailed, "the window reports no menu");
    return kSucceeded;
}

}  // namespace

int choose_menu_item(const Args& args) {
    HWND window = nullptr;
    std::vector<e2e::MenuItem> items;
    if (const int code = find_menu(args[0], window, items)) return code;
    for (const e2e::MenuItem& item : items) {
        if (item.text != args[1]) continue;
        // A user cannot choose a greyed item either.
        if (!item.enabled) return fail(kFailed, "menu item \"" + args[1] + "\" is disabled");
        print_line(std::to_string(item.id));
        // Posted, as a menu choice is: the window may open a dialog in response.
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(item.id, 0), 0);
        return kSucceeded;
    }
    return fail(kFailed, "no menu item \"" + args[1] + "\"");
}

int list_menu_items(const Args& args) {
    HWND window = nullptr;
    std::vector<e2e::MenuItem> items;
    if (const int code = find_menu(args[0], window, items)) return code;
    for (const e2e::MenuItem& item : items)
        // Separators have no text.
        if (!item.text.empty()) print_line(item.text);
    return kSucceeded;
}

}  // namespace robot
