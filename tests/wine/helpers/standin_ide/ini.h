// The stand-in's own reader of INI-style settings text: "[Group]" headers and "key = value"
// lines; group and key names are matched ignoring ASCII letter case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace standin {

struct IniEntry {
    std::string group;
    std::string key;
    std::string value;
};

using IniFile = std::vector<IniEntry>;

// Lines end with CR LF, LF or CR; blanks and tabs around names and values are dropped; lines
// starting with ";" and lines without "=" are skipped.
IniFile parse_ini(std::string_view text);

// The first value of key in group, or fallback when the file has none.
std::string ini_text(const IniFile& file, std::string_view group, std::string_view key,
                     std::string_view fallback);

// The value read as a decimal number with an optional sign, or fallback when it has no digits.
long long ini_number(const IniFile& file, std::string_view group, std::string_view key,
                     long long fallback);

}  // namespace standin
