#pragma once
// The C runtime's character class and decimal reader as the programs expect them. The two
// programs were built on different runtimes: the game's atoi accumulates its digits in 32
// bits and wraps, the installer's converts through strtol and clamps at the 32-bit limits.

#include <cstdint>
#include <string_view>

// isspace in the "C" locale: space, tab, line feed, vertical tab, form feed, carriage return.
inline constexpr bool IsCrtSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// atoi of the game's runtime: leading spaces, an optional sign and decimal digits, modulo
// 2^32; 0 when there are no digits.
int32_t WrappingAtoi(std::string_view text);

// atoi of the installer's runtime: as WrappingAtoi, but a value beyond the 32-bit range
// gives INT32_MAX or INT32_MIN.
int32_t SaturatingAtoi(std::string_view text);
