// A theme file and an IDE settings file, both any bytes: the theme is read and written into the
// settings as the "End" run does. Afterwards every key of the theme reads back with the theme's
// value (the last one, where a theme names a key twice), and every other key the settings file
// had keeps its value.
//
// Input: a byte giving the theme file's length, the theme file, then the settings file.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "memory_file.h"
#include "prefs/store_internal.h"
#include "text/ascii.h"
#include "themes/themes.h"

namespace {

using namespace huebox;

const std::string theme_path = "C:\\Themes\\t.prefs";
const std::string settings_path = "C:\\ide\\PureBasic.prefs";

std::string folded(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ascii_lower(c);
    return out;
}

// (group, key) as the store finds them: the first group and key of a name, in any letter case.
using Settings = std::map<std::pair<std::string, std::string>, std::string>;

Settings settings_of(fuzz::MemoryFiles& files) {
    Settings settings;
    PreferenceStore store;
    open_file(store, files.os, settings_path);
    begin_group_scan(store);
    std::map<std::string, bool> groups_seen;
    // The leading run first, as group "", which is also where select_group("") goes.
    for (bool more = true; more; more = next_group(store)) {
        const std::string group = current_group_name(store);
        if (groups_seen.emplace(folded(group), true).second) {
            begin_key_scan(store);
            while (next_key(store))
                settings.emplace(std::pair(folded(group), folded(current_key_name(store))),
                                 current_key_value(store));
        }
    }
    close(store, files.os);
    return settings;
}

// A value as a read of the settings gives it back: blanks at its ends go, the leading ones
// before a UTF-8 file's text is converted, the trailing ones after.
std::string read_back(const std::string& stored, bool settings_utf8) {
    std::string text = stored;
    while (!text.empty() && is_blank(text.front())) text.erase(0, 1);
    if (settings_utf8) text = utf8_to_latin1(text);
    while (!text.empty() && is_blank(text.back())) text.pop_back();
    return text;
}

// A value as a read gives it: without blanks at its ends.
std::string trimmed(std::string text) {
    while (!text.empty() && is_blank(text.back())) text.pop_back();
    while (!text.empty() && is_blank(text.front())) text.erase(0, 1);
    return text;
}

// Whether the lines written for an entry read back as that one group and key: an entry that
// would not is left out, since it would change the settings' lines.
bool reads_as(const std::string& group, const std::string& key, const std::string& value) {
    std::vector<PreferenceNode> nodes;
    const std::string lines = "[" + group + "]\r\n" + key + " = " + value + "\r\n";
    parse_nodes(lines, nodes);
    auto text = [&](TextSpan span) { return std::string_view(lines).substr(span.at, span.size); };
    return nodes.size() == 2 && kind_of(nodes[0]) == NodeKind::group &&
           text(nodes[0].name) == group && kind_of(nodes[1]) == NodeKind::key &&
           text(nodes[1].name) == key && text(nodes[1].value) == value;
}

bool names_survive_conversion(std::string_view file) {
    if (!file.starts_with("\xEF\xBB\xBF")) return true;
    std::vector<PreferenceNode> nodes;
    const std::string_view text = file.substr(3);
    parse_nodes(text, nodes);
    for (const PreferenceNode& n : nodes) {
        const std::string_view name = text.substr(n.name.at, n.name.size);
        if (kind_of(n) != NodeKind::comment && latin1_to_utf8(utf8_to_latin1(name)) != name)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t theme_size = std::min<std::size_t>(data[0], size - 1);
    fuzz::MemoryFiles files;
    files.files[theme_path].assign(reinterpret_cast<const char*>(data + 1), theme_size);
    files.files[settings_path].assign(reinterpret_cast<const char*>(data + 1 + theme_size),
                                      size - 1 - theme_size);
    const Settings before = settings_of(files);

    PreferenceStore store;
    const std::optional<ThemeEntries> theme = read_theme_file(store, files.os, theme_path);
    FUZZ_CHECK(theme);
    FUZZ_CHECK(open_file(store, files.os, settings_path));
    write_entries(store, *theme);
    close(store, files.os);

    Settings expected = before;
    const bool settings_utf8 = files.files[settings_path].starts_with("\xEF\xBB\xBF");
    for (const ThemeEntry& e : theme->entries) {
        // The bytes that go into the file, in its encoding.
        const std::string stored = settings_utf8
                                       ? (theme->utf8 ? e.value : latin1_to_utf8(e.value))
                                       : (theme->utf8 ? utf8_to_latin1(e.value) : e.value);
        if (reads_as(e.group, e.key, trimmed(stored)))
            expected[{folded(e.group), folded(e.key)}] = read_back(stored, settings_utf8);
    }
    // A UTF-8 settings file's names that single-byte text cannot hold read back changed ("?",
    // or without a broken byte), which select_group does not find again: such files are
    // outside this check.
    if (!names_survive_conversion(files.files[settings_path])) return 0;
    const Settings after = settings_of(files);
    FUZZ_CHECK(after == expected);
    return 0;
}
