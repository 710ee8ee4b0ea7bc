#pragma once
// 32-bit integer arithmetic as the 32-bit machine does it: computed in uint32_t, so a result
// beyond the range wraps modulo 2^32 instead of overflowing, and read back as int32_t.

#include <cstdint>

inline constexpr int32_t WrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline constexpr int32_t WrappingSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline constexpr int32_t WrappingMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
inline constexpr int32_t WrappingNeg(int32_t a) { return WrappingSub(0, a); }
// The count is taken modulo 32, as the processor's shift does.
inline constexpr int32_t WrappingShiftLeft(int32_t a, int32_t count) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) << (static_cast<uint32_t>(count) & 31));
}
// Truncating division and its remainder for a divisor other than 0: INT_MIN / -1 wraps to
// INT_MIN, and its remainder is 0.
inline constexpr int32_t WrappingDiv(int32_t a, int32_t b) { return b == -1 ? WrappingNeg(a) : a / b; }
inline constexpr int32_t WrappingRem(int32_t a, int32_t b) { return b == -1 ? 0 : a % b; }
