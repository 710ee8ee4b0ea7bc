/*
 * Reads integers and floats from script text by hand, so each read stops at the end of the view
 * rather than at a terminating NUL, and writes them with the C library's formats. ScanInt builds
 * its value in unsigned 32-bit arithmetic, so overflow and negation wrap. ScanFloat gathers only
 * the characters it accepts into a NUL-terminated copy for strtod. Both skip leading blanks and
 * report through consumed how far they read.
 */
#include "engine/script/script_numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/crt_numbers.h"

namespace {

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // 99 is above every base in use, so any other byte stops ReadDigits.
    return 99;
}

size_t SkipBlanks(std::string_view text, size_t pos) {
    while (pos < text.size() && IsCrtSpace(text[pos])) ++pos;
    return pos;
}

// Reads digits of the given base from pos; returns the count read.
size_t ReadDigits(std::string_view text, size_t& pos, int base, uint32_t& value) {
    size_t count = 0;
    while (pos < text.size() && DigitValue(text[pos]) < base) {
        // The unsigned multiply-add wraps modulo 2^32, so "4294967297" reads as 1.
        value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(DigitValue(text[pos]));
        ++pos;
        ++count;
    }
    return count;
}

}  // namespace

bool ScanInt(std::string_view text, int32_t& out, size_t* consumed) {
    size_t pos = SkipBlanks(text, 0);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    uint32_t value = 0;
    size_t digits = 0;
    // A leading 0 counts as a digit by itself. So "0" reads as 0, and "08" also reads as 0 with 1
    // byte consumed, because 8 is not an octal digit.
    if (pos < text.size() && text[pos] == '0') {
        ++pos;
        digits = 1;
        // 0x counts as a prefix only when a hex digit follows. So "0xg" reads as 0 and consumes
        // only the 0.
        if (pos + 1 < text.size() && (text[pos] == 'x' || text[pos] == 'X') && DigitValue(text[pos + 1]) < 16) {
            ++pos;
            digits += ReadDigits(text, pos, 16, value);
        } else {
            digits += ReadDigits(text, pos, 8, value);
        }
    } else {
        digits = ReadDigits(text, pos, 10, value);
    }
    if (digits == 0) return false;
    // The value is negated in unsigned arithmetic and then reinterpreted, so "-2147483648" gives
    // INT32_MIN.
    out = static_cast<int32_t>(negative ? 0u - value : value);
    if (consumed) *consumed = pos;
    return true;
}

bool ScanFloat(std::string_view text, double& out, size_t* consumed, bool allowDExponent) {
    size_t pos = SkipBlanks(text, 0);
    // The number is copied in normalised form (d exponents as e) and converted by strtod,
    // which is exact for plain decimal text.
    std::string normal;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) normal += text[pos++];
    size_t digits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') normal += text[pos++], ++digits;
    if (pos < text.size() && text[pos] == '.') {
        normal += text[pos++];
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') normal += text[pos++], ++digits;
    }
    // Digits before the point and after it both count: ".5" and "5." are read, but a lone "." is
    // not.
    if (digits == 0) return false;
    if (pos < text.size()) {
        const char e = text[pos];
        const bool isExponent = e == 'e' || e == 'E' || (allowDExponent && (e == 'd' || e == 'D'));
        size_t p = pos + 1;
        if (isExponent) {
            std::string exponent = "e";
            if (p < text.size() && (text[p] == '+' || text[p] == '-')) exponent += text[p++];
            size_t expDigits = 0;
            while (p < text.size() && text[p] >= '0' && text[p] <= '9') exponent += text[p++], ++expDigits;
            // An exponent marker with no digits after it is not consumed: "2e" reads as 2 with
            // consumed 1.
            if (expDigits > 0) {
                normal += exponent;
                pos = p;
            }
        }
    }
    out = std::strtod(normal.c_str(), nullptr);
    if (consumed) *consumed = pos;
    return true;
}

double TextToDouble(std::string_view text) {
    double value = 0.0;
    return ScanFloat(text, value, nullptr, true) ? value : 0.0;
}

int32_t TruncateToInt32(double value) {
    // The negated test also sends NaN to INT32_MIN, because every comparison with NaN is false. A
    // value such as -2147483648.9 is inside the range and truncates to INT32_MIN.
    if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(value);
}

std::string FormatInt(int32_t value) { return std::to_string(value); }

std::string FormatFloat(double value) {
    // The longest "%f" text of a double (DBL_MAX) is 316 bytes.
    char buffer[400];
    // A negative snprintf result gives the empty string.
    const int n = std::snprintf(buffer, sizeof buffer, "%f", value);
    return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}
