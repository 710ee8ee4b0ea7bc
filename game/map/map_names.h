#pragma once
// The names the map builds: picture names from the phase and weather letter tables, and
// the tag texts it puts into the pending script.

#include <cstdint>
#include <string>

// PHASE + 4 * WEATHER, without overflow.
int64_t WeatherIndex(int32_t phase, int32_t weather);
// The letter tables have eight entries; an index outside 0..7 reads entry 0.
char PhaseLetter(int64_t index);  // "ABCDEEEF"
char RoomLetter(int64_t index);   // "ABCDEEED"
// The cloud texture of a weather index: {1, 2, 0, 0, 3, 3, 3, 3}.
int32_t CloudTextureOf(int64_t index);

// printf into a string.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
