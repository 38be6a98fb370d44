// The two folders every path is built from.
#include "base/base.h"

namespace huebox {

std::string program_dir(const Platform& os) {
    std::string path = os.exe_path();
    std::size_t last = path.find_last_of("\\/");
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string user_data_dir(const Platform& os) {
    std::optional<std::string> folder = os.app_data_folder();
    if (!folder || folder->empty()) return {};
    std::string dir = std::move(*folder);
    // Only the last character counts: a drive root already ends in a backslash.
    if (dir.back() != '\\') dir += '\\';
    std::size_t first = dir.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return dir.substr(first, dir.find_last_not_of(' ') - first + 1);
}

}  // namespace huebox
