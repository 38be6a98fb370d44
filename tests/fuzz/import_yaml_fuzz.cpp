// A base16 or base24 scheme of any bytes: the import ends in a theme or a refusal
// (import_check.h). A leading comment line keeps every input on the YAML path.
#include <cstdint>
#include <string>

#include "import_check.h"
#include "memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace huebox;
    fuzz::MemoryFiles files;
    files.files["C:\\t\\scheme.yaml"] =
        "# scheme\n" + std::string(reinterpret_cast<const char*>(data), size);
    fuzz::check_import(import_theme_file(files.os, "C:\\t\\scheme.yaml", fuzz::catalogue_look()));
    return 0;
}
