// The parts of the win32 platform table, each filled in by the file of the same name; private to
// the win32 backend.
#pragma once

#include "platform/platform.h"

namespace huebox::win32 {

void add_file_functions(Platform& platform);       // files_win32.cpp: file_*
void add_folder_functions(Platform& platform);     // folders_win32.cpp
void add_process_functions(Platform& platform);    // processes_win32.cpp: other programs
void add_requester_functions(Platform& platform);  // requesters_win32.cpp
void add_window_functions(Platform& platform);     // window_win32.cpp: window_*, control_*
void add_picture_functions(Platform& platform);    // picture_win32.cpp: decode, shrink

// system_win32.cpp: the UI start-up that init_ui allowed (common controls, COM for this thread,
// the alpha-blending library), done once, before the first window or requester. Until then
// the GUI libraries, all delay-loaded, stay unloaded.
void start_ui();

// A function of a system library the process has loaded already, looked up by name, or nothing:
// so that the exe still starts on systems whose library lacks it. Cast it to its real type.
using AnyFunction = void (*)();
AnyFunction loaded_function(const char* library, const char* name);

// window_win32.cpp: destroys the window, if open, with its controls and picture.
void close_main_window();
// The DPI the window is laid out for: its monitor's, or the system's where the system gives
// none per window; layout_dpi while no window is open.
int main_window_dpi();

// picture_win32.cpp: the image box, a child window class showing one picture inside a
// 2-pixel sunken border. The class is registered on first use.
const char* image_box_class();
// Sent to an image box with lParam a const Picture*, which the box copies and sizes itself
// to, keeping its top-left corner; lParam 0 releases the picture and keeps the size.
constexpr unsigned image_box_show_picture = 0x8000 + 1;  // WM_APP + 1
// Sent to an image box once the window's DPI has changed from wParam to main_window_dpi(): the
// box sizes itself to its picture and its border at the new DPI or, showing none, scales its
// size, keeping its top-left corner.
constexpr unsigned image_box_rescale = 0x8000 + 2;

}  // namespace huebox::win32
