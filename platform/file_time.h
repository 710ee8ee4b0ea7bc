/*
 * Converts Unix time to FILETIME counts by adding a fixed epoch offset.
 */
#pragma once
// Windows FILETIME values: 100-ns units since 1601-01-01 UTC.

#include <cstdint>
#include <ctime>

inline constexpr uint64_t kFileTimeUnixEpoch = 116444736000000000ull;

uint64_t CurrentFileTimeUtc();
inline uint64_t UnixTimeToFileTime(time_t seconds, long nanoseconds = 0) {
    // Nanoseconds are truncated: 150 gives one 100-ns unit.
    return kFileTimeUnixEpoch + static_cast<uint64_t>(seconds) * 10000000ull + static_cast<uint64_t>(nanoseconds / 100);
}
