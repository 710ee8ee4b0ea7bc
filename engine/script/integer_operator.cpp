#include "engine/script/integer_operator.h"

#include <algorithm>

#include "engine/script/command_code.h"

namespace {

uint32_t U(int32_t v) { return static_cast<uint32_t>(v); }
int32_t Wrap(uint32_t v) { return static_cast<int32_t>(v); }

}  // namespace

bool IntegerOperator(std::string_view op, int32_t a, int32_t b, int32_t c, int32_t& result) {
    const int shift = b & 31;
    switch (MakeCommandCode(op)) {
    case CodeOf("+"): result = Wrap(U(a) + U(b)); return true;
    case CodeOf("-"): result = Wrap(U(a) - U(b)); return true;
    case CodeOf("*"): result = Wrap(U(a) * U(b)); return true;
    case CodeOf("/"):
        if (b == 0) return false;
        result = (a == INT32_MIN && b == -1) ? INT32_MIN : a / b;
        return true;
    case CodeOf("%"):
        if (b == 0) return false;
        result = b == -1 ? 0 : a % b;
        return true;
    case CodeOf("&"): result = a & b; return true;
    case CodeOf("|"): result = a | b; return true;
    case CodeOf("^"): result = a ^ b; return true;
    case CodeOf("&~"): result = a & ~b; return true;
    case CodeOf("~"): result = ~a; return true;
    case CodeOf("<<"): case CodeOf("[["): result = Wrap(U(a) << shift); return true;
    case CodeOf(">>"): case CodeOf("]]"): result = a >> shift; return true;
    case CodeOf("=="): result = a == b; return true;
    case CodeOf("!="): case CodeOf("≠"): result = a != b; return true;
    case CodeOf("LT"): case CodeOf("＜"): result = a < b; return true;
    case CodeOf("GT"): case CodeOf("＞"): result = a > b; return true;
    case CodeOf("LE"): case CodeOf("≦"): result = a <= b; return true;
    case CodeOf("GE"): case CodeOf("≧"): result = a >= b; return true;
    case CodeOf("?"): result = a != 0 ? b : c; return true;
    case CodeOf("MIN"): result = std::min(a, b); return true;
    case CodeOf("MAX"): result = std::max(a, b); return true;
    case CodeOf("AVE"): result = Wrap(U(a) + U(b) + 1u) >> 1; return true;
    case CodeOf("ABS"): result = a < 0 ? Wrap(0u - U(a)) : a; return true;
    default: return false;
    }
}
