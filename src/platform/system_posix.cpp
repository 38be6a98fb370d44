// The program's own process, time and UI start-up for the posix stand-in, and the assembled
// table.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>

#include "platform/backend_posix.h"

namespace huebox {
namespace posix {

std::string windows_command_line(const std::vector<std::string>& arguments) {
    std::string line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (i > 0) line += ' ';
        if (argument.empty() || argument.find_first_of(" \t") != std::string::npos) {
            line += '"' + argument + '"';
        } else {
            line += argument;
        }
    }
    return line;
}

namespace {

// Each argument ends with a NUL; a program that rewrote its argv may have dropped the last one.
std::vector<std::string> own_arguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> arguments;
    for (std::size_t start = 0; start < all.size();) {
        std::size_t end = all.find('\0', start);
        if (end == std::string::npos) end = all.size();
        arguments.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

std::string own_executable() {
    std::string path(256, '\0');
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0) return "";
        if (static_cast<std::size_t>(n) < path.size()) {
            path.resize(static_cast<std::size_t>(n));
            return path;
        }
        path.resize(path.size() * 2);  // possibly cut short: try again with more room
    }
}

// An empty variable counts as unset: it names no folder.
const char* non_empty_variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// $APPDATA first, so that a test or a Wine-like setup can put the tool's state elsewhere.
std::optional<std::string> app_data() {
    if (const char* folder = non_empty_variable("APPDATA")) return folder;
    if (const char* folder = non_empty_variable("XDG_CONFIG_HOME")) return folder;
    if (const char* home = non_empty_variable("HOME")) return std::string(home) + "/.config";
    return std::nullopt;
}

std::uint64_t tick_count() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 +
           static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
}

void pause(std::uint32_t milliseconds) {
    timespec rest{static_cast<time_t>(milliseconds / 1000),
                  static_cast<long>(milliseconds % 1000) * 1000000};
    restart_interrupted([&] { return nanosleep(&rest, &rest); });  // sleeps what is left
}

LocalTime local_time() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
            local.tm_hour,
            local.tm_min,
            local.tm_sec};
}

// The errno record_failure kept; 0 while none.
int last_failure = 0;

// Ends at once like ExitProcess, running no static destructors, but keeps what stdio buffered.
void exit_now(int code) {
    std::fflush(nullptr);
    _exit(code);
}

}  // namespace

void record_failure(int error) { last_failure = error; }

}  // namespace posix

const Platform& system_platform() {
    static const Platform platform = [] {
        Platform p;
        posix::add_file_functions(p);
        posix::add_folder_functions(p);
        posix::add_process_functions(p);
        posix::add_requester_functions(p);
        posix::add_window_functions(p);
        posix::add_picture_functions(p);
        p.tick_count = posix::tick_count;
        p.pause = posix::pause;
        p.local_time = posix::local_time;
        p.command_line = [] { return posix::windows_command_line(posix::own_arguments()); };
        p.exe_path = posix::own_executable;
        p.environment_variable = [](const std::string& name) {
            const char* value = std::getenv(name.c_str());
            return std::string(value != nullptr ? value : "");
        };
        p.app_data_folder = posix::app_data;
        p.init_ui = [] {};
        p.release_ui = [] {};
        p.exit_process = posix::exit_now;
        p.last_error_text = [] {
            return posix::last_failure == 0 ? std::string() : std::strerror(posix::last_failure);
        };
        return p;
    }();
    return platform;
}

}  // namespace huebox
