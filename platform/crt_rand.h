#pragma once
// The C runtime's random generator as the program expects it: RAND_MAX 32767,
// state = state * 214013 + 2531011, output bits 16 to 30. One program-wide state,
// as in the runtime (the program has one thread). glibc's rand is never used.

#include <cstdint>
#include <ctime>

inline constexpr int kCrtRandMax = 32767;

void CrtSrand(uint32_t seed);
int CrtRand();

// The time, in seconds, that the program seeds the generator from: the clock's, or the
// whole number in the environment variable KOV_TEST_TIME when it holds one, so that test
// runs repeat exactly.
std::time_t CrtSeedTime();
