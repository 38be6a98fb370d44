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

// window_win32.cpp: destroys the window, if open, with its controls and picture.
void close_main_window();

// picture_win32.cpp: the image box, a child window class showing one picture inside a
// 2-pixel sunken border. The class is registered on first use.
const char* image_box_class();
// Sent to an image box with lParam a const Picture*, which the box copies and sizes itself
// to, keeping its top-left corner; lParam 0 releases the picture and keeps the size.
constexpr unsigned image_box_show_picture = 0x8000 + 1;  // WM_APP + 1

}  // namespace huebox::win32
