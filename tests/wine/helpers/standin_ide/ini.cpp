#include "ini.h"

namespace standin {
namespace {

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

void parse_line(std::string_view line, std::string& group, IniFile& file) {
    line = trim(line);
    if (line.empty() || line.front() == ';') return;
    if (line.front() == '[') {
        const auto close = line.find(']');
        group = trim(line.substr(1, close == std::string_view::npos ? close : close - 1));
        return;
    }
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return;
    file.push_back({group, std::string(trim(line.substr(0, equals))),
                    std::string(trim(line.substr(equals + 1)))});
}

}  // namespace

IniFile parse_ini(std::string_view text) {
    IniFile file;
    std::string group;
    std::size_t start = 0;
    while (start <= text.size()) {
        // A CR LF pair leaves an empty line between CR and LF, which parse_line skips.
        auto end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        parse_line(text.substr(start, end - start), group, file);
        start = end + 1;
    }
    return file;
}

std::string ini_text(const IniFile& file, std::string_view group, std::string_view key,
                     std::string_view fallback) {
    for (const IniEntry& entry : file)
        if (same_name(entry.group, group) && same_name(entry.key, key)) return entry.value;
    return std::string(fallback);
}

long long ini_number(const IniFile& file, std::string_view group, std::string_view key,
                     long long fallback) {
    const std::string text = ini_text(file, group, key, "");
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (i == text.size() || text[i] < '0' || text[i] > '9') return fallback;
    // Unsigned, so an absurdly long number wraps instead of overflowing.
    unsigned long long number = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        number = number * 10 + static_cast<unsigned>(text[i] - '0');
    return static_cast<long long>(negative ? 0 - number : number);
}

}  // namespace standin
