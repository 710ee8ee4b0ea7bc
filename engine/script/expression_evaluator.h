#pragma once
// The expression language of EVAL and IB: statements, assignments, arithmetic,
// comparisons, logic, a conditional, string indexing and built-in functions over the
// variable store. A recursive-descent parser that evaluates as it parses; operands that
// must be skipped are parsed with evaluation off. Errors stop the evaluation silently.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/script/script_value.h"
#include "engine/script/script_work.h"

class ArchiveFile;

class ExpressionEvaluator {
public:
    // Evaluates the whole text at once. Variables loaded and stored and strings built count
    // as the work of the runner's step (or, without one, of this evaluation alone): what
    // would take it over its limit is an error.
    ExpressionEvaluator(ArchiveFile& store, std::string_view text, ScriptWork* work = nullptr);

    // The value of the last statement (on an error, what the failing statement held).
    const ScriptValue& Result() const { return result_; }
    ScriptValue& Result() { return result_; }
    // The text offset of the first error, or -1.
    int32_t ErrorOffset() const { return errorOffset_; }

private:
    enum class Op;

    ScriptValue Statements(char opener, bool run);
    ScriptValue Assignment(bool run);
    ScriptValue Conditional(bool run);
    ScriptValue Logic(bool run);
    // The comparisons, shifts, "+", "-" and the bitwise operators: one level, all of equal
    // precedence, left to right.
    ScriptValue CompareShiftAddBitwise(bool run);
    ScriptValue Factorial(bool run);
    ScriptValue Multiplicative(bool run);
    ScriptValue Prefix(bool run);
    ScriptValue Power(bool run);
    ScriptValue Primary(bool run);
    ScriptValue Number();
    ScriptValue StringLiteral();
    ScriptValue Name(bool run);
    ScriptValue Call(std::string_view function, bool run);

    bool ApplyBinary(Op op, ScriptValue& left, const ScriptValue& right);
    bool ApplyUnary(char op, ScriptValue& value);
    bool ApplyNot(ScriptValue& value);
    bool ApplyIndex(ScriptValue& value, const ScriptValue& index);
    bool ApplyFunction(std::string_view function, ScriptValue& a, ScriptValue& b);
    void Load(ScriptValue& value);
    bool Store(const ScriptValue& value);
    // Counts the bytes of the work; false (an error) when the limit is reached.
    bool TakeWork(size_t bytes);

    // One of "==", "!=", "<", "<=", ">", ">=", "<<", ">>", "+", "-", "&", "|", "^" at the
    // position (with its length), or none.
    bool MatchCompareShiftAddBitwise(Op& op, size_t& length) const;
    void SkipBlanks();
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Current() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    char Next() const { return pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0'; }
    void Fail();
    bool Enter();  // false (an error) when groups and prefixes nest too deep

    ArchiveFile& store_;
    ScriptWork ownWork_;
    ScriptWork* work_;
    std::string_view text_;
    size_t pos_ = 0;
    int32_t errorOffset_ = -1;
    bool failed_ = false;
    int depth_ = 0;
    ScriptValue result_;
};
