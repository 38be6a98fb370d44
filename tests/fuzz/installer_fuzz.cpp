// The installer on any tools file: no overflow or crash, and when it reports an entry added, the
// IDE lists both of the tool's entries under the new "ToolCount", every entry it listed before
// is still listed, and no group that was there lost or changed a key.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "app/modes.h"
#include "fuzz_check.h"
#include "memory_file.h"
#include "text/ascii.h"

namespace {

using namespace huebox;

const std::string exe = "C:\\Tools\\Huebox\\Huebox.exe";
const std::string tools_path = "C:\\ide\\tools.prefs";

// Names as the settings format compares them: ignoring the case of ASCII letters.
struct FoldedLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(),
            [](char x, char y) { return ascii_lower(x) < ascii_lower(y); });
    }
};
using Keys = std::map<std::string, std::string, FoldedLess>;
using Groups = std::multimap<std::string, Keys, FoldedLess>;

// Every group with its keys (first value of each), as the store reads them.
Groups groups_of(fuzz::MemoryFiles& file) {
    Groups groups;
    PreferenceStore store;
    open_file(store, file.os, tools_path);
    begin_group_scan(store);
    while (next_group(store)) {
        Keys keys;
        begin_key_scan(store);
        while (next_key(store)) keys.emplace(current_key_name(store), current_key_value(store));
        groups.emplace(current_group_name(store), std::move(keys));
    }
    close(store, file.os);
    return groups;
}

std::int64_t listed_count(fuzz::MemoryFiles& file) {
    PreferenceStore store;
    open_file(store, file.os, tools_path);
    select_group(store, "ToolsInfo");
    const std::int32_t count = read_integer(store, "ToolCount", 0);
    close(store, file.os);
    return count;
}

// The number n of a group named "Tool_<n>", n in decimal without leading zeros; -1 otherwise.
std::int64_t tool_number(const std::string& name) {
    if (name.size() < 6 || name.size() > 15 || !names_match(name.substr(0, 5), "Tool_")) return -1;
    if (name.find_first_not_of("0123456789", 5) != std::string::npos) return -1;
    if (name[5] == '0' && name.size() > 6) return -1;
    return std::stoll(name.substr(5));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::MemoryFiles file;
    file.files[tools_path].assign(reinterpret_cast<const char*>(data), size);
    file.os.exe_path = [] { return exe; };
    file.os.folder_requester = [](const std::string&) { return std::string("C:\\ide"); };
    file.os.ask_yes_no = [](const std::string&, const std::string&) { return true; };
    file.os.show_message = [](const std::string&, const std::string&) {};

    const std::int64_t count_before = listed_count(file);
    const Groups before = groups_of(file);
    AppState app;
    PreferenceStore store;
    const InstallOutcome outcome = install_tool_entries(app, store, file.os, "Huebox");
    if (outcome != InstallOutcome::added) return 0;

    const std::int64_t count_after = listed_count(file);
    // An entry the IDE listed before is a "Tool_<n>" group below the old count.
    for (const auto& group : before) {
        const std::int64_t n = tool_number(group.first);
        FUZZ_CHECK(n < 0 || n >= count_before || n < count_after);
    }
    const Groups after = groups_of(file);
    // The IDE reads the first group of each listed number: there are the tool's two entries.
    bool menu = false, end = false;
    for (auto it = after.begin(); it != after.end(); it = after.upper_bound(it->first)) {
        const std::int64_t n = tool_number(it->first);
        if (n < 0 || n >= count_after) continue;
        const auto command = it->second.find("Command"), arguments = it->second.find("Arguments");
        if (command == it->second.end() || command->second != exe || arguments == it->second.end())
            continue;
        menu = menu || arguments->second == "Menu";
        end = end || arguments->second == "End";
    }
    FUZZ_CHECK(menu && end);
    // No group loses or changes a key: only comments are ever added under an existing header.
    auto holds = [](const Keys& now, const Keys& then) {
        return std::all_of(then.begin(), then.end(), [&](const auto& key) {
            const auto it = now.find(key.first);
            return it != now.end() && it->second == key.second;
        });
    };
    for (const auto& [name, keys] : before) {
        bool kept = names_match(name, "ToolsInfo");
        for (auto [it, last] = after.equal_range(name); it != last && !kept; ++it)
            kept = holds(it->second, keys);
        FUZZ_CHECK(kept);
    }
    return 0;
}
