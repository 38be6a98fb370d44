#include "cli.h"

#include <cstdio>

namespace robot {

bool parse_number(const std::string& text, long& number) {
    // Nine digits keep every accepted number far inside a 32-bit long.
    if (text.empty() || text.size() > 9) return false;
    number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    return true;
}

void print_line(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int fail(int code, const std::string& message) {
    std::fprintf(stderr, "robot: %s\n", message.c_str());
    return code;
}

}  // namespace robot
