#pragma once
// The step of a fade that runs between two levels: a fade down stops at the lowest level,
// a fade up at the highest, and its step is cleared there. The sum is taken in 64 bits, so
// a level from a script (any int32) moves without overflow.

#include <cstdint>

inline void StepFadeLevel(int32_t& level, int32_t& step, int32_t lowest, int32_t highest) {
    const int64_t next = int64_t{level} + step;
    if (step < 0 && next < lowest) {
        level = lowest;
        step = 0;
    } else if (step > 0 && next > highest) {
        level = highest;
        step = 0;
    } else {
        level = static_cast<int32_t>(next);
    }
}
