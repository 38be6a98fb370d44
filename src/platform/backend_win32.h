// The parts of the win32 platform table, each filled in by the file of the same name; private to
// the win32 backend.
#pragma once

#include "platform/platform.h"

namespace huebox::win32 {

void add_file_functions(Platform& platform);       // files_win32.cpp: file_*
void add_folder_functions(Platform& platform);     // folders_win32.cpp
void add_program_functions(Platform& platform);    // programs_win32.cpp: other programs
void add_requester_functions(Platform& platform);  // requesters_win32.cpp

}  // namespace huebox::win32
