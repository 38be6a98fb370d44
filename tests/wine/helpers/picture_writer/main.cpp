// picture_writer.exe THEME.prefs OUT.png: writes the picture of the theme file's look to OUT.png
// through the product's own code and the win32 platform (GDI and the system's fonts), and prints
// the outcome: written, kept_user_picture, unchanged or failed. Exit code 2 when the theme file
// cannot be read.
#include <cstdio>

#include "themes/theme_picture.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: picture_writer THEME.prefs OUT.png\n");
        return 2;
    }
    const huebox::Platform& os = huebox::system_platform();
    huebox::PreferenceStore store;
    const std::optional<huebox::ThemeEntries> look = huebox::read_theme_file(store, os, argv[1]);
    if (!look) {
        std::fprintf(stderr, "picture_writer: cannot read %s\n", argv[1]);
        return 2;
    }
    const char* outcome = "failed";
    switch (huebox::write_theme_picture(os, argv[2], *look)) {
        case huebox::PictureOutcome::written: outcome = "written"; break;
        case huebox::PictureOutcome::kept_user_picture: outcome = "kept_user_picture"; break;
        case huebox::PictureOutcome::unchanged: outcome = "unchanged"; break;
        case huebox::PictureOutcome::failed: break;
    }
    std::printf("%s\n", outcome);
    return 0;
}
