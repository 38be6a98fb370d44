// make_themes FOLDER: writes every shipped design as FOLDER/NAME.prefs through the product's
// own save, so the files have exactly the layout of a theme the user saved.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "palettes.h"
#include "theme_store.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_themes FOLDER\n");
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
    return 0;
}
