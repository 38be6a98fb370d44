// theme_contrast FILE...: for each theme file, the lowest contrast of its token colours on the
// background and on the current line, and which token has it: the figures THEMES.md lists.
#include <cstdio>
#include <filesystem>
#include <map>

#include "contrast.h"
#include "theme_store.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: theme_contrast FILE...\n");
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        std::optional<huebox::kit::ThemeFile> theme = huebox::kit::load_theme(argv[i]);
        if (!theme) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            status = 1;
            continue;
        }
        std::map<std::string, std::string> values;
        for (const huebox::ThemeEntry& e : theme->entries) values[e.key] = e.value;
        const auto back = huebox::kit::lowest_token_contrast(values, "BackgroundColor");
        const auto line = huebox::kit::lowest_token_contrast(values, "CurrentLineColor");
        std::printf("%s: background %.2f (%s), current line %.2f (%s)\n",
                    std::filesystem::path(argv[i]).stem().c_str(), back.ratio, back.key.c_str(),
                    line.ratio, line.key.c_str());
    }
    return status;
}
