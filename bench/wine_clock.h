// The clock of the in-process Wine benchmarks: QueryPerformanceCounter in ms, and the median.
#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

namespace wine_bench {

inline double now_ms() {
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) * 1000.0 / double(f.QuadPart);
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace wine_bench
