// What the test helpers and the test scripts agree on: how robot.exe asks the stand-in IDE for
// its menu, and the names the scripts find the stand-in and its log by.
//
// Under Wine a menu's items live in the process that made it, so GetMenu and GetMenuStringA on
// another process's window find nothing. The robot therefore sends the window the message
// registered under kMenuReportMessageName, wParam its own receiving window. A window that
// understands it sends that receiver, before it returns 1, one WM_COPYDATA whose dwData is
// kMenuReportTag and whose bytes are the menu report (menu_report_text).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

constexpr char kMenuReportMessageName[] = "HueboxRobotMenuReport";
constexpr ULONG_PTR kMenuReportTag = 0x4D454E55;

// The class of the stand-in's main window (the scripts' hb_ide_class).
constexpr char kStandInWindowClass[] = "HueboxStandInIDE";
// Beside the stand-in's exe: a line "started portable bg=N" or "started installed bg=N" (N the
// editor background as a decimal COLORREF) at each start, "closed" at each close.
constexpr char kStandInLogName[] = "standin_ide.log";

// One item of a drop-down menu of the bar; separators have no text.
struct MenuItem {
    UINT id;
    bool enabled;
    std::string text;
};

// The items in order, one line "id<TAB>enabled<TAB>text<LF>" each; enabled is "1" or "0".
std::string menu_report_text(const std::vector<MenuItem>& items);

// The items of a report; lines without two tabs are skipped, and the text may hold more tabs.
std::vector<MenuItem> parse_menu_report(const std::string& report);

}  // namespace e2e
