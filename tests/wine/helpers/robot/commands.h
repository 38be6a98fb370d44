// The robot's commands. Each takes the words after its name, already counted by the dispatch
// in main.cpp, prints its result on stdout and returns one of the exit codes below.
#pragma once

#include <string>
#include <vector>

namespace robot {

constexpr int kSucceeded = 0;
constexpr int kFailed = 1;  // also a time limit that ran out
constexpr int kUsage = 2;

using Args = std::vector<std::string>;

// window_commands.cpp
int wait_window(const Args& args);   // CLASS TIMEOUT_MS
int wait_gone(const Args& args);     // CLASS TIMEOUT_MS
int close_window(const Args& args);  // CLASS
int dpi_changed(const Args& args);   // CLASS DPI: as a move to a monitor of that DPI
int drop_files(const Args& args);    // CLASS WINDOWS_PATHS: one drop of paths separated by |

// menu_commands.cpp
int choose_menu_item(const Args& args);  // CLASS ITEM_TEXT
int list_menu_items(const Args& args);   // CLASS

// pixel_commands.cpp
int read_pixel(const Args& args);  // CLASS X Y

// dialog_commands.cpp
int dialog_text(const Args& args);    // TIMEOUT_MS
int dialog_click(const Args& args);   // BUTTON_ID TIMEOUT_MS
int choose_folder(const Args& args);  // WINDOWS_PATH TIMEOUT_MS
int save_as(const Args& args);        // WINDOWS_PATH TIMEOUT_MS: the open requester too
int cancel_dialog(const Args& args);  // TIMEOUT_MS

// control_commands.cpp
int combo_items(const Args& args);        // CLASS CONTROL_ID
int combo_select(const Args& args);       // CLASS CONTROL_ID INDEX
int combo_item_height(const Args& args);  // CLASS CONTROL_ID: follows the list's font
int get_text(const Args& args);           // CLASS CONTROL_ID
int set_text(const Args& args);           // CLASS CONTROL_ID TEXT
int click(const Args& args);              // CLASS CONTROL_ID
int is_enabled(const Args& args);         // CLASS CONTROL_ID
int child_rect(const Args& args);         // CLASS CONTROL_ID
int child_rects(const Args& args);        // CLASS: "ID X Y WIDTH HEIGHT" each, in creation order
int client_size(const Args& args);        // CLASS
int window_rect(const Args& args);        // CLASS
int window_title(const Args& args);       // CLASS
int window_enabled(const Args& args);     // CLASS
int close_box(const Args& args);          // CLASS

// keyboard_commands.cpp
int focus(const Args& args);      // CLASS
int tab(const Args& args);        // CLASS COUNT
int shift_tab(const Args& args);  // CLASS COUNT

// file_commands.cpp: the resources of a program file
int version_info(const Args& args);  // FILE: the fixed version numbers, then NAME=VALUE strings
int icon_images(const Args& args);   // FILE: "WxH BITS-bit png|bmp" per image of its icon
int manifest(const Args& args);      // FILE: the manifest's text

}  // namespace robot
