#include "platform/crt_numbers.h"

#include <algorithm>

namespace {

// The sign and the position of the first digit after the leading spaces.
size_t SkipSpacesAndSign(std::string_view text, bool& negative) {
    size_t pos = 0;
    while (pos < text.size() && IsCrtSpace(text[pos])) ++pos;
    negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    return pos;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int32_t WrappingAtoi(std::string_view text) {
    bool negative = false;
    uint32_t value = 0;
    for (size_t pos = SkipSpacesAndSign(text, negative); pos < text.size() && IsDigit(text[pos]); ++pos) {
        value = value * 10u + static_cast<uint32_t>(text[pos] - '0');
    }
    return static_cast<int32_t>(negative ? 0u - value : value);
}

int32_t SaturatingAtoi(std::string_view text) {
    bool negative = false;
    // Once past 2^32 the value only needs to stay beyond the range, so it stops growing.
    int64_t value = 0;
    for (size_t pos = SkipSpacesAndSign(text, negative); pos < text.size() && IsDigit(text[pos]); ++pos) {
        if (value <= INT64_C(1) << 32) value = value * 10 + (text[pos] - '0');
    }
    if (negative) value = -value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}
