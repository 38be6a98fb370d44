// Letter-case-blind path lookup, one component at a time, as Windows file names behave.
#include "platform/backend_posix.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "text/ascii.h"

namespace huebox::posix {
namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

// `dir` is empty (the current directory) or ends with '/'. The lowest match in byte order keeps
// the choice independent of the order in which the directory lists its entries.
std::string find_entry(const std::string& dir, const std::string& name) {
    struct stat st;
    if (lstat((dir + name).c_str(), &st) == 0) return name;
    const Listing listing(opendir(dir.empty() ? "." : dir.c_str()));
    if (!listing) return name;
    std::optional<std::string> best;
    while (const dirent* entry = readdir(listing.get())) {
        std::string_view candidate = entry->d_name;
        if (equal_ignoring_ascii_case(candidate, name) && (!best || candidate < *best)) {
            best = std::string(candidate);
        }
    }
    return best.value_or(name);
}

}  // namespace

std::string native_path(const std::string& windows_path) {
    std::string_view rest = windows_path;
    if (rest.size() >= 2 && rest[1] == ':' && ascii_lower(rest[0]) >= 'a' &&
        ascii_lower(rest[0]) <= 'z') {
        rest.remove_prefix(2);
    }
    std::string out;
    while (!rest.empty()) {
        if (is_separator(rest.front())) {
            out += '/';
            rest.remove_prefix(1);
            continue;
        }
        std::size_t end = std::find_if(rest.begin(), rest.end(), is_separator) - rest.begin();
        out += find_entry(out, std::string(rest.substr(0, end)));
        rest.remove_prefix(end);
    }
    return out;
}

}  // namespace huebox::posix
