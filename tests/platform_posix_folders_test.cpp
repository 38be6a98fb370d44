// The posix backend's folders: kinds, creation and wildcard listings of Windows paths, whose
// letter case does not count.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/test_files.h"

namespace huebox {
namespace {

const Platform& sys() { return system_platform(); }

class Folders : public test::TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        std::filesystem::create_directories(dir / "Themes" / "Folder.prefs");
        std::filesystem::create_directories(dir / "Themes" / "Sub");
        for (const char* name : {"Dark.prefs", "LIGHT.PREFS", "a1.prefs", "notes.txt",
                                 "old.prefs.bak", "Sub/inner.prefs"}) {
            write(std::string("Themes/") + name, "");
        }
    }
    // `tail` follows the temporary folder, in Windows form.
    std::string windows_path(const std::string& tail) const {
        return test::windows_form(dir.string()) + tail;
    }
};

TEST_F(Folders, PathKindIgnoresLetterCase) {
    struct Case {
        const char* tail;
        PathKind kind;
    };
    const Case cases[] = {
        {"\\Themes", PathKind::folder},
        {"\\THEMES\\", PathKind::folder},
        {"\\themes\\dark.PREFS", PathKind::file},
        {"\\Themes\\Dark.prefs\\", PathKind::missing},  // a file is no folder
        {"\\Themes\\Dusk.prefs", PathKind::missing},
        {"\\Missing\\Dark.prefs", PathKind::missing},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sys().path_kind(windows_path(c.tail)), c.kind) << c.tail;
    }
}

TEST_F(Folders, CreateFolderMakesOneLevel) {
    struct Case {
        const char* tail;
        bool created;
        const char* folder_after;  // relative to the temporary folder; nullptr: nothing new
    };
    const Case cases[] = {
        {"\\New", true, "New"},
        {"\\Slashed\\", true, "Slashed"},
        {"\\themes\\NewSub", true, "Themes/NewSub"},
        {"\\Missing\\Sub", false, nullptr},
        {"\\Themes\\notes.txt", false, nullptr},
        {"\\Themes", false, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sys().create_folder(windows_path(c.tail)), c.created) << c.tail;
        if (c.folder_after) {
            EXPECT_TRUE(std::filesystem::is_directory(dir / c.folder_after)) << c.tail;
        }
    }
    EXPECT_FALSE(exists("Missing"));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "Themes" / "notes.txt"));
}

// Sorted, since the system's order is not fixed; a folder's name ends with '/'.
std::optional<std::vector<std::string>> listed(const std::string& pattern) {
    const std::optional<std::vector<FolderEntry>> entries = sys().list_folder(pattern);
    if (!entries) return std::nullopt;
    std::vector<std::string> names;
    for (const FolderEntry& e : *entries) names.push_back(e.name + (e.is_folder ? "/" : ""));
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(Folders, ListFolderMatchesWildcardsIgnoringCase) {
    using Names = std::optional<std::vector<std::string>>;
    struct Case {
        const char* tail;
        Names names;
    };
    const Case cases[] = {
        {"\\Themes\\*.prefs", Names{{"Dark.prefs", "Folder.prefs/", "LIGHT.PREFS", "a1.prefs"}}},
        {"\\THEMES\\*.PREFS", Names{{"Dark.prefs", "Folder.prefs/", "LIGHT.PREFS", "a1.prefs"}}},
        {"\\Themes\\*.prefs*",
         Names{{"Dark.prefs", "Folder.prefs/", "LIGHT.PREFS", "a1.prefs", "old.prefs.bak"}}},
        {"\\Themes\\?1.prefs", Names{{"a1.prefs"}}},
        {"\\Themes\\?.prefs", std::vector<std::string>{}},
        {"\\Themes\\d*S", Names{{"Dark.prefs"}}},
        {"\\Themes\\*", Names{{"Dark.prefs", "Folder.prefs/", "LIGHT.PREFS", "Sub/", "a1.prefs",
                               "notes.txt", "old.prefs.bak"}}},
        {"\\Themes/*.TXT", Names{{"notes.txt"}}},
        {"\\themes\\sub\\*", Names{{"inner.prefs"}}},
        {"\\Themes\\*.none", std::vector<std::string>{}},
        {"\\Missing\\*.prefs", std::nullopt},
        {"\\Themes\\notes.txt\\*", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(listed(windows_path(c.tail)), c.names) << c.tail;
}

}  // namespace
}  // namespace huebox
