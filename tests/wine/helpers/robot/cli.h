// Reading the robot's numeric parameters and reporting results and failures.
#pragma once

#include <string>

namespace robot {

// Up to nine decimal digits and nothing else; false when text is not that.
bool parse_number(const std::string& text, long& number);

// One line on stdout, flushed at once so a test sees it even if the robot is killed later.
void print_line(const std::string& line);

// "robot: " + message on stderr; returns code, so a command can end with return fail(...).
int fail(int code, const std::string& message);

}  // namespace robot
