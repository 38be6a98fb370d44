#include "vscode_themes.h"

#include "import/import.h"

namespace huebox::kit {

const std::vector<VsCodeSource>& vscode_sources() {
    static const std::string_view defaults =
        "@codingame/monaco-vscode-theme-defaults-default-extension";
    // clang-format off
    static const std::vector<VsCodeSource> sources = {
        {"theme-defaults/resources/dark_plus.json", defaults, "Dark+"},
        {"theme-defaults/resources/light_plus.json", defaults, "Light+"},
        {"theme-defaults/resources/dark_modern.json", defaults, "Dark Modern"},
        {"theme-defaults/resources/light_modern.json", defaults, "Light Modern"},
        {"theme-defaults/resources/hc_black.json", defaults, "Dark High Contrast"},
        {"theme-defaults/resources/hc_light.json", defaults, "Light High Contrast"},
        {"theme-monokai/resources/monokai-color-theme.json",
         "@codingame/monaco-vscode-theme-monokai-default-extension", "Monokai"},
        {"theme-solarized-dark/resources/solarized-dark-color-theme.json",
         "@codingame/monaco-vscode-theme-solarized-dark-default-extension", "Solarized (dark)"},
        {"theme-solarized-light/resources/solarized-light-color-theme.json",
         "@codingame/monaco-vscode-theme-solarized-light-default-extension", "Solarized (light)"},
        {"theme-abyss/resources/abyss-color-theme.json",
         "@codingame/monaco-vscode-theme-abyss-default-extension", "Abyss"},
        {"theme-quietlight/resources/quietlight-color-theme.json",
         "@codingame/monaco-vscode-theme-quietlight-default-extension", "Quiet Light"},
        {"theme-kimbie-dark/resources/kimbie-dark-color-theme.json",
         "@codingame/monaco-vscode-theme-kimbie-dark-default-extension", "Kimbie Dark"},
        {"theme-red/resources/Red-color-theme.json",
         "@codingame/monaco-vscode-theme-red-default-extension", "Red"},
        {"theme-tomorrow-night-blue/resources/tomorrow-night-blue-color-theme.json",
         "@codingame/monaco-vscode-theme-tomorrow-night-blue-default-extension",
         "Tomorrow Night Blue"},
    };
    // clang-format on
    return sources;
}

std::optional<ConvertedTheme> convert_vscode_theme(const std::string& folder,
                                                   const VsCodeSource& source,
                                                   std::string& error) {
    ThemeEntries defaults;
    for (const CatalogueRow& row : theme_key_catalogue())
        defaults.entries.push_back(
            {std::string(row.group), std::string(row.key), std::string(row.default_value)});
    ImportResult result = import_theme_file(system_platform(),
                                            folder + "/" + std::string(source.file), defaults);
    if (!result.theme) {
        error = result.error;
        return std::nullopt;
    }
    // No VS Code theme names an author; one that did would be credited as the source says.
    std::string author = result.theme->author.empty() ? std::string(vscode_author)
                                                      : result.theme->author;
    return ConvertedTheme{result.theme->name,
                          ThemeFile{std::move(author), std::string(vscode_created),
                                    std::string(vscode_home),
                                    std::move(result.theme->entries.entries)}};
}

}  // namespace huebox::kit
