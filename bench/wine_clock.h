// The clock of the Wine benchmarks: QueryPerformanceCounter in ms, on one scale for every process
// of the machine, so that the timer's and a helper's readings can be set side by side; and the
// median of a run's rounds.
#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

namespace wine_bench {

inline double now_ms() {
    static const LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace wine_bench
