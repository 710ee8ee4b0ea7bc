#pragma once
// Numbers of the map commands read without overflow: a decimal "%d" whose value is held to
// the 32-bit range, and a float held to it as a whole number.

#include <cstddef>
#include <cstdint>
#include <string_view>

// At pos: blanks, an optional sign and at least one decimal digit, as "%d" reads them, the
// value clamped to the int32 range. False (pos unchanged) when there is no digit; else pos
// is left after the digits.
bool ScanClampedInt(std::string_view text, size_t& pos, int32_t& out);

// Truncated toward zero and clamped to the int32 range; NaN gives 0.
int32_t ClampToInt32(double value);

// value - 1 clamped to the int32 range.
int32_t ClampedMinusOne(int32_t value);
