#pragma once
// Timing helpers of the benchmarks. A ratio is measured side by side, in rounds that time
// the reference and then ours, and printed as `ratio NAME VALUE` from the best time of
// each, so a run disturbed by the rest of the machine does not decide it.

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/monotonic_clock.h"

// Rounds of a ratio; at least five.
inline constexpr int kRatioRounds = 7;

// The shortest of several timed runs of f, in seconds: the run least disturbed by the rest
// of the machine.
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

// Our throughput over the reference's (the reference's time over ours), timed side by
// side: kRatioRounds rounds each time the reference and then ours `calls` times, and the
// shortest time of each over all rounds makes the ratio.
template <typename Ours, typename Reference>
double BestThroughputRatio(int calls, Ours&& ours, Reference&& reference) {
    double referenceSeconds = 1e9;
    double ourSeconds = 1e9;
    for (int round = 0; round < kRatioRounds; ++round) {
        referenceSeconds = std::min(referenceSeconds, BestSeconds(calls, reference));
        ourSeconds = std::min(ourSeconds, BestSeconds(calls, ours));
    }
    return referenceSeconds / ourSeconds;
}

inline void PrintRatio(const char* name, double value) { std::printf("ratio %s %.3f\n", name, value); }

// Which kernel a ratio measured ("avx2", "sse2", "portable", ...), so a run on another
// processor can be read: "kernel NAME WHAT".
inline void PrintKernel(const char* name, const char* what) { std::printf("kernel %s %s\n", name, what); }
