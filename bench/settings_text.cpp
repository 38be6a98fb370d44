// The settings generator: a fixed pseudo-random sequence over tables of realistic keys.
#include "settings_text.h"

#include <cstdint>
#include <string_view>

namespace huebox::bench {
namespace {

// A fixed 64-bit LCG rather than <random>'s distributions, whose output varies by library.
struct Random {
    std::uint64_t state = 0x4875656278ull;
    std::uint32_t below(std::uint32_t n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state >> 33) % n;
    }
};

constexpr std::string_view group_names[] = {
    "Global",      "Editor",     "ToolsPanel",   "Compiler",  "Debugger",
    "Shortcuts",   "Explorer",   "Folding",      "Indentation", "AutoComplete",
    "Colors",      "Fonts",      "Templates",    "History",   "Projects",
    "Tools",       "Styles",     "Toolbar",      "StatusBar", "Search",
    "FormDesigner", "Help",      "Plugins",      "Windows",   "Layout",
};

enum class Value { color, number, flag, font, file, word };

struct KeyPattern {
    std::string_view name;
    Value value;
};

constexpr KeyPattern key_patterns[] = {
    {"BackgroundColor", Value::color}, {"FrontColor", Value::color},
    {"CurrentLineColor", Value::color}, {"SelectionColor", Value::color},
    {"CommentColor", Value::color},     {"StringColor", Value::color},
    {"NumberColor", Value::color},      {"KeywordColor", Value::color},
    {"OperatorColor", Value::color},    {"LineNumberColor", Value::color},
    {"EditorFontName", Value::font},    {"ToolsPanelFontName", Value::font},
    {"EditorFontSize", Value::number},  {"EditorFontStyle", Value::number},
    {"TabLength", Value::number},       {"WindowX", Value::number},
    {"WindowY", Value::number},         {"WindowWidth", Value::number},
    {"WindowHeight", Value::number},    {"IsMaximized", Value::flag},
    {"ShowLineNumbers", Value::flag},   {"ShowWhiteSpace", Value::flag},
    {"AutoIndent", Value::flag},        {"RealTab", Value::flag},
    {"RecentFile", Value::file},        {"SourcePath", Value::file},
    {"LastProject", Value::file},       {"Language", Value::word},
    {"Theme", Value::word},             {"Shortcut", Value::number},
    {"ToolCommand", Value::file},       {"HelpFile", Value::file},
    {"IncludePath", Value::file},       {"TemplateFile", Value::file},
    {"LastOpenedFile", Value::file},    {"CompilerPath", Value::file},
};
constexpr std::size_t pattern_count = std::size(key_patterns);

constexpr std::string_view fonts[] = {"Courier New", "Consolas", "Lucida Console",
                                      "DejaVu Sans Mono", "Segoe UI", "Tahoma"};
constexpr std::string_view folders[] = {"project", "tools", "examples\\gui\\dialogs",
                                        "library\\include"};
constexpr std::string_view extensions[] = {".pb", ".pbi", ".pbp"};
constexpr std::string_view words[] = {"English", "Default", "Dark Blue", "Classic", "Deutsch",
                                      "Monokai", "Solarized Light"};
constexpr std::string_view comments[] = {"; Window positions are in pixels",
                                         "; Colors are 0xBBGGRR as decimal",
                                         "; edited by hand", ";"};

template <std::size_t N>
std::string_view pick(Random& random, const std::string_view (&table)[N]) {
    return table[random.below(N)];
}

void append_value(std::string& out, Random& random, Value value, std::size_t index) {
    switch (value) {
        case Value::color: out += std::to_string(random.below(0x1000000)); break;
        case Value::number: out += std::to_string(random.below(2000)); break;
        case Value::flag: out += random.below(2) ? '1' : '0'; break;
        case Value::font: out += pick(random, fonts); break;
        case Value::word: out += pick(random, words); break;
        case Value::file:
            out += "C:\\Users\\User\\Documents\\";
            out += pick(random, folders);
            out += "\\file";
            out += std::to_string(index);
            out += pick(random, extensions);
            break;
    }
}

void append_group(std::string& out, Random& random, std::size_t number) {
    out += '[';
    out += group_names[number % std::size(group_names)];
    if (std::size_t round = number / std::size(group_names)) out += std::to_string(round + 1);
    out += "]\r\n";
    const std::size_t first = random.below(pattern_count);
    const std::size_t keys = 10 + random.below(71);
    for (std::size_t k = 0; k < keys; ++k) {
        if (random.below(30) == 0) (out += pick(random, comments)) += "\r\n";
        if (random.below(25) == 0) out += "\r\n";
        // Comments stay unindented: inih would take an indented line after a key as a
        // continuation of that key's value.
        if (random.below(12) == 0) out += random.below(2) ? "  " : "\t";
        // A pattern comes round again every pattern_count keys; the suffix keeps names unique.
        const KeyPattern& key = key_patterns[(first + k) % pattern_count];
        const std::size_t round = (first + k) / pattern_count;
        out += key.name;
        if (key.value == Value::file) {
            out += '_' + std::to_string(k);
        } else if (round > 0) {
            out += std::to_string(round + 1);
        }
        out += random.below(8) == 0 ? "=" : " = ";
        append_value(out, random, key.value, k);
        out += "\r\n";
    }
    out += "\r\n";
}

}  // namespace

std::string settings_text(std::size_t min_size) {
    std::string out;
    out.reserve(min_size + 4096);
    out += "; Settings of the host IDE\r\n";
    Random random;
    for (std::size_t group = 0; out.size() < min_size; ++group) append_group(out, random, group);
    return out;
}

}  // namespace huebox::bench
