/*
 * Evaluates expression texts against an ArchiveFile used as the variable store and pins down the
 * resulting value type, its ValueToText text and whether an error was reported. Eval builds a
 * fresh ExpressionEvaluator for each text, but the fixture's store lives for the whole test, so
 * assignments made by one Eval are seen by later ones in the same test. The table tests go through
 * Check, while the tests about side effects call Eval directly and inspect the store with
 * FindEntry. On an error the tables expect the value reached so far, not a reset value, which is
 * why most error rows still carry a type and text.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/script/expression_evaluator.h"
#include "media/archive/archive_file.h"
#include "platform/crt_rand.h"

namespace {

// One evaluation reduced to what the tests compare; error is true whenever the evaluator reports a
// nonnegative error offset.
struct Evaluated {
    int32_t type;
    std::string text;  // ValueToText of the result
    bool error;
};

// The store is passed by reference, so variables written here stay for the next call on the same
// fixture.
Evaluated Eval(ArchiveFile& store, const std::string& text) {
    ExpressionEvaluator evaluator(store, text);
    ScriptValue result = evaluator.Result();
    const int32_t type = result.type;
    return {type, ValueToText(result), evaluator.ErrorOffset() >= 0};
}

// Rows leave error out when the text must evaluate cleanly, since it defaults to false.
struct Case {
    const char* expression;
    int32_t type;
    const char* text;
    bool error = false;
};

class ExpressionTest : public ::testing::Test {
protected:
    ArchiveFile store;
    // All three expectations run for every row, and each streams the expression text so a failing
    // row names itself.
    void Check(const Case* cases, size_t count) {
        for (size_t k = 0; k < count; ++k) {
            const Case& c = cases[k];
            const Evaluated e = Eval(store, c.expression);
            EXPECT_EQ(e.type, c.type) << c.expression;
            EXPECT_EQ(e.text, c.text) << c.expression;
            EXPECT_EQ(e.error, c.error) << c.expression;
        }
    }
};

// The left operand's type decides the result type: a string on the left concatenates, while an int
// on the left converts a string operand ('3' gives 4), and bool and null count as numbers on the
// left. Float results print with six decimals. "1 << 33" giving 2 means the shift count acts
// modulo 32. "2 ** 3 ** 2" giving 512 means ** groups to the right, 2 ** 9.
TEST_F(ExpressionTest, OperatorTypeRules) {
    const Case cases[] = {
        {"'3' + 1", kValueString, "31"},
        {"1 + '3'", kValueInt, "4"},
        {"true + true", kValueInt, "2"},
        {"true + null", kValueInt, "1"},
        {"true + 1.5", kValueFloat, "2.500000"},
        {"1 + 1.5", kValueFloat, "2.500000"},
        {"1.5 + '2'", kValueFloat, "3.500000"},
        {"'a' + null", kValueString, "anull"},
        {"'a' + true", kValueString, "atrue"},
        {"'a' + 2", kValueString, "a2"},
        {"'a' + 0.5", kValueString, "a0.500000"},
        {"7 / 2", kValueInt, "3"},
        {"7.0 / 2", kValueFloat, "3.500000"},
        {"-7 / 2", kValueInt, "-3"},
        {"7 % 3", kValueInt, "1"},
        {"7 % 2.5", kValueFloat, "2.000000"},
        {"2 ** 10", kValueInt, "1024"},
        {"2 ** 3 ** 2", kValueInt, "512"},
        {"2 ** 0.5", kValueFloat, "1.414214"},
        {"5!", kValueInt, "120"},
        {"0!", kValueInt, "1"},
        {"-3!", kValueInt, "-3"},
        {"'ab' * 3", kValueString, "ababab"},
        {"'ab' * 0", kValueString, ""},
        {"6 & 3", kValueInt, "2"},
        {"true & false", kValueBool, "false"},
        {"6 | 3", kValueInt, "7"},
        {"6 ^ 3", kValueInt, "5"},
        {"1 << 33", kValueInt, "2"},
        {"-8 >> 1", kValueInt, "-4"},
        {"2 < 2.5", kValueBool, "true"},
        {"3 >= 3", kValueBool, "true"},
        {"true == 1", kValueBool, "true"},
        {"true == 'yes'", kValueBool, "false"},  // atoi of "yes" is 0
        {"'x' == 'x'", kValueBool, "true"},
        {"1 == 1.0", kValueBool, "true"},
        {"null == null", kValueBool, "true"},
        {"1 == null", kValueBool, "false"},
        {"1 != 2", kValueBool, "true"},
        {"-true", kValueInt, "-1"},
        {"+null", kValueInt, "0"},
        {"~5", kValueInt, "-6"},
        {"!0", kValueBool, "true"},
        {"!2.5", kValueBool, "false"},
    };
    Check(cases, std::size(cases));
}

// A type or syntax error stops evaluation and leaves the value built so far: "'a' - 1" yields 'a',
// "1 + null" yields 1. "missing + 1" yields the unloaded reference itself. In the built-in call
// rows, mixed argument types and a wrong argument count are errors that leave the first argument.
TEST_F(ExpressionTest, TypeErrorsStopSilently) {
    const Case cases[] = {
        {"'a' - 1", kValueString, "a", true},
        {"null + 1", kValueNull, "null", true},
        {"1 + null", kValueInt, "1", true},
        {"1 == 'a'", kValueInt, "1", true},
        {"1.5 & 1", kValueFloat, "1.500000", true},
        {"true ^ true", kValueBool, "true", true},
        {"missing + 1", kValueReference, "missing", true},
        {"!'a'", kValueString, "a", true},
        {"1 )", kValueInt, "1", true},
        {"(1 ]", kValueInt, "1", true},
        {"1 +", kValueInt, "1", true},
        {"len", kValueNull, "null", true},
        {"max(1, 2.0)", kValueInt, "1", true},
        {"abs(1, 2)", kValueInt, "1", true},
    };
    Check(cases, std::size(cases));
}

TEST_F(ExpressionTest, PrecedenceQuirks) {
    // The first two rows show == taking only the next operand on its right, while + on its left
    // binds first. The last row shows that comma and semicolon both separate statements, the last
    // one giving the result.
    const Case cases[] = {
        {"1 + 2 == 3", kValueBool, "true"}, {"2 == 1 + 1", kValueInt, "1"},  // (2 == 1) + 1
        {"1 + 2 * 3", kValueInt, "7"},      {"2 * 3!", kValueInt, "720"},    // the factorial binds looser than *
        {"-2 ** 2", kValueInt, "-4"},       {"1 < 2 < 3", kValueBool, "true", true},  // bool < int is an error
        {"(1 + 2) * 3", kValueInt, "9"},    {"1, 2; 3", kValueInt, "3"},
    };
    Check(cases, std::size(cases));
}

TEST_F(ExpressionTest, NumbersAndStrings) {
    // A leading 0 reads as octal (012 is 10). An index is truncated (1.9 reads as 1). An index
    // outside the string gives null with an error.
    const Case cases[] = {
        {"0x1F", kValueInt, "31"},
        {"012", kValueInt, "10"},
        {"1.5e1", kValueFloat, "15.000000"},
        {"\"a'b\"", kValueString, "a'b"},
        {"''", kValueString, ""},
        {"'abc'[1]", kValueString, "b"},
        {"'abc'[5]", kValueNull, "null", true},
        {"'abc'[-1]", kValueNull, "null", true},
        {"'abc'[1.9]", kValueString, "b"},
    };
    Check(cases, std::size(cases));
}

// Results mostly follow the argument type, and trigonometric functions accept only floats, so
// sin(0) is an error. chr(321) gives 'A' because the code is taken modulo 256: 321 - 256 = 65. asc
// of the byte 0xff gives -1, so bytes are read as signed, while asc('') gives null without an
// error.
TEST_F(ExpressionTest, BuiltInFunctions) {
    const Case cases[] = {
        {"abs(-3)", kValueInt, "3"},
        {"abs(-1.5)", kValueFloat, "1.500000"},
        {"max(2, 5)", kValueInt, "5"},
        {"min(2.5, 0.5)", kValueFloat, "0.500000"},
        {"int(2.9)", kValueInt, "2"},
        {"int('12x')", kValueInt, "12"},
        {"int(true)", kValueInt, "1"},
        {"float(3)", kValueFloat, "3.000000"},
        {"float('2.5')", kValueFloat, "2.500000"},
        {"str(12)", kValueString, "12"},
        {"str(nothing)", kValueString, "nothing"},
        {"sign(-7)", kValueInt, "-1"},
        {"sign(0.0)", kValueFloat, "0.000000"},
        {"fact(4)", kValueInt, "24"},
        {"len('abc')", kValueInt, "3"},
        {"asc('A')", kValueInt, "65"},
        {"asc('\xff')", kValueInt, "-1"},
        {"asc('')", kValueNull, "null"},
        {"chr(65)", kValueString, "A"},
        {"chr(321)", kValueString, "A"},
        {"sin(0.0)", kValueFloat, "0.000000"},
        {"cos(0.0)", kValueFloat, "1.000000"},
        {"sin(0)", kValueInt, "0", true},
    };
    Check(cases, std::size(cases));
}

// A bare name evaluates to its reference text, so each check adds 0 or '' to force a load. "~y"
// writes its result back to y, 3 becoming -4. "*p = 9" stores into the variable named by p's
// string. A null assignment is an error and stores nothing, and assigning to a literal is an
// error.
TEST_F(ExpressionTest, AssignmentsStoreTypedVariables) {
    Eval(store, "x = 5, x += 2");
    EXPECT_EQ(Eval(store, "x").text, "x");  // a bare reference is not loaded
    EXPECT_EQ(Eval(store, "x + 0").text, "7");
    Eval(store, "s = 'a', s += 1");
    EXPECT_EQ(Eval(store, "s + ''").text, "a1");
    Eval(store, "a = 1 = 2");  // both assignments go to a
    EXPECT_EQ(Eval(store, "a + 0").text, "2");
    EXPECT_TRUE(Eval(store, "n = null").error);
    EXPECT_EQ(store.FindEntry("n"), nullptr);
    EXPECT_TRUE(Eval(store, "3 = 4").error);
    Eval(store, "y = 3, ~y");
    EXPECT_EQ(Eval(store, "y + 0").text, "-4");
    Eval(store, "p = 'x', *p = 9");
    EXPECT_EQ(Eval(store, "x + 0").text, "9");
    Eval(store, "d = 10, d -= 4");
    EXPECT_EQ(Eval(store, "d + 0").text, "6");
}

// The result of || and && is the operand that decided it ('x', 3), not a bool. The operand that is
// not needed is never evaluated, so the assignment to b never happens.
TEST_F(ExpressionTest, LogicSkipsTheUnusedOperand) {
    Eval(store, "a = 1 || (b = 2), c = 3");
    EXPECT_EQ(Eval(store, "a + 0").text, "1");
    EXPECT_EQ(store.FindEntry("b"), nullptr);
    EXPECT_EQ(Eval(store, "c + 0").text, "3");
    EXPECT_EQ(Eval(store, "0 && (b = 2)").text, "0");
    EXPECT_EQ(store.FindEntry("b"), nullptr);
    EXPECT_EQ(Eval(store, "0 || 'x'").text, "x");
    EXPECT_EQ(Eval(store, "2 && 3").text, "3");
}

TEST_F(ExpressionTest, ConditionalEvaluatesOneBranch) {
    // An unset variable counts as false, so the else branch is taken.
    EXPECT_EQ(Eval(store, "flag ? 'yes' : 'no'").text, "no");
    EXPECT_EQ(Eval(store, "1 ? 'yes' : 'no'").text, "yes");
    Eval(store, "1 ? (t = 1) : (f = 1)");
    EXPECT_NE(store.FindEntry("t"), nullptr);
    EXPECT_EQ(store.FindEntry("f"), nullptr);
    // A conditional with no condition before ? is a syntax error.
    EXPECT_TRUE(Eval(store, "? 1 : 2").error);
}

// Int arithmetic wraps as 32-bit two's complement. INT_MIN / -1 gives INT_MIN and INT_MIN % -1
// gives 0 instead of trapping. Integer division or remainder by zero, including by false, is an
// error, while float division by zero gives inf.
TEST_F(ExpressionTest, IntegerEdgesWrapAndDivisionByZeroFails) {
    const Case cases[] = {
        {"2147483647 + 1", kValueInt, "-2147483648"},
        {"65536 * 65536", kValueInt, "0"},
        {"-2147483647 - 2", kValueInt, "2147483647"},
        {"-(-2147483647 - 1)", kValueInt, "-2147483648"},
        {"(-2147483647 - 1) / -1", kValueInt, "-2147483648"},
        {"(-2147483647 - 1) % -1", kValueInt, "0"},
        {"abs(-2147483647 - 1)", kValueInt, "-2147483648"},
        {"1 / 0", kValueInt, "1", true},
        {"1 % 0", kValueInt, "1", true},
        {"1 / false", kValueInt, "1", true},
        {"2 ** 40", kValueInt, "-2147483648"},
        {"1.0 / 0", kValueFloat, "inf"},
    };
    Check(cases, std::size(cases));
    // The division by zero ends the whole text, so neither q nor the later r is stored.
    Eval(store, "z = 0, q = 5 / z, r = 1");
    EXPECT_EQ(store.FindEntry("q"), nullptr);
    EXPECT_EQ(store.FindEntry("r"), nullptr);  // the error ends the text
}

TEST_F(ExpressionTest, FactorialAlwaysEnds) {
    // 34! is 0 because it holds 32 factors of two (17 + 8 + 4 + 2 + 1), and 2147483647! must also
    // return 0. A float factorial leaves values below 2 unchanged, 0.5 and -1.5 alike, and 40.0!
    // overflows float to inf, since 40! is about 8e47.
    EXPECT_EQ(Eval(store, "12!").text, "479001600");
    EXPECT_EQ(Eval(store, "13!").text, "1932053504");  // modulo 2^32
    EXPECT_EQ(Eval(store, "34!").text, "0");
    EXPECT_EQ(Eval(store, "2147483647!").text, "0");
    EXPECT_EQ(Eval(store, "5.0!").text, "120.000000");
    EXPECT_EQ(Eval(store, "0.5!").text, "0.500000");
    EXPECT_EQ(Eval(store, "40.0!").text, "inf");
    EXPECT_EQ(Eval(store, "fact(1e30.0)").error, true);  // not a number token
    EXPECT_EQ(Eval(store, "fact(100000000000000000000000000000.0)").text, "inf");
    EXPECT_EQ(Eval(store, "(-1.5)!").text, "-1.500000");
}

TEST_F(ExpressionTest, DeepNestingIsAnErrorNotACrash) {
    // A hundred thousand levels of parentheses or unary minus must produce an error rather than
    // exhaust the stack.
    const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
    EXPECT_TRUE(Eval(store, deep).error);
    EXPECT_TRUE(Eval(store, std::string(100000, '-') + "1").error);
    // Repeating a nonempty string two billion times is refused, while an empty string repeats to
    // nothing without error.
    EXPECT_TRUE(Eval(store, "'ab' * 2000000000").error);
    EXPECT_EQ(Eval(store, "'' * 2000000000").text, "");
}

// Strings stop at a mebibyte, and one evaluation does at most its limit of text work:
// what would go over it is an error, and the statements after it do not run.
TEST_F(ExpressionTest, StringsAndTextWorkAreBounded) {
    // 'ab' * 524288 is exactly 1048576 bytes, the largest string allowed; one more repeat, or
    // appending 'c' to s, exceeds it.
    EXPECT_FALSE(Eval(store, "s = 'ab' * 524288, len(s)").error);
    EXPECT_EQ(Eval(store, "len(s)").text, "1048576");
    EXPECT_TRUE(Eval(store, "'ab' * 524289").error);
    EXPECT_TRUE(Eval(store, "s + 'c'").error);
    EXPECT_EQ(Eval(store, "'abc' * 3").text, "abcabcabc");
    EXPECT_EQ(Eval(store, "'ab' * 1").text, "ab");

    // Each assignment loads s and stores a copy, two mebibytes per statement, so the evaluation's
    // text-work limit is hit partway through.
    const Evaluated copies = Eval(store, "a = s, b = s, c = s, d = s, e = s, done = 1");
    EXPECT_TRUE(copies.error) << "ten mebibytes of loads and stores in one evaluation";
    // The assignment to a completed before the limit was reached.
    EXPECT_EQ(Eval(store, "a == s").text, "true");
    EXPECT_EQ(Eval(store, "done").type, kValueReference) << "the statements after the error do not run";
    EXPECT_FALSE(Eval(store, "a == s && b == s").error) << "each evaluation has a limit of its own";
}

TEST_F(ExpressionTest, RandomUsesTheRuntimeSequence) {
    CrtSrand(1);                                          // 41, 18467, 6334
    EXPECT_EQ(Eval(store, "random(1, 7)").text, "1");     // 1 + (41 * 6 >> 15)
    EXPECT_EQ(Eval(store, "random(1, 7)").text, "4");     // 1 + (18467 * 6 >> 15)
    EXPECT_EQ(Eval(store, "random(0, 100)").text, "19");  // 6334 * 100 >> 15
    // Every draw from random(1, 7) stays in 1..6, so the upper bound is exclusive.
    for (int i = 0; i < 200; ++i) {
        ScriptValue r = ExpressionEvaluator(store, "random(1, 7)").Result();
        ASSERT_GE(r.i, 1);
        ASSERT_LE(r.i, 6);
    }
    // A float first argument makes the result a float in [0, 1).
    const ScriptValue f = ExpressionEvaluator(store, "random(0.0, 1)").Result();
    EXPECT_EQ(f.type, kValueFloat);
    EXPECT_GE(f.f, 0.0f);
    EXPECT_LT(f.f, 1.0f);
}

}  // namespace
