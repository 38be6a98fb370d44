// Asks a window for the items of its menu bar, as protocol.h describes: a window that should be
// driven through its menu answers the menu report message (the stand-in IDE does).
#pragma once

#include <windows.h>

#include <vector>

#include "protocol.h"

namespace robot {

// The items of every drop-down menu of the bar, in order; false when the window does not
// answer within a few seconds.
bool ask_menu_items(HWND window, std::vector<e2e::MenuItem>& items);

}  // namespace robot
