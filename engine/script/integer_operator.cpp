/*
 * Maps an operator word, through its command code, to one 32-bit integer operation on a, b and c,
 * and writes the outcome to result; only the "?" choice reads c. Addition, subtraction,
 * multiplication, division, remainder, left shift and negation go through the wrapping helpers, so
 * overflow wraps instead of being undefined. Comparisons yield 0 or 1.
 */
#include "engine/script/integer_operator.h"

#include <algorithm>

#include "engine/script/command_code.h"
#include "platform/wrapping_arithmetic.h"

bool IntegerOperator(std::string_view op, int32_t a, int32_t b, int32_t c, int32_t& result) {
    switch (MakeCommandCode(op)) {
    case CodeOf("+"): result = WrappingAdd(a, b); return true;
    case CodeOf("-"): result = WrappingSub(a, b); return true;
    case CodeOf("*"): result = WrappingMul(a, b); return true;
    case CodeOf("/"):
        // Division and remainder by zero return false and leave result as it was.
        if (b == 0) return false;
        result = WrappingDiv(a, b);
        return true;
    case CodeOf("%"):
        if (b == 0) return false;
        result = WrappingRem(a, b);
        return true;
    case CodeOf("&"): result = a & b; return true;
    case CodeOf("|"): result = a | b; return true;
    case CodeOf("^"): result = a ^ b; return true;
    case CodeOf("&~"): result = a & ~b; return true;
    case CodeOf("~"): result = ~a; return true;
    // clang-format off
    case CodeOf("<<"): case CodeOf("[["): result = WrappingShiftLeft(a, b); return true;
    // The shift count is taken modulo 32, so a count of 33 shifts by 1.
    case CodeOf(">>"): case CodeOf("]]"): result = a >> (b & 31); return true;
    case CodeOf("=="): result = a == b; return true;
    case CodeOf("!="): case CodeOf("≠"): result = a != b; return true;
    case CodeOf("LT"): case CodeOf("＜"): result = a < b; return true;
    case CodeOf("GT"): case CodeOf("＞"): result = a > b; return true;
    case CodeOf("LE"): case CodeOf("≦"): result = a <= b; return true;
    case CodeOf("GE"): case CodeOf("≧"): result = a >= b; return true;
    // clang-format on
    case CodeOf("?"): result = a != 0 ? b : c; return true;
    case CodeOf("MIN"): result = std::min(a, b); return true;
    case CodeOf("MAX"): result = std::max(a, b); return true;
    // The +1 rounds the halfway case upward: a=3, b=4 gives (7+1)>>1 = 4, and a=-3, b=-4 gives
    // -6>>1 = -3.
    case CodeOf("AVE"): result = WrappingAdd(WrappingAdd(a, b), 1) >> 1; return true;
    // Negation goes through WrappingNeg, so INT32_MIN does not overflow.
    case CodeOf("ABS"): result = a < 0 ? WrappingNeg(a) : a; return true;
    default: return false;
    }
}
