// The entries of the tools file and starting them as the IDE does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ini.h"

namespace standin {

constexpr long long kTriggerMenu = 0;      // started from the Tools menu
constexpr long long kTriggerIdeClose = 2;  // started when the IDE closes

struct ToolEntry {
    std::string command;
    std::string arguments;
    std::string working_dir;
    std::string menu_item_name;
    long long trigger = kTriggerMenu;
    bool hidden = false;  // "HideFromMenu" or "Hide" is 1
};

// The groups "Tool_0" up to "Tool_" + (ToolCount - 1); those without a command are skipped.
std::vector<ToolEntry> read_tool_entries(const IniFile& tools);

bool in_tools_menu(const ToolEntry& entry);

// The two variables every started tool inherits.
void publish_tool_environment(const std::string& ide_path, std::uintptr_t main_window);

// Starts the entry without waiting for it; a failure is ignored, as nothing could report it.
void start_tool(const ToolEntry& entry);

}  // namespace standin
