// Program parameters: words split at blanks only, a leading double quote runs to the next one.
#include "base/base.h"

namespace huebox {

std::vector<std::string> program_parameters(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && line[i] == ' ') ++i;
        if (i == line.size()) break;
        std::size_t end;
        if (line[i] == '"') {
            std::size_t close = line.find('"', i + 1);
            end = close == std::string_view::npos ? line.size() : close;
            words.emplace_back(line.substr(i + 1, end - i - 1));
            i = close == std::string_view::npos ? end : close + 1;
        } else {
            end = line.find(' ', i);
            if (end == std::string_view::npos) end = line.size();
            words.emplace_back(line.substr(i, end - i));
            i = end;
        }
    }
    if (!words.empty()) words.erase(words.begin());  // the program's own path
    return words;
}

}  // namespace huebox
