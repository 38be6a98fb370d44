// The installer on any tools file, writable or not: no overflow or crash; "Success" exactly when
// an entry was added and the file written, the error when it could not be, and the file as it was
// unless written. When an entry was added, the IDE lists both of the tool's entries under the new
// "ToolCount", every entry it listed before is still listed, no group that was there lost or
// changed a key, and no entry the IDE lists holds the new exit entry's identifier.
//
// Input: a byte choosing the tools file's state (its low four bits, modulo 5: "0" writable, "1"
// read-only, "2" held by another writer, "3" on a full disk, "4" a write that fails once), then
// the tools file.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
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

enum class ToolsFile { writable, read_only, held, disk_full, write_fails_once };

// Makes the tools file behave as `state` says for the installer's store (the checks' own stores
// come after it and only read).
void make(fuzz::MemoryFiles& file, ToolsFile state) {
    const Platform plain = file.os;
    const std::uint64_t old_size = file.files[tools_path].size();
    auto seek_offset = std::make_shared<std::uint64_t>(0);
    auto writes_failed = std::make_shared<int>(0);
    switch (state) {
        case ToolsFile::writable: break;
        case ToolsFile::read_only:
        case ToolsFile::held:
            // A writer lets others open the file only for reading, and only while sharing writes.
            file.os.file_open = [plain, state](const std::string& p, FileAccess a, FileShare s,
                                               FileDisposition d) {
                if (p == tools_path && (a == FileAccess::read_write ||
                                        (state == ToolsFile::held && s != FileShare::read_write)))
                    return std::optional<FileHandle>();
                return plain.file_open(p, a, s, d);
            };
            break;
        case ToolsFile::disk_full:
            file.os.file_seek = [plain, seek_offset](FileHandle h, std::uint64_t offset) {
                *seek_offset = offset;
                return plain.file_seek(h, offset);
            };
            file.os.file_set_end = [plain, seek_offset, old_size](FileHandle h) {
                return *seek_offset <= old_size && plain.file_set_end(h);
            };
            break;
        case ToolsFile::write_fails_once:
            file.os.file_write = [plain, writes_failed](FileHandle h, const void* d,
                                                        std::uint32_t n) {
                if ((*writes_failed)++ == 0) return std::optional<std::uint32_t>();
                return plain.file_write(h, d, n);
            };
            break;
    }
}

// The "UniqueToolID" of each entry the IDE lists, by the entry's group name.
std::map<std::string, std::int32_t, FoldedLess> listed_ids(fuzz::MemoryFiles& file,
                                                           const Groups& groups,
                                                           std::int64_t count) {
    std::map<std::string, std::int32_t, FoldedLess> ids;
    PreferenceStore store;
    open_file(store, file.os, tools_path);
    for (auto it = groups.begin(); it != groups.end(); it = groups.upper_bound(it->first)) {
        const std::int64_t n = tool_number(it->first);
        if (n < 0 || n >= count || it->second.find("UniqueToolID") == it->second.end()) continue;
        select_group(store, it->first);
        ids[it->first] = read_integer(store, "UniqueToolID", -1);
    }
    close(store, file.os);
    return ids;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto state = static_cast<ToolsFile>(size > 0 ? (data[0] & 0x0F) % 5 : 0);
    fuzz::MemoryFiles file;
    if (size > 0) file.files[tools_path].assign(reinterpret_cast<const char*>(data + 1), size - 1);
    file.os.exe_path = [] { return exe; };
    file.os.folder_requester = [](const std::string&) { return std::string("C:\\ide"); };
    file.os.ask_yes_no = [](const std::string&, const std::string&) { return true; };
    int successes = 0, errors = 0;
    file.os.show_message = [&](const std::string& title, const std::string&) {
        successes += title == "Success";
        errors += title == "Error!";
    };

    const std::string bytes_before = file.files[tools_path];
    const std::int64_t count_before = listed_count(file);
    const Groups before = groups_of(file);
    AppState app;
    PreferenceStore store;
    const Platform plain = file.os;
    make(file, state);
    const InstallOutcome outcome = install_tool_entries(app, store, file.os, "Huebox");
    file.os = plain;

    FUZZ_CHECK(successes == (outcome == InstallOutcome::added ? 1 : 0));
    FUZZ_CHECK(errors == (outcome == InstallOutcome::failed ? 1 : 0));
    FUZZ_CHECK(outcome != InstallOutcome::added || state == ToolsFile::writable);
    if (outcome != InstallOutcome::added) {
        FUZZ_CHECK(file.files[tools_path] == bytes_before);
        return 0;
    }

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
    // The new exit entry's identifier is one no other listed entry holds, and the counter the IDE
    // counts on from is not below it.
    const auto ids = listed_ids(file, after, count_after);
    for (const auto& [name, id] : ids) {
        if (before.count(name)) continue;
        for (const auto& [other, other_id] : ids) FUZZ_CHECK(other == name || other_id != id);
        PreferenceStore store_after;
        open_file(store_after, file.os, tools_path);
        select_group(store_after, "ToolsInfo");
        FUZZ_CHECK(read_integer(store_after, "UniqueToolIDCounter", -1) >= id);
        close(store_after, file.os);
    }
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
