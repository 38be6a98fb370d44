// What every import must end in, whatever its input: a theme of the 46 catalogue entries in
// order, each colour a 24-bit value in decimal and the rest as the look gave them, or a refusal
// that names a file (an include may name one anywhere) and the fault.
#pragma once

#include <string>

#include "fuzz_check.h"
#include "import/import.h"

namespace huebox::fuzz {

inline ThemeEntries catalogue_look() {
    ThemeEntries look;
    for (const CatalogueRow& row : theme_key_catalogue())
        look.entries.push_back(
            {std::string(row.group), std::string(row.key), std::string(row.default_value)});
    return look;
}

inline void check_import(const ImportResult& result) {
    if (!result.theme) {
        FUZZ_CHECK(result.error.find(": ") != std::string::npos);
        return;
    }
    FUZZ_CHECK(result.error.empty());
    const auto rows = theme_key_catalogue();
    const auto& entries = result.theme->entries.entries;
    FUZZ_CHECK(entries.size() == rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        FUZZ_CHECK(entries[i].group == rows[i].group && entries[i].key == rows[i].key);
        const std::string& v = entries[i].value;
        if (v != rows[i].default_value) {
            FUZZ_CHECK(!v.empty() && v.size() <= 8 &&
                       v.find_first_not_of("0123456789") == std::string::npos);
            FUZZ_CHECK(std::stoul(v) <= 0xFFFFFFu);
        }
    }
    FUZZ_CHECK(!result.theme->name.empty());
    FUZZ_CHECK(result.theme->name.find_first_of("\\/:*?\"<>|") == std::string::npos);
}

}  // namespace huebox::fuzz
