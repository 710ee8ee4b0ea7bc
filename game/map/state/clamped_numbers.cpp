/*
 * Converts numbers for the map commands without undefined overflow. ScanClampedInt reads one
 * decimal the way "%d" does but saturates, ClampToInt32 saturates doubles, and ClampedMinusOne
 * subtracts one in 64 bits.
 */
#include "game/map/state/clamped_numbers.h"

#include <cmath>
#include <limits>

namespace {

constexpr int64_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();

// This is the C-locale whitespace set: space, tab, newline, vertical tab, form feed and carriage
// return.
bool IsScanBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool ScanClampedInt(std::string_view text, size_t& pos, int32_t& out) {
    size_t at = pos;
    while (at < text.size() && IsScanBlank(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    if (at >= text.size() || !IsDigit(text[at])) return false;
    // The magnitude stops growing once it is past the range, so it cannot overflow.
    int64_t magnitude = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
        // For example, "-2147483648" reaches 2147483648 and negates to exactly the minimum, while
        // "99999999999" clamps to the maximum.
        if (magnitude <= kIntMax + 1) magnitude = magnitude * 10 + (text[at] - '0');
    }
    const int64_t value = negative ? -magnitude : magnitude;
    out = static_cast<int32_t>(value < kIntMin ? kIntMin : value > kIntMax ? kIntMax : value);
    pos = at;
    return true;
}

int32_t ClampToInt32(double value) {
    // NaN is caught first because every comparison with it is false and casting it to an integer
    // is undefined.
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(kIntMin)) return static_cast<int32_t>(kIntMin);
    if (value >= static_cast<double>(kIntMax)) return static_cast<int32_t>(kIntMax);
    return static_cast<int32_t>(value);
}

int32_t ClampedMinusOne(int32_t value) { return static_cast<int32_t>(value == kIntMin ? kIntMin : int64_t{value} - 1); }
