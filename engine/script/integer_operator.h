#pragma once
// The word operators of the "=" command: arithmetic, bit operations, comparisons (also in
// their full-width forms), choice, minimum, maximum, average and absolute value, all in
// wrapping 32-bit arithmetic.

#include <cstdint>
#include <string_view>

// False for an unknown operator word, and for division or remainder by zero.
bool IntegerOperator(std::string_view op, int32_t a, int32_t b, int32_t c, int32_t& result);
