#pragma once
// The C runtime's random generator as the program expects it: RAND_MAX 32767,
// state = state * 214013 + 2531011, output bits 16 to 30. One program-wide state,
// as in the runtime (the program has one thread). glibc's rand is never used.

#include <cstdint>

inline constexpr int kCrtRandMax = 32767;

void CrtSrand(uint32_t seed);
int CrtRand();
