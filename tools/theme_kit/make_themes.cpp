// make_themes FOLDER [VSCODE_PACKAGES]: writes every shipped design as FOLDER/NAME.prefs through
// the product's own save, so the files have exactly the layout of a theme the user saved. Given
// the folder of VS Code's fetched theme packages (tests/import/fetch_vscode_themes.sh), it also
// converts each of VS Code's themes that Huebox ships with the product's import and writes it
// through the product's theme writer, as FOLDER/<the import's name>.prefs.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "palettes.h"
#include "theme_store.h"
#include "vscode_themes.h"

namespace {

bool convert_vscode_themes(const std::string& packages, const std::filesystem::path& folder) {
    for (const huebox::kit::VsCodeSource& source : huebox::kit::vscode_sources()) {
        std::string error;
        std::optional<huebox::kit::ConvertedTheme> converted =
            huebox::kit::convert_vscode_theme(packages, source, error);
        if (!converted) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        if (converted->name != source.name)
            std::fprintf(stderr, "note: the import now names %.*s \"%s\"\n",
                         static_cast<int>(source.file.size()), source.file.data(),
                         converted->name.c_str());
        const std::filesystem::path target = folder / (converted->name + ".prefs");
        const std::string failure =
            huebox::kit::write_through_product(converted->theme, target.string());
        if (!failure.empty()) {
            std::fprintf(stderr, "%s %s\n", target.c_str(), failure.c_str());
            return false;
        }
        std::printf("%s\n", target.c_str());
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_themes FOLDER [VSCODE_PACKAGES]\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path folder = argv[1];
    const fs::path scratch =
        fs::temp_directory_path() / ("huebox-make-themes-" + std::to_string(getpid()) + ".prefs");
    for (const huebox::kit::ThemeDesign& d : huebox::kit::shipped_designs()) {
        const huebox::kit::ThemeFile theme{std::string(d.author), std::string(d.created),
                                           std::string(d.web_site),
                                           huebox::kit::theme_entries(d.palette)};
        const fs::path target = folder / (std::string(d.name) + ".prefs");
        if (!huebox::kit::save_through_product(theme, target.string(), scratch.string())) {
            std::fprintf(stderr, "cannot write %s\n", target.c_str());
            return 1;
        }
        std::printf("%s\n", target.c_str());
    }
    fs::remove(scratch);
    if (argc == 3 && !convert_vscode_themes(argv[2], folder)) return 1;
    return 0;
}
