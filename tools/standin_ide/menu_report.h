// Reports the window's menu bar to robot.exe. Wine keeps a menu's items in the process that
// made it, so another process cannot read them with GetMenu and GetMenuStringA; the robot
// asks the window instead.
#pragma once

#include <windows.h>

namespace standin {

// The robot registers the same name. wParam of the message is the robot's receiving window.
constexpr char kMenuReportMessageName[] = "HueboxRobotMenuReport";
// dwData of the report, so the robot can tell it from any other WM_COPYDATA.
constexpr ULONG_PTR kMenuReportTag = 0x4D454E55;

// Sends receiver, as WM_COPYDATA, one line "id<TAB>enabled<TAB>text" for each item of each
// drop-down menu of window's menu bar, and returns 1 to show that the message was understood.
LRESULT report_menu(HWND window, HWND receiver);

}  // namespace standin
