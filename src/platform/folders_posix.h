// The folder part of the posix platform table; private to the posix backend.
#pragma once

#include "platform/platform.h"

namespace huebox::posix {

// Fills path_kind, create_folder and list_folder of `platform`.
void add_folder_functions(Platform& platform);

}  // namespace huebox::posix
