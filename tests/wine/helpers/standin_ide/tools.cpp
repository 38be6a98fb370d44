#include <windows.h>

#include "tools.h"

namespace standin {
namespace {

// A guard against a broken "ToolCount", far above any real tools file.
constexpr long long kMaxToolCount = 1000;

}  // namespace

std::vector<ToolEntry> read_tool_entries(const IniFile& tools) {
    std::vector<ToolEntry> entries;
    const long long count = ini_number(tools, "ToolsInfo", "ToolCount", 0);
    for (long long n = 0; n < count && n < kMaxToolCount; ++n) {
        const std::string group = "Tool_" + std::to_string(n);
        ToolEntry entry;
        entry.command = ini_text(tools, group, "Command", "");
        if (entry.command.empty()) continue;
        entry.arguments = ini_text(tools, group, "Arguments", "");
        entry.working_dir = ini_text(tools, group, "WorkingDir", "");
        entry.menu_item_name = ini_text(tools, group, "MenuItemName", "");
        entry.trigger = ini_number(tools, group, "Trigger", kTriggerMenu);
        entry.hidden = ini_number(tools, group, "HideFromMenu", 0) == 1 ||
                       ini_number(tools, group, "Hide", 0) == 1;
        entries.push_back(entry);
    }
    return entries;
}

bool in_tools_menu(const ToolEntry& entry) {
    return entry.trigger == kTriggerMenu && !entry.hidden;
}

void publish_tool_environment(const std::string& ide_path, std::uintptr_t main_window) {
    SetEnvironmentVariableA("PB_TOOL_IDE", ide_path.c_str());
    SetEnvironmentVariableA("PB_TOOL_MainWindow", std::to_string(main_window).c_str());
}

void start_tool(const ToolEntry& entry) {
    std::string line = "\"" + entry.command + "\"";
    if (!entry.arguments.empty()) line += " " + entry.arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // A null environment: the child inherits ours, with the two variables above.
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        entry.working_dir.empty() ? nullptr : entry.working_dir.c_str(), &startup,
                        &process))
        return;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

}  // namespace standin
