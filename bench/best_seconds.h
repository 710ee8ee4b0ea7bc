#pragma once
// Timing helpers of the benchmarks. A ratio is measured side by side, in rounds that time
// the reference and then ours, and printed as `ratio NAME VALUE` from the best time of
// each, so a run disturbed by the rest of the machine does not decide it.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "platform/monotonic_clock.h"

// Rounds of a ratio; at least five.
inline constexpr int kRatioRounds = 7;

// What a benchmark times: the wall clock, or the calling thread's CPU time (its own work
// and the kernel's on its behalf), which a machine whose every core is busy does not
// stretch by the share of the processor the scheduler gives the thread.
enum class BenchClock { Wall, ThreadCpu };

inline int64_t BenchNanoseconds(BenchClock clock) {
    if (clock == BenchClock::Wall) return MonotonicNanoseconds();
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The shortest of several timed runs of f, in seconds: the run least disturbed by the rest
// of the machine.
template <typename F>
double BestSeconds(int runs, F&& f, BenchClock clock = BenchClock::Wall) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const int64_t start = BenchNanoseconds(clock);
        f();
        best = std::min(best, static_cast<double>(BenchNanoseconds(clock) - start) * 1e-9);
    }
    return best;
}

// Our throughput over the reference's (the reference's time over ours), timed side by
// side: kRatioRounds rounds each time the reference and then ours `calls` times, and the
// shortest time of each over all rounds makes the ratio.
template <typename Ours, typename Reference>
double BestThroughputRatio(int calls, Ours&& ours, Reference&& reference, BenchClock clock = BenchClock::Wall) {
    double referenceSeconds = 1e9;
    double ourSeconds = 1e9;
    for (int round = 0; round < kRatioRounds; ++round) {
        referenceSeconds = std::min(referenceSeconds, BestSeconds(calls, reference, clock));
        ourSeconds = std::min(ourSeconds, BestSeconds(calls, ours, clock));
    }
    return referenceSeconds / ourSeconds;
}

inline void PrintRatio(const char* name, double value) { std::printf("ratio %s %.3f\n", name, value); }

// Which kernel a ratio measured ("avx2", "sse2", "portable", ...), so a run on another
// processor can be read: "kernel NAME WHAT".
inline void PrintKernel(const char* name, const char* what) { std::printf("kernel %s %s\n", name, what); }
