// Finding the window a command acts on, and waiting for a condition.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace robot {

// The first visible top-level window of that class (compared ignoring letter case, as Windows
// does), or null.
HWND find_window(const std::string& class_name);

// Tests done() every 20 ms until it holds (true) or timeout_ms have passed (false); the first
// test comes at once.
bool wait_for(long timeout_ms, const std::function<bool()>& done);

// A window handle in decimal, as the tests and the IDE's environment variable write it.
std::string handle_text(HWND window);

}  // namespace robot
