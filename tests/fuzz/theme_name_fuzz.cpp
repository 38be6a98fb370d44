// Names typed into the save requester, any bytes: "Save active Theme..." runs with a requester
// that gives them in turn, each joined to the Themes folder as the system's requester joins a
// relative name (or as it is, when it is a full path), and an overwrite question answered by the
// input. Afterwards no file outside Themes was written: every file the save made or changed
// resolves, as Windows resolves a path, to a plain file in Themes, and holds a whole theme. The
// requester never comes again without a message or a No in between, and it comes at most once
// for each name given, and once more for the cancel.
//
// Input: a byte whose bits answer the overwrite questions in turn (1 is Yes), then the names,
// each ended by a line feed.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "memory_file.h"
#include "text/ascii.h"
#include "themes/themes.h"

namespace {

using namespace huebox;

const std::string settings_path = "C:\\ide\\PureBasic.prefs";
const std::string themes = "C:\\tool\\Themes\\";

// The components of a path as Windows resolves it: both separators, "." and ".." taken out, and
// each component without the dots and blanks at its end, which Windows drops. In lower case.
std::vector<std::string> resolved(std::string_view path) {
    std::vector<std::string> parts;
    std::string part;
    auto end_part = [&] {
        while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
        if (!part.empty()) parts.push_back(part);  // "." and "" stay in the folder
        part.clear();
    };
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\' || path[i] == '/') {
            if (part == "..") {
                if (parts.size() > 1) parts.pop_back();
                part.clear();
            } else {
                end_part();
            }
        } else {
            part += ascii_lower(path[i]);
        }
    }
    return parts;
}

// A name Windows opens as a device rather than a file.
bool names_device(std::string_view file) {
    std::string base(file.substr(0, file.find('.')));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    for (const char* d : {"con", "prn", "aux", "nul", "conin$", "conout$"})
        if (base == d) return true;
    return base.size() == 4 && (base.starts_with("com") || base.starts_with("lpt")) &&
           ((base[3] >= '0' && base[3] <= '9') || base[3] == '\xB9' || base[3] == '\xB2' ||
            base[3] == '\xB3');
}

bool in_themes_as_plain_file(const std::string& path) {
    const std::vector<std::string> parts = resolved(path);
    if (parts.size() != 4 || parts[0] != "c:" || parts[1] != "tool" || parts[2] != "themes")
        return false;
    const std::string& file = parts[3];
    for (char c : file)
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view("<>:\"|?*").find(c) != std::string_view::npos)
            return false;
    // The theme's name as written, not resolved: the state file gives it back only without
    // blanks at its ends, and Windows would drop dots at its end.
    const std::string written = path.substr(path.find_last_of("\\/") + 1);
    if (written.size() <= 6 ||
        !equal_ignoring_ascii_case(written.substr(written.size() - 6), ".prefs"))
        return false;
    const std::string theme = written.substr(0, written.size() - 6);
    return !names_device(file) && !is_blank(theme.front()) && !is_blank(theme.back()) &&
           theme.back() != '.';
}

bool whole_theme(const std::string& bytes) {
    std::size_t lines = 0;
    for (char c : bytes) lines += c == '\n';
    return bytes.starts_with("[_Theme_Info_]\r\n") && lines == 53;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 4096) return 0;
    const std::uint8_t answers = data[0];
    std::vector<std::string> names;
    std::string name;
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == '\n') {
            names.push_back(name);
            name.clear();
        } else {
            name += static_cast<char>(data[i]);
        }
    }
    if (names.size() > 16) return 0;

    fuzz::MemoryFiles files;
    files.files[settings_path] =
        "[Editor]\r\nBackgroundColor = 1\r\n[Global]\r\nSomeToolPath = x\r\n";
    files.files[themes + "Old.prefs"] = "[_Theme_Info_]\r\nAutor = Old\r\n";
    files.files["C:\\tool\\escaped.prefs"] = "mine";
    const std::map<std::string, std::string> before = files.files;

    Platform& os = files.os;
    os.exe_path = [] { return std::string("C:\\tool\\Huebox.exe"); };
    os.path_kind = [&files](const std::string& path) {
        if (files.files.count(path)) return PathKind::file;
        const std::vector<std::string> parts = resolved(path);
        const bool folder = parts == std::vector<std::string>{"c:", "tool", "themes"} ||
                            parts == std::vector<std::string>{"c:", "tool"} ||
                            parts == std::vector<std::string>{"c:", "ide"} ||
                            parts == std::vector<std::string>{"c:"};
        return folder ? PathKind::folder : PathKind::missing;
    };
    std::size_t shown = 0, questions = 0;
    bool may_ask_again = true;  // the first requester, and after a message or a No
    os.save_file_requester = [&](const SaveFileRequest&) {
        FUZZ_CHECK(may_ask_again);
        may_ask_again = false;
        FUZZ_CHECK(shown <= names.size());
        if (shown == names.size()) return std::string();
        const std::string& typed = names[shown++];
        const bool full = typed.starts_with("\\\\") || (typed.size() >= 2 && typed[1] == ':');
        return full ? typed : themes + typed;
    };
    os.ask_yes_no = [&](const std::string&, const std::string&) {
        const bool yes = questions < 8 && ((answers >> questions) & 1);
        ++questions;
        may_ask_again = !yes;
        return yes;
    };
    os.show_message = [&](const std::string&, const std::string&) { may_ask_again = true; };

    AppState app;
    app.ide_prefs_path = settings_path;
    PreferenceStore store;
    save_theme(app, store, os, "", "a", "b", "c");
    close(store, os);

    for (const auto& [path, bytes] : files.files) {
        const auto old = before.find(path);
        if (old != before.end() && old->second == bytes) continue;
        // A saved theme's picture goes beside it, under the theme's name (whatever the letter
        // case of the theme's extension).
        if (path.ends_with(".png")) {
            const std::string stem = path.substr(0, path.size() - 4);
            std::string theme;
            for (const auto& [other, _] : files.files)
                if (other.size() == stem.size() + 6 && other.starts_with(stem) &&
                    equal_ignoring_ascii_case(other.substr(stem.size()), ".prefs"))
                    theme = other;
            FUZZ_CHECK(in_themes_as_plain_file(theme));
            continue;
        }
        FUZZ_CHECK(in_themes_as_plain_file(path));
        FUZZ_CHECK(whole_theme(bytes));
    }
    return 0;
}
