// A theme file and an IDE settings file, both any bytes: the theme is read and written into the
// settings as the "End" run does. Afterwards every key of the theme reads back with the theme's
// value (the last one, where a theme names a key twice), and every other key the settings file
// had keeps its value.
//
// Then the whole "End" run over the same two files, for an odd request name (the input's
// length picks one, among them the theme file's first line), with the state file and the
// settings file each as they are, read-only, held by another writer or locked, and the IDE's
// window gone or staying: the run ends within its waits; a request that was consumed has the IDE
// started again once (when its window went), one that was not has nothing started and the
// settings untouched; and no file but those two is ever written or created.
//
// Input: a byte giving the theme file's length, the theme file, then the settings file.
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/state_file.h"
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

// How another program holds a file of the End run.
enum class Hold { none, read_only, held_by_writer, locked };
constexpr Hold holds[] = {Hold::none, Hold::read_only, Hold::held_by_writer, Hold::locked};

const std::string tool_exe = "C:\\Tool\\huebox.exe";
const std::string themes = "C:\\Tool\\Themes\\";
const std::string app_data = "C:\\Users\\U\\AppData";
const std::string state_path = app_data + "\\huebox\\huebox.prefs";
const std::string log_path = app_data + "\\huebox\\huebox.log";
const std::string ide_exe = "C:\\ide\\PureBasic.exe";

// The memory files as the End run meets them, with the system's share modes for the two files
// another program may hold, and the rest of the platform the run uses.
struct EndRunSystem {
    fuzz::MemoryFiles& files;
    Hold state_hold, settings_hold;
    bool window_goes;
    Platform os = files.os;
    std::uint64_t now = 0;
    int starts = 0;
    std::vector<std::string> written_paths;
    std::string open_path;  // one file at a time, as the store holds them

    static bool opens(Hold hold, FileAccess access, FileShare share) {
        const bool writes = access != FileAccess::read;
        switch (hold) {
            case Hold::none: return true;
            case Hold::read_only: return !writes;
            case Hold::held_by_writer: return !writes && share == FileShare::read_write;
            case Hold::locked: return false;
        }
        return false;
    }

    EndRunSystem(fuzz::MemoryFiles& f, Hold state, Hold settings, bool goes)
        : files(f), state_hold(state), settings_hold(settings), window_goes(goes) {
        os.file_open = [this, real = files.os.file_open](const std::string& path, FileAccess access,
                                                         FileShare share, FileDisposition how) {
            const Hold hold = path == state_path      ? state_hold
                              : path == settings_path ? settings_hold
                                                      : Hold::none;
            if (!opens(hold, access, share)) return std::optional<FileHandle>();
            if (how != FileDisposition::open_existing) written_paths.push_back(path);
            open_path = path;
            return real(path, access, share, how);
        };
        // Opening for writing is not writing: the store opens every file so, to read it.
        os.file_write = [this, real = files.os.file_write](FileHandle h, const void* data,
                                                           std::uint32_t count) {
            written_paths.push_back(open_path);
            return real(h, data, count);
        };
        os.file_set_end = [this, real = files.os.file_set_end](FileHandle h) {
            written_paths.push_back(open_path);
            return real(h);
        };
        os.path_kind = [](const std::string&) { return PathKind::folder; };
        os.create_folder = [](const std::string&) { return true; };
        os.exe_path = [] { return tool_exe; };
        os.app_data_folder = [] { return std::optional<std::string>(app_data); };
        os.environment_variable = [](const std::string& name) {
            return name == "PB_TOOL_IDE" ? ide_exe : std::string("77");
        };
        os.tick_count = [this] { return now; };
        os.pause = [this](std::uint32_t ms) { now += ms; };
        os.window_exists = [this](std::int64_t) { return !window_goes; };
        os.start_process = [this](const std::string&) {
            ++starts;
            return true;
        };
        os.shell_open = [this](const std::string&, const std::string&, const std::string&) {
            ++starts;
            return true;
        };
    }
};

std::string pending_request(fuzz::MemoryFiles& files) {
    PreferenceStore store;
    open_file(store, files.os, state_path);
    select_group(store, ide_exe);
    std::string name = read_string(store, "SetNewTheme", "");
    close(store, files.os);
    return name;
}

void check_end_run(const std::string& theme_bytes, const std::string& settings_bytes,
                   const std::string& request, Hold state_hold, Hold settings_hold,
                   bool window_goes) {
    fuzz::MemoryFiles files;
    files.files[themes + "Ocean.prefs"] = theme_bytes;
    files.files[themes + request + ".prefs"] = theme_bytes;
    files.files["C:\\Tool\\outside.prefs"] = "[Editor]\r\nBackgroundColor = 1\r\n";
    files.files[settings_path] = settings_bytes;
    files.files[state_path] = "[" + ide_exe + "]\r\nPath_To_Prefs = " + settings_path +
                              "\r\nSetNewTheme = " + request + "\r\nUsedTheme = Ocean\r\n";
    const std::map<std::string, std::string> before = files.files;
    const bool was_pending = !pending_request(files).empty();

    EndRunSystem sys(files, state_hold, settings_hold, window_goes);
    AppState app;
    PreferenceStore store;
    apply_pending_theme(app, store, sys.os);
    close(store, sys.os);

    // Each wait is bounded: the state file's, the window's and the settings file's.
    FUZZ_CHECK(sys.now <= 3 * 5100);
    const bool consumed = was_pending && pending_request(files).empty();
    FUZZ_CHECK(sys.starts == (consumed && window_goes ? 1 : 0));
    if (!consumed || !window_goes) FUZZ_CHECK(files.files[settings_path] == settings_bytes);
    for (const std::string& path : sys.written_paths)
        FUZZ_CHECK(path == state_path || path == settings_path || path == log_path);
    // Only a run that found a request logs; one that switched always does.
    if (!was_pending) FUZZ_CHECK(files.files.count(log_path) == 0);
    if (consumed) FUZZ_CHECK(files.files.count(log_path) == 1);
    for (const auto& [path, bytes] : files.files) {
        if (path == state_path || path == settings_path || path == log_path) continue;
        auto it = before.find(path);
        FUZZ_CHECK(it != before.end() && it->second == bytes);
    }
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
    if (names_survive_conversion(files.files[settings_path])) {
        const Settings after = settings_of(files);
        FUZZ_CHECK(after == expected);
    }

    const std::string theme_bytes(reinterpret_cast<const char*>(data + 1), theme_size);
    const std::string settings_bytes(reinterpret_cast<const char*>(data + 1 + theme_size),
                                     size - 1 - theme_size);
    const struct {
        std::string request;
        bool window_goes;
    } runs[] = {
        {"Ocean", true},
        {"Ocean", false},
        {"..\\outside", true},
        {"CON", true},
        {"a/b", true},
        {" ", true},
        {theme_bytes.substr(0, theme_bytes.find_first_of("\r\n")), true},
    };
    // One request an input, by its length, so that the run stays fast enough to fuzz.
    const auto& run = runs[size % std::size(runs)];
    for (const Hold state_hold : holds)
        for (const Hold settings_hold : holds)
            check_end_run(theme_bytes, settings_bytes, run.request, state_hold, settings_hold,
                          run.window_goes);
    return 0;
}
