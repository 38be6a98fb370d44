// The file half of the posix platform table; private to the posix backend.
#pragma once

#include "platform/platform.h"

namespace huebox::posix {

// Fills the file_* entries of `platform`.
void add_file_functions(Platform& platform);

}  // namespace huebox::posix
