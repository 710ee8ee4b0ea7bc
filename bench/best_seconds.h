#pragma once
// The shortest of several timed runs of f, in seconds: the run least disturbed by the rest
// of the machine.

#include <algorithm>
#include <cstdint>

#include "platform/monotonic_clock.h"

template <typename F>
double BestSeconds(int runs, F&& f) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const int64_t start = MonotonicNanoseconds();
        f();
        best = std::min(best, static_cast<double>(MonotonicNanoseconds() - start) * 1e-9);
    }
    return best;
}
