// The benchmarks' clock under Wine: QueryPerformanceCounter in ms, on one scale for every process
// of the machine, so that the timer's and a helper's readings can be set side by side.
#pragma once

#include <windows.h>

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

}  // namespace wine_bench
