// No GUI on posix: the window never opens, so the theme manager ends as if closed at once.
#include "platform/backend_posix.h"

namespace huebox::posix {

void add_window_functions(Platform& p) {
    p.window_open = [](int, int, const std::string&) { return false; };
    p.control_create = [](const ControlSpec&) {};
    p.control_text = [](int) { return std::string(); };
    p.control_set_text = [](int, const std::string&) {};
    p.control_add_item = [](int, const std::string&) {};
    p.control_clear_items = [](int) {};
    p.control_selection = [](int) { return -1; };
    p.control_select = [](int, int) {};
    p.control_item_text = [](int, int) { return std::string(); };
    p.control_enable = [](int, bool) {};
    p.control_show_picture = [](int, const Picture*) {};
    p.window_wait_event = [] { return WindowEvent{WindowEvent::Kind::close_request}; };
    p.window_dpi = [] { return layout_dpi; };
    p.window_close = [] {};
}

}  // namespace huebox::posix
