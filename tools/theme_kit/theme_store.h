// The one place where the theme tools reach the product's preference store and theme files,
// so that they read and write theme files exactly as the product does.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "themes/themes.h"

namespace huebox::kit {

struct ThemeFile {
    std::string author, created, web_site;  // the "_Theme_Info_" group
    std::vector<ThemeEntry> entries;        // every other group's keys, in file order
};

// The theme file at a native path, read as the window and the theme switch read it; nothing
// when it cannot be opened.
std::optional<ThemeFile> load_theme(const std::string& path);

// Writes `theme` to `path` through the product's save: its entries are put into an IDE
// settings file at `scratch_ide_prefs`, which the save then captures. False when the scratch
// file or the theme file cannot be written.
bool save_through_product(const ThemeFile& theme, const std::string& path,
                          const std::string& scratch_ide_prefs);

// Writes `theme` to `path` with the product's theme writer (write_theme_file), which also
// draws its picture beside it unless a picture not drawn by Huebox is there. "" once written,
// else the cause.
std::string write_through_product(const ThemeFile& theme, const std::string& path);

// Opens the file, reads the value of every key of every group, and closes it. The count of
// keys read, or nothing when it cannot be opened.
std::optional<int> read_every_key(const std::string& path);

}  // namespace huebox::kit
