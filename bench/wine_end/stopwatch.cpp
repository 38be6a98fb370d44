// Runs one command line again and again and prints the median and the fastest of its run times,
// from CreateProcess to the end of the process, in milliseconds: stopwatch.exe COUNT COMMAND...
// Timed from inside the prefix, so the wine launcher's own start-up is not counted.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: stopwatch COUNT PROGRAM [PARAMETER...]\n");
        return 2;
    }
    const int count = std::atoi(argv[1]);
    std::string line;
    for (int i = 2; i < argc; ++i) line += (i > 2 ? " \"" : "\"") + std::string(argv[i]) + "\"";
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> times;
    for (int run = 0; run <= count; ++run) {  // the first run only warms the caches
        std::string copy = line;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        if (!CreateProcessA(nullptr, copy.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &process)) {
            std::fprintf(stderr, "stopwatch: cannot start %s\n", line.c_str());
            return 1;
        }
        WaitForSingleObject(process.hProcess, INFINITE);
        QueryPerformanceCounter(&end);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        if (run > 0)
            times.push_back(double(end.QuadPart - start.QuadPart) * 1000 / double(frequency.QuadPart));
    }
    std::sort(times.begin(), times.end());
    std::printf("%.1f %.1f\n", times[times.size() / 2], times.front());
    return 0;
}
