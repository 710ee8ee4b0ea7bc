#pragma once
// The C runtime's random generator as the program expects it: RAND_MAX 32767,
// state = state * 214013 + 2531011, output bits 16 to 30. One program-wide state,
// as in the runtime (the program has one thread). glibc's rand is never used.

#include <cstdint>
#include <ctime>

#include "platform/wrapping_arithmetic.h"

inline constexpr int kCrtRandMax = 32767;

void CrtSrand(uint32_t seed);
int CrtRand();

// A draw r of CrtRand scaled to a range of n, r x n / 32768: 0..n-1 for n above 0. The
// product wraps in 32 bits and is shifted right arithmetically, as the program computes it,
// so a negative n gives n..0 rounded down.
inline constexpr int32_t ScaleCrtRand(int r, int32_t n) { return WrappingMul(r, n) >> 15; }

// A new draw scaled to a range of n (a percentage with n = 100).
inline int32_t CrtRandBelow(int32_t n) { return ScaleCrtRand(CrtRand(), n); }

// The time, in seconds, that the program seeds the generator from: the clock's, or the
// whole number in the environment variable KOV_TEST_TIME when it holds one, so that test
// runs repeat exactly.
std::time_t CrtSeedTime();
