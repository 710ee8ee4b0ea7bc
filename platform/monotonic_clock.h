#pragma once
// The monotonic clock in nanoseconds. (GCC 12's C++20 <chrono> holds a "µs" literal that
// cannot be compiled to code page 932, so the program does not include <chrono>.)

#include <cstdint>
#include <ctime>

inline int64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}
