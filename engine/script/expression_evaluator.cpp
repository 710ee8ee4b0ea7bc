/*
 * Evaluates script expression text by recursive descent, all of it in the constructor, and keeps
 * the last statement's value. Each level parses its operands with the next tighter one, from
 * Statements through Assignment, Conditional, Logic, CompareShiftAddBitwise, Factorial,
 * Multiplicative and Prefix down to Power and Primary. When the run flag passed down is false, a
 * level only parses, which is how unchosen branches and short-circuited operands are skipped.
 * Names stay references until Load fetches them against the work budget, and most operator results
 * drop their name so they cannot be assigned. The first error sets failed_ and its offset, and the
 * parsing loops return once failed_ is set.
 */
#include "engine/script/expression_evaluator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "engine/script/script_numbers.h"
#include "engine/script/script_text.h"
#include "platform/crt_numbers.h"
#include "platform/crt_rand.h"
#include "platform/wrapping_arithmetic.h"

namespace {

// Numbers, names and quoted strings are read at most this many bytes long.
constexpr size_t kMaxTokenBytes = 1023;
// Groups, prefixes and right-hand powers nest at most this deep; deeper text is an error
// instead of a stack overflow.
constexpr int kMaxDepth = 100;
// A string result longer than this is an error: far beyond what a script shows or keeps,
// and short enough that building one costs a frame little.
constexpr size_t kMaxStringBytes = size_t{1} << 20;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsNumberChar(char c) {
    // Hex digits and x are taken too, so 0x1F reaches the scanner as one token.
    return IsDigit(c) || c == '.' || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f') || c == 'x' || c == 'X';
}
// A '.' is a name character, so a.b is one variable name.
bool IsNameChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_' || c == '.'; }

// The number of arguments of a built-in function, or 0 for a name that is none.
int FunctionArity(std::string_view name) {
    // A name listed here is always a call: Name sends it to Call, which fails unless a '('
    // follows, so no variable can use one of these names.
    static constexpr const char* kOne[] = {"abs", "int", "float", "str", "sign", "fact",
                                           "len", "asc", "chr",   "sin", "cos"};
    static constexpr const char* kTwo[] = {"max", "min", "random"};
    for (const char* f : kOne) {
        if (name == f) return 1;
    }
    for (const char* f : kTwo) {
        if (name == f) return 2;
    }
    return 0;
}

// A right operand where an int is needed: bool, int, or a string read with "%i".
bool RightInt(const ScriptValue& v, int32_t& out) {
    switch (v.type) {
    case kValueBool: out = v.b ? 1 : 0; return true;
    case kValueInt: out = v.i; return true;
    case kValueString:
        out = 0;
        ScanInt(v.text, out);
        return true;
    // Null has no int value here, so 5 + null fails while true + null is 1.
    default: return false;
    }
}

// A right operand where a float is needed: bool, int, float, or a string read with "%f".
bool RightFloat(const ScriptValue& v, float& out) {
    double d = 0.0;
    switch (v.type) {
    case kValueBool: out = v.b ? 1.0f : 0.0f; return true;
    case kValueInt: out = static_cast<float>(v.i); return true;
    case kValueFloat: out = v.f; return true;
    case kValueString:
        ScanFloat(v.text, d);
        out = static_cast<float>(d);
        return true;
    default: return false;
    }
}

bool IsNumeric(const ScriptValue& v) { return v.type == kValueInt || v.type == kValueFloat; }
float AsFloat(const ScriptValue& v) { return v.type == kValueFloat ? v.f : static_cast<float>(v.i); }

void SetInt(ScriptValue& v, int32_t i) {
    v.type = kValueInt;
    v.i = i;
}
void SetFloat(ScriptValue& v, float f) {
    v.type = kValueFloat;
    v.f = f;
}
void SetBool(ScriptValue& v, bool b) {
    v.type = kValueBool;
    v.b = b;
}
void SetNull(ScriptValue& v) { v.type = kValueNull; }
void SetString(ScriptValue& v, std::string text) {
    v.type = kValueString;
    v.text = std::move(text);
}

// n! modulo 2^32; negative numbers stay. Stops once the product is 0 (from 34! on).
int32_t IntFactorial(int32_t n) {
    if (n < 0) return n;
    int32_t product = 1;
    // The product != 0 test ends the loop because every later product would stay 0; 5 gives 5 x 4
    // x 3 x 2 = 120.
    for (int32_t factor = n; factor >= 2 && product != 0; --factor) product = WrappingMul(product, factor);
    return product;
}

// f x (f - 1) x ... while the factor is at least 2; 0 gives 1 and negative values stay.
// Stops once the product is infinite or the factor no longer decreases.
float FloatFactorial(float f) {
    if (f == 0.0f) return 1.0f;
    if (!(f > 0.0f)) return f;
    float product = f;
    // 3.5 gives 3.5 x 2.5 = 8.75, because the next factor, 1.5, is below 2.
    for (float factor = f - 1.0f; factor >= 2.0f && !std::isinf(product);) {
        product *= factor;
        const float next = factor - 1.0f;
        // For a float so large that subtracting 1 rounds back to the same value, the loop would
        // otherwise never end.
        if (!(next < factor)) break;
        factor = next;
    }
    return product;
}

// INT32_MIN / -1 is the one quotient that does not fit 32 bits, and it is undefined in C++; here
// it gives INT32_MIN. Otherwise division truncates toward zero: 7 / 2 is 3 and -7 / 2 is -3.
int32_t IntDivide(int32_t a, int32_t b) { return (a == INT32_MIN && b == -1) ? INT32_MIN : a / b; }
// Any remainder by -1 is 0, which keeps INT32_MIN % -1 away from the same overflow; otherwise the
// sign follows the dividend, so -7 % 2 is -1.
int32_t IntRemainder(int32_t a, int32_t b) { return b == -1 ? 0 : a % b; }

// The operator groups of the comparison, shift, additive and bitwise level and of "*", "/",
// "%" and "**": each applies its operator to the left value in place and is false, leaving it
// unchanged, for types it does not take.

// The left operand's type decides: an int stays an int unless the right is a float (a right
// string is read with "%i"), a float takes any right that reads as a number ("%f").
template <typename IntOp, typename FloatOp>
bool Numeric(ScriptValue& l, const ScriptValue& r, IntOp intOp, FloatOp floatOp) {
    int32_t ri = 0;
    float rf = 0.0f;
    if (l.type == kValueInt) {
        // An int meeting a float becomes a float: 1 + 0.5 is 1.5.
        if (r.type == kValueFloat) {
            SetFloat(l, floatOp(static_cast<float>(l.i), r.f));
            return true;
        }
        // Any other right operand must give an int: 5 - "2" is 3 and 5 - true is 4, while a null
        // right fails.
        if (!RightInt(r, ri)) return false;
        SetInt(l, intOp(l.i, ri));
        return true;
    }
    // A float left takes a bool, int, float or scanned string: 1.5 + "2" is 3.5.
    if (l.type == kValueFloat && RightFloat(r, rf)) {
        SetFloat(l, floatOp(l.f, rf));
        return true;
    }
    // Bool, string and null left operands end here, so true - 1 fails although Add makes true + 1
    // equal 2.
    return false;
}

// "+" is also the language's join: a string on the left appends the text of any plain value;
// a bool on the left counts as 0 or 1 (and a null on its right as 0), as in a numeric sum.
bool Add(ScriptValue& l, const ScriptValue& r) {
    if (l.type == kValueString) {
        if (r.type == kValueReference || r.type > kValueString || r.type < kValueNull) return false;
        // ValueToText converts its argument in place, which str relies on, so it is given a copy
        // and r is left as it is.
        ScriptValue right = r;
        const std::string& tail = ValueToText(right);
        // The size is checked before appending, so a growing text fails at the limit instead of
        // allocating past it.
        if (l.text.size() + tail.size() > kMaxStringBytes) return false;
        l.text += tail;
        return true;
    }
    if (l.type == kValueBool) {
        const int32_t lb = l.b ? 1 : 0;
        int32_t ri = 0;
        // true + 1.5 is 2.5, true + 1 is 2, and false + "3" is 3.
        if (r.type == kValueFloat) SetFloat(l, static_cast<float>(lb) + r.f);
        else if (r.type == kValueNull) SetInt(l, lb);
        else if (RightInt(r, ri)) SetInt(l, WrappingAdd(lb, ri));
        else return false;
        return true;
    }
    return Numeric(l, r, WrappingAdd, std::plus<float>());
}

// A string times an int repeats the string (empty for a count of 0 or less), the one
// product that is not numeric.
bool Multiply(ScriptValue& l, const ScriptValue& r) {
    if (l.type != kValueString) return Numeric(l, r, WrappingMul, std::multiplies<float>());
    if (r.type != kValueInt) return false;
    if (r.i <= 0 || l.text.empty()) {
        l.text.clear();
        return true;
    }
    const size_t total = l.text.size() * static_cast<size_t>(r.i);
    if (total > kMaxStringBytes) return false;
    // Doubling copies the text in as many steps as its length has bits.
    std::string repeated = std::move(l.text);
    const size_t unit = repeated.size();
    // Reserving the full size first means the appends below never reallocate while they read from
    // the string's own buffer.
    repeated.reserve(total);
    while (repeated.size() * 2 <= total) repeated.append(repeated.data(), repeated.size());
    // After the doubling, what remains is a whole number of copies: "ab" * 3 doubles "ab" to
    // "abab", stops because 8 would pass 6, then appends (6 - 4) / 2 x 2 = 2 bytes for "ababab".
    repeated.append(repeated.data(), (total - repeated.size()) / unit * unit);
    l.text = std::move(repeated);
    return true;
}

// An int divided by an int zero has no result, so it is an error; with a float on either
// side the division (or fmod) is done in floats, where zero gives an infinity or NaN.
template <typename IntOp, typename FloatOp>
bool DivideOrRemainder(ScriptValue& l, const ScriptValue& r, IntOp intOp, FloatOp floatOp) {
    int32_t ri = 0;
    // The zero test reads the right operand as Numeric would, so 7 / 0, 7 / false and 7 % "0" all
    // fail, while 7 / 0.0 goes on to float division.
    if (l.type == kValueInt && r.type != kValueFloat && RightInt(r, ri) && ri == 0) return false;
    return Numeric(l, r, intOp, floatOp);
}

// "**" goes through the runtime's pow: an int base with an int (or "%i" string) exponent is
// truncated back to an int; a bool is never an exponent.
bool RaiseToPower(ScriptValue& l, const ScriptValue& r) {
    int32_t ri = 0;
    float rf = 0.0f;
    if (l.type == kValueInt) {
        if (r.type == kValueFloat) {
            // An int base with a float exponent gives a float: 4 ** 0.5 is 2.0.
            SetFloat(l, std::pow(static_cast<float>(l.i), r.f));
        } else if ((r.type == kValueInt || r.type == kValueString) && RightInt(r, ri)) {
            // The power is taken in doubles and cut back to an int: 2 ** 10 is 1024, and 2 ** -1
            // is 0.5, cut to 0.
            SetInt(l, TruncateToInt32(std::pow(static_cast<double>(l.i), static_cast<double>(ri))));
        } else {
            return false;
        }
        return true;
    }
    if (l.type == kValueFloat && r.type != kValueBool && RightFloat(r, rf)) {
        SetFloat(l, std::pow(l.f, rf));
        return true;
    }
    return false;
}

// "&" and "|" are also the logical and and or of two bools; no other pair mixes.
template <typename BitOp>
bool BoolOrIntBitwise(ScriptValue& l, const ScriptValue& r, BitOp bitOp) {
    // true & false is false and 6 | 3 is 7, but 1 & true fails.
    if (l.type == kValueBool && r.type == kValueBool) {
        SetBool(l, bitOp(l.b, r.b));
        return true;
    }
    if (l.type != kValueInt || r.type != kValueInt) return false;
    SetInt(l, bitOp(l.i, r.i));
    return true;
}

// "^", "<<" and ">>" work on the bits of two ints only: nothing is converted to an int here.
template <typename BitOp>
bool IntBitwise(ScriptValue& l, const ScriptValue& r, BitOp bitOp) {
    if (l.type != kValueInt || r.type != kValueInt) return false;
    SetInt(l, bitOp(l.i, r.i));
    return true;
}

// Orderings compare numbers only: two ints as ints (exact beyond the float's 24 bits), any
// float makes both floats; bools and strings have no order.
template <typename Compare>
bool Ordering(ScriptValue& l, const ScriptValue& r, Compare compare) {
    if (!IsNumeric(l) || !IsNumeric(r)) return false;
    // 16777217 > 16777216 is true as two ints, though both become 16777216 as floats, so 16777217
    // > 16777216.0 is false.
    if (l.type == kValueInt && r.type == kValueInt) SetBool(l, compare(l.i, r.i));
    else SetBool(l, compare(AsFloat(l), AsFloat(r)));
    return true;
}

// Equality takes most pairs: null equals only null, a bool meets a string by the string's
// truth, and two floats compare as stored words (NaN equals itself, 0.0 differs from -0.0).
bool Equality(ScriptValue& l, const ScriptValue& r, bool wantEqual) {
    bool equal = false;
    if (r.type == kValueNull) {
        // With null on the right, only plain values compare, and only a null left is equal.
        if (l.type < kValueNull || l.type > kValueString || l.type == kValueReference) return false;
        equal = l.type == kValueNull;
    } else if (l.type == kValueNull) {
        // A null left is unequal to anything but null, so null != 0 is true.
        equal = false;
    } else if (l.type == kValueBool) {
        if (r.type == kValueBool) equal = l.b == r.b;
        else if (r.type == kValueInt) equal = (l.b ? 1 : 0) == r.i;
        else if (r.type == kValueFloat) equal = (l.b ? 1.0f : 0.0f) == r.f;
        else if (r.type == kValueString) equal = l.b == TruthOf(r);
        else return false;
    } else if (l.type == kValueInt) {
        // An int meets a float as a float, so 16777217 == 16777216.0 is true; an int and a string
        // never compare, so 1 == "1" fails rather than being false.
        if (r.type == kValueBool) equal = l.i == (r.b ? 1 : 0);
        else if (r.type == kValueInt) equal = l.i == r.i;
        else if (r.type == kValueFloat) equal = static_cast<float>(l.i) == r.f;
        else return false;
    } else if (l.type == kValueFloat) {
        if (r.type == kValueBool) equal = l.f == (r.b ? 1.0f : 0.0f);
        else if (r.type == kValueInt) equal = l.f == static_cast<float>(r.i);
        else if (r.type == kValueFloat) equal = std::memcmp(&l.f, &r.f, sizeof(float)) == 0;
        else return false;
    } else if (l.type == kValueString) {
        if (r.type == kValueBool) equal = TruthOf(l) == r.b;
        else if (r.type == kValueString) equal = l.text == r.text;
        else return false;
    } else {
        return false;
    }
    SetBool(l, equal == wantEqual);
    return true;
}

}  // namespace

// Every binary operator ApplyBinary can apply, including the += and -= of Assignment, which reuse
// Add and Sub.
enum class ExpressionEvaluator::Op { Eq, Ne, Lt, Le, Gt, Ge, Shl, Shr, Add, Sub, And, Or, Xor, Mul, Div, Mod, Pow };

namespace {

// Counts one nesting level for the lifetime of a parsing call.
class DepthScope {
public:
    // The depth rises before the caller's Enter test, and the destructor lowers it on every
    // return, including the early return when Enter fails.
    explicit DepthScope(int& depth) : depth_(depth) { ++depth_; }
    ~DepthScope() { --depth_; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    int& depth_;
};

}  // namespace

// Without a ScriptWork from the caller, the evaluator charges its own, whose step is started here;
// a given one is used as the caller has it.
ExpressionEvaluator::ExpressionEvaluator(ArchiveFile& store, std::string_view text, ScriptWork* work)
    : store_(store), work_(work ? work : &ownWork_), text_(text) {
    if (!work) ownWork_.StartStep();
    // The whole text is one statement list that ends at the text's end, and result_ holds its last
    // statement's value.
    result_ = Statements('\0', true);
}

void ExpressionEvaluator::Fail() {
    // Only the first failure sets the offset, so errorOffset_ points where parsing first went
    // wrong, not where unwinding stopped.
    if (!failed_) errorOffset_ = static_cast<int32_t>(pos_);
    failed_ = true;
}

bool ExpressionEvaluator::Enter() {
    // Each group, index, then-branch, prefix operator, '!' prefix and '**' adds one level; with
    // the top-level list at depth 1, 99 nested parentheses fail while 98 pass.
    if (depth_ < kMaxDepth) return true;
    Fail();
    return false;
}

void ExpressionEvaluator::SkipBlanks() {
    while (pos_ < text_.size() && IsScriptBlank(text_[pos_])) ++pos_;
}

bool ExpressionEvaluator::TakeWork(size_t bytes) {
    // The bytes are charged to the ScriptWork; once it refuses, the evaluation fails at the
    // current position.
    if (work_->Take(bytes)) return true;
    Fail();
    return false;
}

void ExpressionEvaluator::Load(ScriptValue& value) {
    // Only references are fetched, and only after their stored size is charged, so a refused
    // charge leaves a reference with failed_ set; a value already fetched is left alone, which
    // lets every level call Load freely.
    if (value.type == kValueReference && TakeWork(StoredVariableBytes(store_, value.name))) {
        LoadVariable(store_, value);
    }
}

bool ExpressionEvaluator::Store(const ScriptValue& value) {
    // Strings are charged by their length and other types by nothing before StoreVariable writes
    // the value under its name.
    return TakeWork(value.type == kValueString ? value.text.size() : 0) && StoreVariable(store_, value);
}

ScriptValue ExpressionEvaluator::Statements(char opener, bool run) {
    DepthScope scope(depth_);
    ScriptValue last;
    if (!Enter()) return last;
    // Each opener ends its list at one closer: ( at ), [ at ], and the then-branch of ? at :. The
    // top level, opened with '\0', has no closer.
    const char closer = opener == '(' ? ')' : opener == '[' ? ']' : opener == '?' ? ':' : '\0';
    bool expectStatement = true;
    for (;;) {
        SkipBlanks();
        // Reaching the text's end closes any open list without an error, so an unclosed ( still
        // gives its value.
        if (AtEnd()) return last;
        const char c = Current();
        // Commas and semicolons both separate statements, and runs of them make empty statements,
        // so 1,,2 gives 2.
        if (c == ',' || c == ';') {
            ++pos_;
            expectStatement = true;
            continue;
        }
        if (c == ')' || c == ']' || c == ':') {
            // A closer that does not belong to this list fails, such as a ) at the top level or a
            // ] inside parentheses.
            if (c != closer) Fail();
            else ++pos_;
            return last;
        }
        // Two statements with no separator between them fail: 1 2 is an error.
        if (!expectStatement) {
            Fail();
            return last;
        }
        last = Assignment(run);
        if (failed_) return last;
        expectStatement = false;
    }
}

ScriptValue ExpressionEvaluator::Assignment(bool run) {
    ScriptValue left = Conditional(run);
    for (;;) {
        if (failed_) return left;
        SkipBlanks();
        char op = '\0';
        // A single = assigns and == is left to the comparison level; += and -= are found here
        // because the comparison level refuses them.
        if (Current() == '=' && Next() != '=') op = '=';
        else if ((Current() == '+' || Current() == '-') && Next() == '=') op = Current();
        if (op == '\0') return left;
        pos_ += op == '=' ? 1 : 2;
        ScriptValue right = Conditional(run);
        if (failed_ || !run) continue;
        // The left side must still carry a variable name, and operator results drop theirs, so 1 +
        // a = 2 fails.
        if (left.name.empty()) {
            Fail();
            continue;
        }
        // The right value is fetched before the store, so a = b copies b's value rather than the
        // name b.
        Load(right);
        ScriptValue stored;
        if (op == '=') {
            stored = std::move(right);
        } else {
            // For += and -=, the variable's current value is fetched and combined: with a at 3, a
            // -= 1 stores 2.
            stored = left;
            Load(stored);
            if (!ApplyBinary(op == '+' ? Op::Add : Op::Sub, stored, right)) continue;
        }
        // For = the value came from the right side and may carry that side's name, so the left
        // name is set before storing: a = b writes a, not b.
        stored.name = left.name;
        if (!Store(stored)) {
            Fail();
            continue;
        }
        // The stored value, still named, becomes the left side, so a chained a = b = 1 stores b's
        // value in a and then 1 in a.
        left = std::move(stored);
    }
}

ScriptValue ExpressionEvaluator::Conditional(bool run) {
    ScriptValue value = Logic(run);
    for (;;) {
        if (failed_) return value;
        SkipBlanks();
        if (Current() != '?') return value;
        ++pos_;
        bool condition = false;
        if (run) {
            Load(value);
            // The condition is fetched and tested once; when not running, neither branch runs.
            condition = TruthOf(value);
        }
        // The then-branch is a statement list closed by :, so c ? x = 1, y = 2 : 0 runs both
        // assignments when c is true.
        ScriptValue then = Statements('?', run && condition);
        if (failed_) return then;
        // The else-branch is a single Logic operand, and the loop takes the next ?, so a ? b : c ?
        // d : e groups as (a ? b : c) ? d : e.
        ScriptValue otherwise = Logic(run && !condition);
        if (run) value = condition ? std::move(then) : std::move(otherwise);
    }
}

ScriptValue ExpressionEvaluator::Logic(bool run) {
    ScriptValue value = CompareShiftAddBitwise(run);
    for (;;) {
        if (failed_) return value;
        SkipBlanks();
        // && and || share one level and group left to right: a || b && c is (a || b) && c.
        const bool isAnd = Current() == '&' && Next() == '&';
        const bool isOr = Current() == '|' && Next() == '|';
        if (!isAnd && !isOr) return value;
        pos_ += 2;
        bool takeRight = false;
        if (run) {
            Load(value);
            const bool truth = TruthOf(value);
            // && runs its right side only when the left is true, and || only when it is false;
            // otherwise the right side is parsed with run false.
            takeRight = isAnd ? truth : !truth;
        }
        ScriptValue right = CompareShiftAddBitwise(takeRight);
        if (failed_) return value;
        // The result is an operand, not a bool: when a is false, a || b gives b's value, and when
        // it is true, it gives a.
        if (takeRight) value = std::move(right);
    }
}

bool ExpressionEvaluator::MatchCompareShiftAddBitwise(Op& op, size_t& length) const {
    const char c = Current();
    const char n = Next();
    length = 2;
    // clang-format off
    switch (c) {
    case '=': if (n == '=') { op = Op::Eq; return true; } return false;
    case '!': if (n == '=') { op = Op::Ne; return true; } return false;
    case '<':
        if (n == '<') { op = Op::Shl; return true; }
        if (n == '=') { op = Op::Le; return true; }
        op = Op::Lt; length = 1; return true;
    case '>':
        if (n == '>') { op = Op::Shr; return true; }
        if (n == '=') { op = Op::Ge; return true; }
        op = Op::Gt; length = 1; return true;
    // += and -= are refused here so that Assignment sees them; && and || are likewise left to
    // Logic.
    case '+': if (n == '=') return false; op = Op::Add; length = 1; return true;
    case '-': if (n == '=') return false; op = Op::Sub; length = 1; return true;
    case '&': if (n == '&') return false; op = Op::And; length = 1; return true;
    case '|': if (n == '|') return false; op = Op::Or; length = 1; return true;
    case '^': op = Op::Xor; length = 1; return true;
    default: return false;
    }
    // clang-format on
}

ScriptValue ExpressionEvaluator::CompareShiftAddBitwise(bool run) {
    ScriptValue value = Factorial(run);
    for (;;) {
        if (failed_) return value;
        SkipBlanks();
        Op op{};
        size_t length = 0;
        // Comparisons, shifts, + and -, and the bitwise operators share one level and apply left
        // to right: 1 + 2 == 3 is true, but 3 == 1 + 2 is (3 == 1) + 2, which gives 2.
        if (!MatchCompareShiftAddBitwise(op, length)) return value;
        pos_ += length;
        ScriptValue right = Factorial(run);
        if (failed_ || !run) continue;
        Load(value);
        Load(right);
        // A successful result drops its name so it cannot be assigned; on failure Fail has been
        // called and the loop returns.
        if (ApplyBinary(op, value, right)) value.name.clear();
    }
}

ScriptValue ExpressionEvaluator::Factorial(bool run) {
    SkipBlanks();
    // A ! not followed by = is a logical not that takes the whole Factorial level after it, so !3!
    // is !(3!), which is false.
    if (Current() == '!' && Next() != '=') {
        ++pos_;
        DepthScope scope(depth_);
        if (!Enter()) return {};
        ScriptValue value = Factorial(run);
        if (!failed_ && run) {
            Load(value);
            if (ApplyNot(value)) value.name.clear();
        }
        return value;
    }
    ScriptValue value = Multiplicative(run);
    for (;;) {
        if (failed_) return value;
        SkipBlanks();
        // A postfix ! binds more loosely than * and /: 2 * 3! is (2 * 3)!, which is 720.
        if (Current() != '!' || Next() == '=') return value;
        ++pos_;
        if (!run) continue;
        Load(value);
        // Only numbers have a factorial; a bool or string fails.
        if (value.type == kValueInt) SetInt(value, IntFactorial(value.i));
        else if (value.type == kValueFloat) SetFloat(value, FloatFactorial(value.f));
        else Fail();
        value.name.clear();
    }
}

ScriptValue ExpressionEvaluator::Multiplicative(bool run) {
    ScriptValue value = Prefix(run);
    for (;;) {
        if (failed_) return value;
        SkipBlanks();
        Op op{};
        if (Current() == '*' && Next() != '*') op = Op::Mul;
        else if (Current() == '/') op = Op::Div;
        else if (Current() == '%') op = Op::Mod;
        else return value;
        ++pos_;
        ScriptValue right = Prefix(run);
        if (failed_ || !run) continue;
        Load(value);
        Load(right);
        if (ApplyBinary(op, value, right)) value.name.clear();
    }
}

ScriptValue ExpressionEvaluator::Prefix(bool run) {
    SkipBlanks();
    const char op = Current();
    // The prefixes -, +, ~ and * stack and bind more loosely than **: - - 3 is 3, and -2 ** 2 is
    // -(2 ** 2), which is -4.
    if (op != '-' && op != '+' && op != '~' && op != '*') return Power(run);
    ++pos_;
    DepthScope scope(depth_);
    if (!Enter()) return {};
    ScriptValue value = Prefix(run);
    if (failed_ || !run) return value;
    Load(value);
    ApplyUnary(op, value);
    return value;
}

ScriptValue ExpressionEvaluator::Power(bool run) {
    ScriptValue value = Primary(run);
    if (failed_) return value;
    SkipBlanks();
    if (Current() != '*' || Next() != '*') return value;
    pos_ += 2;
    DepthScope scope(depth_);
    if (!Enter()) return value;
    // The exponent is a Prefix, which reaches Power again, so ** groups right to left and takes
    // signs: 2 ** 3 ** 2 is 2 ** 9 = 512.
    ScriptValue right = Prefix(run);
    if (failed_ || !run) return value;
    Load(value);
    Load(right);
    if (ApplyBinary(Op::Pow, value, right)) value.name.clear();
    return value;
}

ScriptValue ExpressionEvaluator::Primary(bool run) {
    SkipBlanks();
    ScriptValue value;
    const char c = Current();
    if (AtEnd()) {
        Fail();
        return value;
    }
    // A leading digit or . starts a number, a quote starts a string, and a letter or _ starts a
    // name; anything else, such as a lone ), fails.
    if (IsDigit(c) || c == '.') {
        value = Number();
    } else if (c == '"' || c == '\'') {
        value = StringLiteral();
    } else if (IsLetter(c) || c == '_') {
        value = Name(run);
    } else if (c == '(') {
        ++pos_;
        // Parentheses hold a whole statement list: (a = 1, a + 1) gives 2.
        value = Statements('(', run);
    } else {
        Fail();
        return value;
    }
    for (;;) {
        if (failed_) return value;
        SkipBlanks();
        // Indexes follow any primary and chain: "abc"[1] is "b", and "abc"[2][0] is "c".
        if (Current() != '[') return value;
        ++pos_;
        ScriptValue index = Statements('[', run);
        if (failed_ || !run) continue;
        Load(value);
        Load(index);
        ApplyIndex(value, index);
    }
}

ScriptValue ExpressionEvaluator::Number() {
    size_t end = pos_;
    while (end < text_.size() && end - pos_ < kMaxTokenBytes && IsNumberChar(text_[end])) ++end;
    const std::string_view token = text_.substr(pos_, end - pos_);
    size_t consumed = 0;
    // A . anywhere in the token makes it a float; otherwise it is read as an int with %i, so 0x1F
    // is 31.
    if (token.find('.') != std::string_view::npos) {
        double d = 0.0;
        if (!ScanFloat(token, d, &consumed)) {
            Fail();
            return {};
        }
        pos_ += consumed;
        return ScriptValue::Float(static_cast<float>(d));
    }
    int32_t i = 0;
    ScanInt(token, i, &consumed);
    // Only the bytes the scanner used are taken, and the rest is read as what follows: 12ab is 12
    // followed by the name ab, which fails as a second statement.
    pos_ += consumed;
    return ScriptValue::Int(i);
}

ScriptValue ExpressionEvaluator::StringLiteral() {
    const char quote = Current();
    ++pos_;
    // There are no escapes: the string runs to the next quote of the same kind, so 'say "hi"'
    // keeps the double quotes.
    const size_t end = text_.find(quote, pos_);
    if (end == std::string_view::npos || end - pos_ > kMaxTokenBytes) {
        // Without its closing quote (within the length limit) the text is taken, but the
        // reading position stays at its start.
        return ScriptValue::String(std::string(text_.substr(pos_, kMaxTokenBytes)));
    }
    ScriptValue value = ScriptValue::String(std::string(text_.substr(pos_, end - pos_)));
    pos_ = end + 1;
    return value;
}

ScriptValue ExpressionEvaluator::Name(bool run) {
    size_t end = pos_;
    while (end < text_.size() && end - pos_ < kMaxTokenBytes && IsNameChar(text_[end])) ++end;
    const std::string_view name = text_.substr(pos_, end - pos_);
    pos_ = end;
    // true, false and null are words of the language and the function names are calls; any other
    // name becomes a variable reference, fetched only when something needs its value.
    if (name == "true") return ScriptValue::Bool(true);
    if (name == "false") return ScriptValue::Bool(false);
    if (name == "null") return {};
    if (FunctionArity(name) > 0) return Call(name, run);
    return ScriptValue::Reference(std::string(name));
}

ScriptValue ExpressionEvaluator::Call(std::string_view function, bool run) {
    SkipBlanks();
    if (Current() != '(') {
        Fail();
        return {};
    }
    ++pos_;
    ScriptValue args[2];
    int count = 0;
    for (;;) {
        // Arguments are full assignments, so max(a = 1, 2) assigns a and passes 1.
        ScriptValue arg = Assignment(run);
        if (failed_) return arg;
        // Arguments past the second are parsed and counted but dropped, so the arity test still
        // sees them.
        if (count < 2) args[count] = std::move(arg);
        ++count;
        SkipBlanks();
        if (Current() == ',') {
            ++pos_;
            continue;
        }
        if (Current() != ')') {
            Fail();
            return args[0];
        }
        ++pos_;
        break;
    }
    if (count != FunctionArity(function)) {
        Fail();
        return args[0];
    }
    // When not running, the arguments were only parsed and the call gives null.
    if (!run) return {};
    Load(args[0]);
    Load(args[1]);
    // The result is built in the first argument; for a one-argument function the second stays
    // null.
    ApplyFunction(function, args[0], args[1]);
    return std::move(args[0]);
}

bool ExpressionEvaluator::ApplyBinary(Op op, ScriptValue& l, const ScriptValue& r) {
    // The float remainder keeps the dividend's sign: 7.5 % 2 is 1.5.
    const auto fmodf = [](float a, float b) { return std::fmod(a, b); };
    // The shift count is masked to 0-31, so x >> 33 is x >> 1, and sign bits shift in: -8 >> 1 is
    // -4.
    const auto shiftRight = [](int32_t a, int32_t count) { return a >> (count & 31); };
    bool applied = false;
    switch (op) {
    case Op::Add: applied = Add(l, r); break;
    case Op::Sub: applied = Numeric(l, r, WrappingSub, std::minus<float>()); break;
    case Op::Mul: applied = Multiply(l, r); break;
    case Op::Div: applied = DivideOrRemainder(l, r, IntDivide, std::divides<float>()); break;
    case Op::Mod: applied = DivideOrRemainder(l, r, IntRemainder, fmodf); break;
    case Op::Pow: applied = RaiseToPower(l, r); break;
    case Op::And: applied = BoolOrIntBitwise(l, r, std::bit_and<>()); break;
    case Op::Or: applied = BoolOrIntBitwise(l, r, std::bit_or<>()); break;
    case Op::Xor: applied = IntBitwise(l, r, std::bit_xor<>()); break;
    case Op::Shl: applied = IntBitwise(l, r, WrappingShiftLeft); break;
    case Op::Shr: applied = IntBitwise(l, r, shiftRight); break;
    case Op::Lt: applied = Ordering(l, r, std::less<>()); break;
    case Op::Le: applied = Ordering(l, r, std::less_equal<>()); break;
    case Op::Gt: applied = Ordering(l, r, std::greater<>()); break;
    case Op::Ge: applied = Ordering(l, r, std::greater_equal<>()); break;
    case Op::Eq: applied = Equality(l, r, true); break;
    case Op::Ne: applied = Equality(l, r, false); break;
    }
    if (!applied) Fail();
    else if (l.type == kValueString) applied = TakeWork(l.text.size());
    return applied;
}

bool ExpressionEvaluator::ApplyUnary(char op, ScriptValue& v) {
    switch (op) {
    // clang-format off
    case '-':
        // Negating null gives 0, and negating a bool gives -1 or 0.
        if (v.type == kValueNull) { SetInt(v, 0); break; }
        if (v.type == kValueBool) { SetInt(v, v.b ? -1 : 0); break; }
        if (v.type == kValueInt) { SetInt(v, WrappingNeg(v.i)); break; }
        if (v.type == kValueFloat) { SetFloat(v, -v.f); break; }
        Fail();
        return false;
    case '+':
        if (v.type == kValueNull) { SetInt(v, 0); break; }
        if (v.type == kValueBool) { SetInt(v, v.b ? 1 : 0); break; }
        if (IsNumeric(v)) break;
        Fail();
        return false;
    // clang-format on
    case '~':
        // ~ is the one prefix that writes back: ~x flips x's bits, stores them in x and keeps the
        // name, so the result can still be assigned.
        if (v.type != kValueInt) {
            Fail();
            return false;
        }
        v.i = ~v.i;
        if (!v.name.empty()) Store(v);
        return true;
    default:  // '*': the string names the variable that becomes the operand
        if (v.type != kValueString) {
            Fail();
            return false;
        }
        // The string becomes a reference that whoever uses the value will fetch, so *"a" = 1
        // assigns a.
        v = ScriptValue::Reference(std::move(v.text));
        return true;
    }
    // Results of - and + drop the name, so -a = 1 fails.
    v.name.clear();
    return true;
}

bool ExpressionEvaluator::ApplyNot(ScriptValue& v) {
    if (v.type == kValueBool) SetBool(v, !v.b);
    else if (v.type == kValueInt) SetBool(v, v.i == 0);
    else if (v.type == kValueFloat) SetBool(v, v.f == 0.0f);
    else {
        // Null and strings have no not here, so !"" and !null fail.
        Fail();
        return false;
    }
    return true;
}

bool ExpressionEvaluator::ApplyIndex(ScriptValue& v, const ScriptValue& index) {
    int32_t i = 0;
    bool ok = v.type == kValueString;
    switch (index.type) {
    case kValueNull: break;
    case kValueBool: i = index.b ? 1 : 0; break;
    case kValueInt: i = index.i; break;
    // A float index is cut, so "abc"[1.9] is "b"; a null index counts as 0.
    case kValueFloat: i = TruncateToInt32(index.f); break;
    default: ok = false; break;
    }
    // A non-string, a negative index or an index at or past the end gives null and fails: "abc"[3]
    // is an error.
    if (!ok || i < 0 || static_cast<size_t>(i) >= v.text.size()) {
        SetNull(v);
        v.name.clear();
        Fail();
        return false;
    }
    // One byte is taken, so an index into a double-byte character gives half of it.
    SetString(v, std::string(1, v.text[static_cast<size_t>(i)]));
    v.name.clear();
    return true;
}

bool ExpressionEvaluator::ApplyFunction(std::string_view f, ScriptValue& a, ScriptValue& b) {
    bool ok = true;
    if (f == "abs") {
        if (a.type == kValueInt) SetInt(a, a.i < 0 ? WrappingNeg(a.i) : a.i);
        else if (a.type == kValueFloat) SetFloat(a, std::fabs(a.f));
        else ok = false;
    } else if (f == "max" || f == "min") {
        const bool max = f == "max";
        // max and min want two ints or two floats, so max(1, 2.0) fails.
        if (a.type == kValueInt && b.type == kValueInt) SetInt(a, max ? std::max(a.i, b.i) : std::min(a.i, b.i));
        else if (a.type == kValueFloat && b.type == kValueFloat)
            SetFloat(a, max ? std::max(a.f, b.f) : std::min(a.f, b.f));
        else ok = false;
    } else if (f == "int") {
        int32_t i = 0;
        // int never fails: null, and any type not handled here, give 0.
        if (a.type == kValueBool) i = a.b ? 1 : 0;
        else if (a.type == kValueInt) i = a.i;
        else if (a.type == kValueFloat) i = TruncateToInt32(a.f);
        else if (a.type == kValueString) i = WrappingAtoi(a.text);
        SetInt(a, i);
    } else if (f == "float") {
        float v = 0.0f;
        double d = 0.0;
        // float never fails either: null, or a string ScanFloat cannot read, gives 0.0.
        if (a.type == kValueBool) v = a.b ? 1.0f : 0.0f;
        else if (a.type == kValueInt) v = static_cast<float>(a.i);
        else if (a.type == kValueFloat) v = a.f;
        else if (a.type == kValueString && ScanFloat(a.text, d)) v = static_cast<float>(d);
        SetFloat(a, v);
    } else if (f == "str") {
        // a is converted in place, and str never fails.
        ValueToText(a);
    } else if (f == "sign") {
        // sign(-0.0) is 0.0, because neither test holds.
        if (a.type == kValueInt) SetInt(a, (a.i > 0) - (a.i < 0));
        else if (a.type == kValueFloat) SetFloat(a, a.f > 0.0f ? 1.0f : a.f < 0.0f ? -1.0f : 0.0f);
        else ok = false;
    } else if (f == "fact") {
        if (a.type == kValueInt) SetInt(a, IntFactorial(a.i));
        else if (a.type == kValueFloat) SetFloat(a, FloatFactorial(a.f));
        else ok = false;
    } else if (f == "random") {
        // One draw whatever the arguments, so a bad call moves the sequence on too.
        const int r = CrtRand();
        if (a.type == kValueInt && b.type == kValueInt) {
            SetInt(a, WrappingAdd(a.i, ScaleCrtRand(r, WrappingSub(b.i, a.i))));
        } else if (IsNumeric(a) && IsNumeric(b)) {
            // A mix of int and float bounds is worked in floats.
            const float from = AsFloat(a);
            const float to = AsFloat(b);
            const int32_t step = ScaleCrtRand(r, kCrtRandMax);
            SetFloat(a, static_cast<float>(from + static_cast<double>(step) * (to - from) * 3.051851e-5));
        } else {
            ok = false;
        }
    } else if (f == "len") {
        // len counts bytes, so a double-byte character counts 2.
        if (a.type == kValueString) SetInt(a, static_cast<int32_t>(a.text.size()));
        else ok = false;
    } else if (f == "asc") {
        // asc gives the first byte as a signed char, so bytes from 0x80 up are negative; an empty
        // string gives null without failing.
        if (a.type != kValueString) ok = false;
        else if (a.text.empty()) SetNull(a);
        else SetInt(a, static_cast<signed char>(a.text[0]));
    } else if (f == "chr") {
        // chr keeps the low 8 bits, so chr(321) is the same as chr(65).
        if (a.type == kValueInt) SetString(a, std::string(1, static_cast<char>(a.i & 0xFF)));
        else ok = false;
    } else {  // sin, cos
        // sin and cos take floats only, so sin(0) fails while sin(0.0) is 0.0.
        if (a.type == kValueFloat) SetFloat(a, f == "sin" ? std::sin(a.f) : std::cos(a.f));
        else ok = false;
    }
    // Every function result drops the name, so a call cannot be assigned to.
    a.name.clear();
    if (!ok) Fail();
    return ok;
}
