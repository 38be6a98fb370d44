// The requester part of the posix platform table; private to the posix backend.
#pragma once

#include "platform/platform.h"

namespace huebox::posix {

// Fills save_file_requester, folder_requester, ask_yes_no and show_message of `platform`.
void add_requester_functions(Platform& platform);

}  // namespace huebox::posix
