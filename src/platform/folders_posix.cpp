// Folders for the posix stand-in: kinds, creation and wildcard listings of Windows paths.
#include "platform/backend_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <string_view>

#include "text/ascii.h"

namespace huebox::posix {
namespace {

// '*' matches any run of characters, '?' exactly one; ASCII letter case does not count. After a
// mismatch the last '*' takes one more character, which is enough: an earlier '*' never needs
// to take more once a later one has matched.
bool matches(std::string_view name, std::string_view wildcard) {
    std::size_t n = 0, w = 0;
    std::size_t star = std::string_view::npos, star_name = 0;
    while (n < name.size()) {
        if (w < wildcard.size() && wildcard[w] == '*') {
            star = w++;
            star_name = n;
        } else if (w < wildcard.size() &&
                   (wildcard[w] == '?' || ascii_lower(wildcard[w]) == ascii_lower(name[n]))) {
            ++w;
            ++n;
        } else if (star != std::string_view::npos) {
            w = star + 1;
            n = ++star_name;
        } else {
            return false;
        }
    }
    while (w < wildcard.size() && wildcard[w] == '*') ++w;
    return w == wildcard.size();
}

PathKind path_kind(const std::string& path) {
    struct stat st;
    if (stat(native_path(path).c_str(), &st) != 0) return PathKind::missing;
    return S_ISDIR(st.st_mode) ? PathKind::folder : PathKind::file;
}

bool create_folder(const std::string& path) {
    if (mkdir(native_path(path).c_str(), 0777) == 0) return true;
    record_failure(errno);
    return false;
}

// A link counts as what it points to, as the kind of a path does.
bool is_folder(DIR* listing, const dirent& entry) {
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return entry.d_type == DT_DIR;
    struct stat st;
    return fstatat(dirfd(listing), entry.d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

// The entries come in readdir order, which stands for the system's order: callers must not
// count on any sorting.
std::optional<std::vector<FolderEntry>> list_folder(const std::string& pattern) {
    const std::size_t separator = pattern.find_last_of("\\/");
    // The folder keeps its separator, so that "C:\*.prefs" lists the root.
    const std::string folder =
        separator == std::string::npos ? "" : native_path(pattern.substr(0, separator + 1));
    const std::string_view wildcard =
        std::string_view(pattern).substr(separator == std::string::npos ? 0 : separator + 1);
    // Closed however the listing ends: out of memory, an entry's name throws.
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(
        opendir(folder.empty() ? "." : folder.c_str()), closedir);
    if (!listing) return std::nullopt;
    std::vector<FolderEntry> entries;
    while (const dirent* entry = readdir(listing.get())) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        if (matches(entry->d_name, wildcard))
            entries.push_back({entry->d_name, is_folder(listing.get(), *entry)});
    }
    return entries;
}

}  // namespace

void add_folder_functions(Platform& platform) {
    platform.path_kind = path_kind;
    platform.create_folder = create_folder;
    platform.list_folder = list_folder;
}

}  // namespace huebox::posix
