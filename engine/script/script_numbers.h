#pragma once
// Number reading and writing as the script language does it: "%i", "%f", atof and "%d"/"%f"
// formatting, on byte strings that need not be NUL-terminated (atoi is WrappingAtoi, of
// platform/crt_numbers.h). Integer reading wraps modulo 2^32 like the runtime's readers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// "%i": blanks, an optional sign, then 0x hexadecimal, leading-0 octal or decimal. False
// when no digit was read. consumed (when given) gets the bytes used.
bool ScanInt(std::string_view text, int32_t& out, size_t* consumed = nullptr);

// A decimal floating-point number: blanks, sign, digits with an optional point, and an
// exponent introduced by e or E (and by d or D when allowDExponent, as atof takes it).
// False when no digit was read.
bool ScanFloat(std::string_view text, double& out, size_t* consumed = nullptr, bool allowDExponent = false);

// atof: ScanFloat with d/D exponents, 0.0 when nothing is read.
double TextToDouble(std::string_view text);

// Truncation toward zero as the processor does it: NaN and values outside the 32-bit range
// give INT32_MIN.
int32_t TruncateToInt32(double value);

std::string FormatInt(int32_t value);   // "%d"
std::string FormatFloat(double value);  // "%f"
