// Asks a window for the items of its menu bar. Under Wine a menu's items live in the process
// that made it, so GetMenu and GetMenuStringA on another process's window find nothing; a
// window that should be driven through its menu answers the message below instead (the IDE
// stand-in does).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace robot {

struct MenuItem {
    UINT id;
    bool enabled;
    std::string text;
};

// The items of every drop-down menu of the bar, in order; false when the window does not
// answer within a few seconds.
bool ask_menu_items(HWND window, std::vector<MenuItem>& items);

}  // namespace robot
