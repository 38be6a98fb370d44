// Importing a theme against saving the same look, in-process under Wine:
// import_save.exe ROUNDS FOLDER VSCODE.json BASE16.yaml
// Linked with the product's static libraries (wine_import_run.sh builds it). For each source,
// an IDE settings file is first made holding the look its import gives; then each round times,
// in turn: "Save active Theme..." of that look (save_theme: capture, write, picture) and the
// window's import of the source (the IDE's fonts captured, import_theme_file, write_theme_file
// with its picture). Every contender writes the same theme file and picture, both deleted before
// each round outside the timing, so that every round writes and draws them anew; and the
// picture alone (write_theme_picture), which is most of both. Medians in ms, the fastest, and
// each row's ratio to the save of its look.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../wine_clock.h"
#include "import/import.h"
#include "prefs/prefs.h"
#include "themes/theme_picture.h"
#include "themes/themes.h"
#include "ui/ui.h"

namespace {

bool exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace huebox;
    using wine_bench::median, wine_bench::now_ms;
    if (argc != 5) {
        std::fprintf(stderr, "usage: import_save ROUNDS FOLDER VSCODE.json BASE16.yaml\n");
        return 2;
    }
    const Platform& os = system_platform();
    PreferenceStore store;
    const int rounds = std::max(1, std::atoi(argv[1]));
    const std::string folder = std::string(argv[2]) + "\\";
    const std::string target = folder + "Timed.prefs";
    const std::string sources[] = {argv[3], argv[4]};
    const char* kinds[] = {"VS Code theme", "base16 scheme"};

    // The IDE settings of each look: what its import makes from the catalogue's fonts.
    AppState looks[2];
    ThemeEntries entries[2];
    for (int s = 0; s < 2; ++s) {
        ImportResult imported = import_theme_file(os, sources[s], ThemeEntries{});
        if (!imported.theme) {
            std::fprintf(stderr, "%s\n", imported.error.c_str());
            return 1;
        }
        entries[s] = imported.theme->entries;
        looks[s].ide_prefs_path = folder + "IDE" + std::to_string(s) + ".prefs";
        if (!write_theme_file(store, os, looks[s].ide_prefs_path, entries[s], {}).empty()) return 1;
        DeleteFileA(picture_path(looks[s].ide_prefs_path).c_str());
    }

    std::vector<double> saves[2], imports[2], pictures[2];
    for (int r = 0; r <= rounds; ++r) {  // round 0 only warms up
        for (int s = 0; s < 2; ++s) {
            DeleteFileA(target.c_str());
            DeleteFileA(picture_path(target).c_str());
            const double t0 = now_ms();
            save_theme(looks[s], store, os, target, "Bench", "01.01.2025", "");
            const double t1 = now_ms();
            if (!exists(picture_path(target))) return 1;
            if (r > 0) saves[s].push_back(t1 - t0);

            DeleteFileA(target.c_str());
            DeleteFileA(picture_path(target).c_str());
            const double t2 = now_ms();
            // As the window imports: the IDE's fonts from a copy of the state, which the
            // capture may change.
            AppState reading = looks[s];
            ImportResult imported = import_theme_file(
                os, sources[s], capture_theme(reading, store, os).value_or(ThemeEntries{}));
            const bool written =
                imported.theme &&
                write_theme_file(store, os, target, imported.theme->entries,
                                 {imported.theme->author, date_text(os.local_time().date), ""})
                    .empty();
            const double t3 = now_ms();
            if (!written || !exists(picture_path(target))) return 1;
            if (r > 0) imports[s].push_back(t3 - t2);

            DeleteFileA(picture_path(target).c_str());
            const double t4 = now_ms();
            write_theme_picture(os, picture_path(target), entries[s]);
            const double t5 = now_ms();
            if (!exists(picture_path(target))) return 1;
            if (r > 0) pictures[s].push_back(t5 - t4);
        }
    }
    DeleteFileA(target.c_str());
    DeleteFileA(picture_path(target).c_str());

    std::printf("%-44s %9s %9s %9s\n", "", "median", "fastest", "ratio");
    for (int s = 0; s < 2; ++s) {
        const double save_ms = median(saves[s]), import_ms = median(imports[s]);
        std::printf("%s (%s)\n", kinds[s],
                    sources[s].substr(sources[s].find_last_of('\\') + 1).c_str());
        std::printf("  %-42s %6.2f ms %6.2f ms %8.2fx\n", "Save active Theme..., the same look",
                    save_ms, *std::min_element(saves[s].begin(), saves[s].end()), 1.0);
        std::printf("  %-42s %6.2f ms %6.2f ms %8.2fx\n", "import, its picture included", import_ms,
                    *std::min_element(imports[s].begin(), imports[s].end()), import_ms / save_ms);
        std::printf("  %-42s %6.2f ms %6.2f ms %8.2fx\n", "the picture alone", median(pictures[s]),
                    *std::min_element(pictures[s].begin(), pictures[s].end()),
                    median(pictures[s]) / save_ms);
    }
    return 0;
}
