// The window half of the posix platform table; private to the posix backend.
#pragma once

#include "platform/platform.h"

namespace huebox::posix {

// Fills the window and picture entries of `platform`: there is no GUI here, so no window opens.
void add_window_functions(Platform& platform);

}  // namespace huebox::posix
