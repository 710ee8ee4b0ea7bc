/*
 * Builds the map's picture-name pieces: the weather index in 64 bits, letter and cloud texture
 * lookups that read entry 0 for any index outside 0..7, and a printf-style formatter that sizes
 * its string in a first pass.
 */
#include "game/map/map_names.h"

#include <array>
#include <cstdarg>
#include <cstdio>

namespace {

constexpr char kPhaseLetters[] = "ABCDEEEF";
constexpr char kRoomLetters[] = "ABCDEEED";
constexpr std::array<int32_t, 8> kCloudTextures = {1, 2, 0, 0, 3, 3, 3, 3};

size_t TableIndex(int64_t index) { return index >= 0 && index < 8 ? static_cast<size_t>(index) : 0; }

}  // namespace

int64_t WeatherIndex(int32_t phase, int32_t weather) { return int64_t{phase} + 4 * int64_t{weather}; }

char PhaseLetter(int64_t index) { return kPhaseLetters[TableIndex(index)]; }

char RoomLetter(int64_t index) { return kRoomLetters[TableIndex(index)]; }

int32_t CloudTextureOf(int64_t index) { return kCloudTextures[TableIndex(index)]; }

std::string FormatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    // The null buffer only measures, which uses up args, so the copy feeds the second pass; a
    // negative length from a format error leaves the string empty.
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}
