// Answers robot.exe's menu report message (protocol.h) with the items of the window's menu bar.
#pragma once

#include <windows.h>

namespace standin {

// Sends receiver the report of every item of each drop-down menu of window's menu bar, and
// returns 1 to show that the message was understood.
LRESULT report_menu(HWND window, HWND receiver);

}  // namespace standin
