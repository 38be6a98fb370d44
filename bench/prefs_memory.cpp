// Peak memory of the store holding a 50 MB settings file of short lines. For each line shape a
// child process opens the file, changes one value in its middle and closes it (the rewrite); its
// peak resident size, less that of a child that does nothing, is set against the file's size.
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "prefs/prefs.h"

namespace {

constexpr std::size_t file_size = 50'000'000;
constexpr int lines_per_group = 1000;

// `line` over and over, a header "[G<n>]" before every lines_per_group of them; the group count.
int write_file(const std::string& path, const std::string& line) {
    std::ofstream out(path, std::ios::binary);
    std::size_t written = 0;
    int groups = 0;
    while (written < file_size) {
        std::string chunk = "[G";
        chunk.append(std::to_string(groups++)).append("]\n");
        for (int i = 0; i < lines_per_group; ++i) chunk += line;
        out << chunk;
        written += chunk.size();
    }
    return groups;
}

// Peak resident kilobytes of a child that runs `body`.
template <class Body>
long child_peak_kb(Body body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body() ? 0 : 1);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

}  // namespace

int main() {
    std::string pattern = (std::filesystem::temp_directory_path() / "huebox-mem-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    const std::string path = pattern + "/settings.prefs";
    const long idle_kb = child_peak_kb([] { return true; });
    std::printf("%-26s %8s %9s %12s\n", "line", "file MB", "peak MB", "peak / file");
    for (const char* line : {"k\n", "key = 1\r\n", "SomeColor = 16777215\r\n"}) {
        const int groups = write_file(path, line);
        const double mb = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
        const long kb = child_peak_kb([&] {
            huebox::PreferenceStore store;
            const huebox::Platform& os = huebox::system_platform();
            if (!huebox::open_file(store, os, path)) return false;
            const std::string middle = std::to_string(groups / 2);
            huebox::select_group(store, std::string("G").append(middle));
            huebox::write_string(store, "k", "2");
            return huebox::close(store, os) == huebox::CloseOutcome::written;
        });
        if (kb < 0) {
            std::fprintf(stderr, "the store could not open, change and write the file\n");
            return 1;
        }
        std::string shown = line;
        for (std::size_t p; (p = shown.find_first_of("\r\n")) != std::string::npos;)
            shown.replace(p, 1, shown[p] == '\r' ? "\\r" : "\\n");
        const double peak = static_cast<double>(kb - idle_kb) * 1024 / 1e6;
        std::printf("%-26s %8.1f %9.1f %11.1fx\n", shown.c_str(), mb, peak, peak / mb);
    }
    std::filesystem::remove_all(pattern);
    return 0;
}
