// Theme names: which names, and which paths, are theme files in the Themes folder.
#include <algorithm>

#include "text/ascii.h"
#include "themes/themes.h"

namespace huebox {
namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

// As Windows takes a name for a device: the part before the first dot, blanks at its end cut,
// in any letter case. COM and LPT take a digit, or a superscript one (windows-1252 bytes).
bool is_device_name(std::string_view name) {
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    for (std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (names_match(base, device)) return true;
    if (base.size() != 4) return false;
    const char digit = base[3];
    return (names_match(base.substr(0, 3), "COM") || names_match(base.substr(0, 3), "LPT")) &&
           ((digit >= '0' && digit <= '9') || digit == '\xB9' || digit == '\xB2' ||
            digit == '\xB3');
}

// Two folders as Windows compares them: letter case aside, / taken for \.
bool same_folder(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return is_separator(x) ? is_separator(y) : ascii_lower(x) == ascii_lower(y);
    });
}

}  // namespace

bool is_plain_theme_name(std::string_view name) {
    // "." and ".." end with a dot.
    if (name.empty() || name.front() == ' ' || name.back() == ' ' || name.back() == '.')
        return false;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F ||
            std::string_view("\\/:<>\"|?*").find(c) != std::string_view::npos)
            return false;
    }
    return !is_device_name(name);
}

std::string theme_at(const Platform& os, std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    if (slash == std::string_view::npos) return "";
    const std::string_view file = path.substr(slash + 1);
    const std::size_t dot = file.rfind('.');
    if (dot == std::string_view::npos || !names_match(file.substr(dot + 1), "prefs")) return "";
    const std::string_view name = file.substr(0, dot);
    if (!same_folder(path.substr(0, slash + 1), themes_dir(os)) || !is_plain_theme_name(name))
        return "";
    return std::string(name);
}

}  // namespace huebox
