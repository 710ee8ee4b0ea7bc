/*
 * One file-wide generator state that CrtSrand sets and CrtRand advances; CrtSeedTime takes its
 * seconds from KOV_TEST_TIME when that holds a whole number, else from the clock.
 */
#include "platform/crt_rand.h"

#include <cerrno>
#include <cstdlib>

namespace {
uint32_t g_randState = 1;
}

void CrtSrand(uint32_t seed) { g_randState = seed; }

int CrtRand() {
    g_randState = g_randState * 214013u + 2531011u;
    return static_cast<int>((g_randState >> 16) & 0x7FFF);
}

std::time_t CrtSeedTime() {
    if (const char* fixed = std::getenv("KOV_TEST_TIME")) {
        char* end = nullptr;
        errno = 0;
        const long long value = std::strtoll(fixed, &end, 10);
        if (end != fixed && *end == '\0' && errno == 0) return static_cast<std::time_t>(value);
    }
    return std::time(nullptr);
}
