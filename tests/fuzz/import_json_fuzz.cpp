// A VS Code colour theme of any bytes, with a second file that it may include and an extension
// manifest beside it: the import ends in a theme or a refusal (import_check.h).
//
// Input: the theme, then after a NUL byte the file "inc.json", then after another the
// "package.json" beside them.
#include <cstdint>
#include <string>

#include "import_check.h"
#include "memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace huebox;
    std::string input(reinterpret_cast<const char*>(data), size);
    std::string parts[3];
    std::size_t part = 0;
    for (char c : input) {
        if (c == '\0' && part < 2) {
            ++part;
        } else {
            parts[part] += c;
        }
    }
    fuzz::MemoryFiles files;
    files.files["C:\\t\\theme.json"] = parts[0];
    files.files["C:\\t\\inc.json"] = parts[1];
    files.files["C:\\t\\package.json"] = parts[2];
    fuzz::check_import(import_theme_file(files.os, "C:\\t\\theme.json", fuzz::catalogue_look()));
    return 0;
}
