// VS Code's themes in Themes/ are what the product's import makes today of the sources that
// tests/import/fetch_vscode_themes.sh fetched (the folder comes in HUEBOX_VSCODE_THEMES), byte
// for byte and under the import's name: a change in the importer shows here until
// scripts/render-previews.sh has converted them again.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/test_files.h"
#include "vscode_themes.h"

namespace huebox::kit {
namespace {

class VsCodeConversion : public test::TempFolder {};

TEST_F(VsCodeConversion, EachIsWhatTheImportGivesToday) {
    const char* folder = std::getenv("HUEBOX_VSCODE_THEMES");
    ASSERT_NE(folder, nullptr) << "HUEBOX_VSCODE_THEMES names no folder";
    for (const VsCodeSource& source : vscode_sources()) {
        SCOPED_TRACE(source.file);
        std::string error;
        std::optional<ConvertedTheme> converted =
            convert_vscode_theme(folder, source, error);
        ASSERT_TRUE(converted) << error;
        EXPECT_EQ(converted->name, source.name) << "the import names it otherwise now";
        ASSERT_EQ(write_through_product(converted->theme, path("converted.prefs")), "");
        std::ifstream in(std::string(HUEBOX_THEMES_DIR) + "/" + std::string(source.name) + ".prefs",
                         std::ios::binary);
        const std::string shipped{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(shipped, read("converted.prefs"))
            << "Themes/" << source.name << ".prefs is stale: run scripts/render-previews.sh";
    }
}

}  // namespace
}  // namespace huebox::kit
