// Other programs for the posix stand-in. There are no windows of other programs here;
// programs are started directly, never through a shell, so nothing in a command line or a
// target is ever interpreted.
#include "platform/backend_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace huebox::posix {

std::vector<std::string> command_words(const std::string& command_line) {
    constexpr const char* blanks = " \t";
    std::vector<std::string> words;
    std::size_t at = command_line.find_first_not_of(blanks);
    while (at != std::string::npos) {
        std::size_t end;
        if (command_line[at] == '"') {
            end = command_line.find('"', at + 1);
            words.push_back(command_line.substr(
                at + 1, end == std::string::npos ? std::string::npos : end - at - 1));
            if (end != std::string::npos) ++end;
        } else {
            end = command_line.find_first_of(blanks, at);
            words.push_back(command_line.substr(at, end - at));
        }
        at = end == std::string::npos ? end : command_line.find_first_not_of(blanks, end);
    }
    return words;
}

namespace {

// The child that runs the program is a grandchild: its parent ends at once and is reaped here, so
// the program belongs to init, which reaps it in turn, and no signal handler is needed. The
// children call only async-signal-safe functions, as the parent may have other threads. An exec
// that fails reports its errno through a close-on-exec pipe; an exec that succeeds closes it.
// `arguments` starts with argv[0]; `folder` is "" for the current one.
bool start_detached(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& folder) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        record_failure(errno);
        return false;
    }

    const pid_t middle = fork();
    const int fork_error = errno;
    if (middle == 0) {
        close(report[0]);
        const pid_t runner = fork();
        if (runner == 0) {
            if (folder.empty() || chdir(folder.c_str()) == 0)
                execve(program.c_str(), argv.data(), environ);
        }
        if (runner <= 0) {
            const int error = errno;
            (void)!write(report[1], &error, sizeof error);
        }
        _exit(0);
    }
    close(report[1]);
    if (middle > 0) restart_interrupted([&] { return waitpid(middle, nullptr, 0); });
    int error = 0;
    const ssize_t n = restart_interrupted([&] { return read(report[0], &error, sizeof error); });
    close(report[0]);
    if (middle <= 0 || n != 0) record_failure(middle <= 0 ? fork_error : error);
    return middle > 0 && n == 0;
}

bool start_process(const std::string& command_line) {
    std::vector<std::string> words = command_words(command_line);
    if (words.empty()) {
        record_failure(ENOENT);
        return false;
    }
    // No search along PATH: like the program path of CreateProcess, a bare name means the
    // current folder.
    words.front() = native_path(words.front());
    return start_detached(words.front(), words, "");
}

// The first folder on PATH holding an executable `name`; looked up before forking, because the
// search allocates.
std::optional<std::string> find_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return std::nullopt;
    const std::string folders = path;
    for (std::size_t start = 0; start <= folders.size();) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        if (end > start) {
            const std::string candidate = folders.substr(start, end - start) + "/" + name;
            struct stat st;
            if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

// xdg-open stands in for the shell's default action; without it nothing happens (false). A target
// holding "://" is a web address and goes as it is; anything else is a Windows path. xdg-open
// passes no parameters to what it opens, so they are not given.
bool shell_open(const std::string& target, const std::string&, const std::string& working_folder) {
    const std::optional<std::string> opener = find_on_path("xdg-open");
    if (!opener) {
        record_failure(ENOENT);
        return false;
    }
    const std::string mapped =
        target.find("://") != std::string::npos ? target : native_path(target);
    return start_detached(*opener, {"xdg-open", mapped},
                          working_folder.empty() ? "" : native_path(working_folder));
}

}  // namespace

void add_process_functions(Platform& platform) {
    platform.window_exists = [](std::int64_t) { return false; };
    platform.close_window = [](std::int64_t) {};
    platform.start_process = start_process;
    platform.shell_open = shell_open;
}

}  // namespace huebox::posix
