// Requesters for the posix stand-in, which has no user interface: every question is answered as
// if the user had cancelled or said no, and messages go to the error stream.
#include "platform/backend_posix.h"

#include <cstdio>

namespace huebox::posix {

void add_requester_functions(Platform& platform) {
    platform.save_file_requester = [](const SaveFileRequest&) { return std::string(); };
    platform.folder_requester = [](const std::string&) { return std::string(); };
    platform.open_files_requester = [](const OpenFilesRequest&) {
        return std::vector<std::string>();
    };
    platform.ask_yes_no = [](const std::string&, const std::string&) { return false; };
    platform.show_message = [](const std::string& title, const std::string& text) {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    };
}

}  // namespace huebox::posix
