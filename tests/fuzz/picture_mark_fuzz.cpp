// Any bytes standing where a theme's picture goes: the mark is read from them and the write
// decides. The drawing always fails here (drawing the picture would cost most of each run), so
// the bytes must stay exactly as they were whatever the decision, and a picture is taken for
// Huebox's own only where its mark is there to read.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "memory_file.h"
#include "themes/theme_picture.h"

namespace {

using namespace huebox;

const std::string png_path = "C:\\Themes\\t.png";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::MemoryFiles files;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    files.files[png_path] = bytes;
    files.os.path_kind = [](const std::string&) { return PathKind::file; };
    files.os.draw_picture = [](const Drawing&) { return std::optional<Picture>(); };
    const PictureOutcome outcome = write_theme_picture(files.os, png_path, ThemeEntries{});
    FUZZ_CHECK(files.files[png_path] == bytes);
    FUZZ_CHECK(outcome != PictureOutcome::written);
    if (outcome == PictureOutcome::unchanged)
        FUZZ_CHECK(bytes.find("Huebox") != std::string::npos);
    if (bytes.empty()) FUZZ_CHECK(outcome == PictureOutcome::failed);
    return 0;
}
