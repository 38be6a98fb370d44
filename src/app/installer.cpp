// The installer: the IDE starts the tool from two entries of its tools file, a menu entry
// ("Menu") and an exit entry ("End"); this adds whichever is missing.
#include <algorithm>
#include <climits>
#include <new>
#include <set>

#include "app/modes.h"
#include "base/ide_layout.h"
#include "base/run_log.h"

namespace huebox {
namespace {

struct ToolEntry {
    std::int64_t number;
    std::string_view arguments;
    std::string menu_item_name;
    std::string shortcut;
    std::int32_t trigger;
    std::int32_t hidden;
    std::int32_t unique_id;  // -1: the key set without unique identifier
};

// The first shortcut offered to the menu entry, Shift+F1 in the IDE's shortcut numbers: the
// Shift flag 0x10000 over the Windows virtual-key code of F1, 0x70. Counting up from it goes on
// to F2, F3 and so on with Shift.
constexpr std::int64_t first_shortcut = 0x10070;  // 65648

std::string tool_group(std::int64_t n) { return "Tool_" + std::to_string(n); }

// The numbers of the file's "Tool_<n>" groups.
std::set<std::int64_t> existing_tool_numbers(PreferenceStore& store, std::size_t& group_count) {
    std::set<std::int64_t> numbers;
    group_count = 0;
    begin_group_scan(store);
    while (next_group(store)) {
        ++group_count;
        std::string name = current_group_name(store);
        if (name.size() < 6 || !names_match(std::string_view(name).substr(0, 5), "Tool_")) continue;
        std::string_view digits = std::string_view(name).substr(5);
        if (digits.size() > 18 || (digits.size() > 1 && digits[0] == '0')) continue;
        if (digits.find_first_not_of("0123456789") != std::string_view::npos) continue;
        numbers.insert(parse_number(digits));
    }
    return numbers;
}

void write_tool_entry(PreferenceStore& store, const Platform& os, const ToolEntry& e) {
    if (e.unique_id >= 0) {
        // Where the cursor is: after the entry just written, or under the last group scanned.
        add_comment(store, "");
        add_comment(store, "");
    }
    select_group(store, tool_group(e.number));
    write_string(store, "Command", os.exe_path());
    write_string(store, "Arguments", e.arguments);
    write_string(store, "WorkingDir", program_dir(os));
    write_string(store, "MenuItemName", e.menu_item_name);
    write_integer(store, "Trigger", e.trigger);
    write_integer(store, "Flags", 0);
    write_integer(store, "ReloadSource", 0);
    write_integer(store, "HideEditor", 0);
    if (e.unique_id == -1) {
        write_integer(store, "Shortcut", static_cast<std::int32_t>(parse_number(e.shortcut)));
        write_integer(store, "HideFromMenu", e.hidden);
        write_integer(store, "SourceSpecific", 0);
        write_integer(store, "Deactivate", 0);
        write_string(store, "ConfigLine", "");
    } else {
        write_string(store, "Shortcut", e.shortcut);
        write_integer(store, "IsPlugin", 0);
        write_integer(store, "Menu", 0);
        write_integer(store, "Language", 0);
        write_integer(store, "Hide", e.hidden);
        write_integer(store, "UniqueToolID", e.unique_id);
        write_integer(store, "EnableUserButton", 0);
        write_string(store, "EnableUserButtonPath", "");
    }
}

enum class Edit {
    none_missing,  // both entries are there: nothing written
    made,          // the missing entries and "ToolsInfo" are written into the store
    refused,       // the file's numbers cannot take the new entries: nothing written
};

// Adds the missing entries to the open tools file, in memory.
Edit add_missing_entries(PreferenceStore& store, const Platform& os, const std::string& name) {
    select_group(store, "ToolsInfo");
    std::int64_t count = read_integer(store, "ToolCount", 0);
    const std::int32_t counter = read_integer(store, "UniqueToolIDCounter", -1);

    // "ToolCount" is trusted as far as the file can hold it: every entry is a group, so a count
    // beyond the number of groups (or below 0) is replaced by what the groups say. Only groups
    // that exist are scanned, and new entries never reuse the number of an existing group.
    std::size_t group_count = 0;
    const std::set<std::int64_t> numbers = existing_tool_numbers(store, group_count);
    if (count < 0 || count > static_cast<std::int64_t>(group_count))
        count = numbers.empty() ? 0 : *numbers.rbegin() + 1;

    bool menu_present = false, exit_present = false;
    std::vector<std::string> shortcuts;
    const std::string own_path = os.exe_path();
    // The counter is not trusted either: an identifier some entry already holds is never given
    // out again. Entries past the count are looked at too, since the new count may list them.
    std::int64_t highest_id = counter;
    for (const std::int64_t n : numbers) {
        select_group(store, tool_group(n));
        highest_id = std::max<std::int64_t>(highest_id, read_integer(store, "UniqueToolID", -1));
        if (n >= count) continue;
        shortcuts.push_back(read_string(store, "Shortcut", ""));
        if (read_string(store, "Command", "") != own_path) continue;
        std::string arguments = read_string(store, "Arguments", "");
        if (arguments == menu_mode_word)
            menu_present = true;
        else if (arguments == end_mode_word)
            exit_present = true;
    }
    if (menu_present && exit_present) return Edit::none_missing;
    // The exit entry's comments go under the header of the last entry the count lists.
    if (count > 0) select_group(store, tool_group(count - 1));
    std::int64_t next_id = counter >= 0 ? highest_id + 1 : counter;

    auto next_free = [&](std::int64_t n) {
        while (numbers.count(n)) ++n;
        return n;
    };
    const std::int64_t menu_number = menu_present ? -1 : next_free(count);
    const std::int64_t exit_number =
        exit_present ? -1 : next_free(menu_present ? count : menu_number + 1);
    const std::int64_t new_count = std::max({count, menu_number + 1, exit_number + 1});
    // The IDE lists the entries below "ToolCount" and keeps it and the identifiers in 32 bits:
    // past that, an entry would be written that the IDE never lists, or others would drop out.
    if (new_count > INT32_MAX || (!exit_present && next_id > INT32_MAX)) return Edit::refused;
    if (!menu_present) {
        write_tool_entry(store, os,
                         {menu_number, menu_mode_word, name,
                          std::to_string(find_free_shortcut(shortcuts)), 0, 0, -1});
    }
    if (!exit_present) {
        write_tool_entry(store, os,
                         {exit_number, end_mode_word, name + " End", "", 2, 1,
                          static_cast<std::int32_t>(next_id)});
        ++next_id;
    }
    select_group(store, "ToolsInfo");
    write_integer(store, "ToolCount", static_cast<std::int32_t>(new_count));
    // An identifier given out is recorded; with none given out the counter stays as it was.
    if (counter >= 0)
        write_integer(store, "UniqueToolIDCounter",
                      static_cast<std::int32_t>(exit_present ? counter : next_id - 1));
    return Edit::made;
}

}  // namespace

// Each text is read once: going through the entries again from the first one after every
// taken value would cost a pass per taken shortcut, and the same smallest free value comes out.
std::int64_t find_free_shortcut(const std::vector<std::string>& shortcuts) {
    std::vector<std::int64_t> taken;
    taken.reserve(shortcuts.size());
    for (const std::string& s : shortcuts) taken.push_back(parse_number(s));
    std::sort(taken.begin(), taken.end());
    std::int64_t candidate = first_shortcut;
    for (std::int64_t t : taken) {
        if (t > candidate) break;
        if (t == candidate) ++candidate;
    }
    return candidate;
}

InstallOutcome install_tool_entries(AppState& app, PreferenceStore& store, const Platform& os,
                                    std::string_view tool_name) {
    const std::string name(tool_name);
    const std::string error_text = "Unable to install " + name + "!";
    const std::string success_text =
        name + " Tool successfully installed!\nPlease restart your IDE (If open).";
    std::string folder = os.folder_requester(
        "Select Path to PureBasic:\n(Press Cancel if you don't "
        "want to install " +
        name + ")");
    if (folder.empty()) return InstallOutcome::nothing_added;
    if (folder.back() != '\\') folder += '\\';
    app.ide_exe_path = ide_exe_in(folder);

    const bool portable = os.ask_yes_no("Portable?",
                                        "Do you start this Purebasic-Instance with the "
                                        "Programparameter \"/PORTABLE\"?");
    app.ide_prefs_path = ide_settings_path(os, folder, portable);
    const std::string tools_path = ide_tools_path(os, folder, portable);
    // The line is made first, right after the failure whose cause it tells.
    auto log = [&](auto make_outcome) { log_outcome(os, install_log_mode, "", make_outcome); };
    auto fail = [&](auto make_cause) {
        log([&] { return "failed: " + make_cause(); });
        os.show_message("Error!", error_text);
        return InstallOutcome::failed;
    };

    if (!open_file(store, os, tools_path) && !create_file(store, os, tools_path))
        return fail([&] { return file_failure(os, tools_path); });
    Edit edit = Edit::refused;
    bool no_memory = false;
    try {
        edit = add_missing_entries(store, os, name);
    } catch (const std::bad_alloc&) {
        discard_changes(store);  // a part of an entry may be in memory
        no_memory = true;
    }
    // The entries are installed only once they are in the file: a tools file held read-only (by
    // the open IDE, or by its attribute), a failed write or memory running out at close drops
    // every change, and the user is told so.
    no_memory = no_memory || memory_failed(store);
    const CloseOutcome closed = close(store, os);
    if (edit == Edit::none_missing) {
        log([&] { return "nothing added: both entries are in " + tools_path; });
        return InstallOutcome::nothing_added;
    }
    if (edit == Edit::made && closed == CloseOutcome::written) {
        log([&] { return "added to " + tools_path; });
        os.show_message("Success", success_text);
        return InstallOutcome::added;
    }
    if (no_memory) return fail([] { return std::string("out of memory"); });
    if (edit == Edit::refused)
        return fail([&] { return tools_path + ": its tool numbers are at the 32-bit limit"; });
    return fail([&] { return file_failure(os, tools_path); });
}

}  // namespace huebox
