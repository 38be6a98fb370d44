// VS Code's built-in colour themes that Huebox ships, converted by the product's own import from
// the packages tests/import/fetch_vscode_themes.sh fetches, so that the shipped files are the
// import's real output, not a hand-made approximation.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "theme_store.h"

namespace huebox::kit {

struct VsCodeSource {
    std::string_view file;     // the theme, under the fetched folder
    std::string_view package;  // the npm package that holds it
    std::string_view name;     // the shipped file's name: what the import names the theme
};

// The converted themes, in the order THEMES.md lists them.
const std::vector<VsCodeSource>& vscode_sources();

// The author data every converted theme carries. The date is fixed, in the Save panel's form,
// so that the files come out the same on every run.
inline constexpr std::string_view vscode_author = "Microsoft";
inline constexpr std::string_view vscode_created = "25.12.2026";
inline constexpr std::string_view vscode_home = "https://github.com/microsoft/vscode";

struct ConvertedTheme {
    std::string name;  // the import's name for it
    ThemeFile theme;
};

// The theme the import makes of `source` under `folder`, with fonts_from the catalogue's
// defaults (as outside the IDE) and the author data above; nothing, with the import's message
// in `error`, when it refuses the file.
std::optional<ConvertedTheme> convert_vscode_theme(const std::string& folder,
                                                   const VsCodeSource& source,
                                                   std::string& error);

}  // namespace huebox::kit
