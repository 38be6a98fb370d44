// The items of a window's menu bar: listing them and choosing one.
#include "commands.h"

#include "cli.h"
#include "menu_report.h"
#include "target_window.h"

namespace robot {

int choose_menu_item(const Args& args) {
    HWND window = find_window(args[0]);
    if (!window) return fail(kFailed, "no window of class " + args[0]);
    std::vector<e2e::MenuItem> items;
    if (!ask_menu_items(window, items)) return fail(kFailed, "the window reports no menu");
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
    HWND window = find_window(args[0]);
    if (!window) return fail(kFailed, "no window of class " + args[0]);
    std::vector<e2e::MenuItem> items;
    if (!ask_menu_items(window, items)) return fail(kFailed, "the window reports no menu");
    for (const e2e::MenuItem& item : items)
        // Separators have no text.
        if (!item.text.empty()) print_line(item.text);
    return kSucceeded;
}

}  // namespace robot
