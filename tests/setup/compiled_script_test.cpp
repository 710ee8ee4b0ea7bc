#include "setup/compiled_script.h"

#include <climits>

#include "setup/setup_dialog.h"
#include "tests/setup/script_fixture.h"

namespace {

// Runs the main script "Quenfold.QSD" of the current folder to its Select or Exit.
struct DialogRun {
    RecordingWindow window;
    SetupDialog dialog{window};
    SetupDialog::RunEnd Run() {
        dialog.Script().OpenScript("Quenfold.QSD");
        return dialog.RunToSelect();
    }
    std::string Var(const char* name) { return dialog.Script().GetVariable(name); }
};

TEST(CompiledScript, LabelsAndCallsAcrossFilesNamedInMixedCase) {
    InFolder folder;
    Assemble(kDefines + Utf8(u8R"(
Set Trace "main"
Call "sub.qsd:Work"
Append Trace ",back"
Goto "Sub.Qsd:Tail"
Set Trace "not reached"
Done:
Append Trace ",done"
Select
)"),
             folder.Dir().File("Quenfold.QSD"));
    // The file on disk has yet another letter case; names resolve without regard to it.
    Assemble(kDefines + Utf8(u8R"(
Set Never "1"
Work:
Append Trace ",work"
Call "Inner"
Return
Inner:
Append Trace ",inner"
Return
Tail:
Append Trace ",tail"
Goto "QUENFOLD.QSD:Done"
)"),
             folder.Dir().File("SUB.qsd"));

    DialogRun run;
    EXPECT_EQ(run.Run(), SetupDialog::RunEnd::Select);
    EXPECT_EQ(run.Var("Trace"), "main,work,inner,back,tail,done");
    EXPECT_EQ(run.Var("Never"), "");
    EXPECT_TRUE(run.window.messages.empty());
}

TEST(CompiledScript, EveryIntegerOperator) {
    struct Case {
        const char* op;
        int32_t a, b, result, aAfter;
    };
    const Case cases[] = {
        {"+", 7, 3, 10, 7},
        {"+", INT_MAX, 1, INT_MIN, INT_MAX},
        {"-", INT_MIN, 1, INT_MAX, INT_MIN},
        {"*", 0x10000, 0x10000, 0, 0x10000},
        {"*", -6, 7, -42, -6},
        {"/", -7, 2, -3, -7},
        {"%", -7, 2, -1, -7},
        {"&", 12, 10, 8, 12},
        {"|", 12, 10, 14, 12},
        {"^", 12, 10, 6, 12},
        {"<<", 1, 33, 2, 1},
        {"<<", 1, 31, INT_MIN, 1},
        {">>", -16, 2, -4, -16},
        {">>", -16, 34, -4, -16},
        {"<", 1, 2, 1, 1},
        {">", 1, 2, 0, 1},
        {"<=", 2, 2, 1, 2},
        {">=", 1, 2, 0, 1},
        {"==", 5, 5, 1, 5},
        {"!=", 5, 5, 0, 5},
        {"=", 5, 9, 9, 9},
        {"+=", 7, 3, 10, 10},
        {"-=", 7, 3, 4, 4},
        {"*=", 7, 3, 21, 21},
        {"/=", 7, 2, 3, 3},
        {"%=", 7, 4, 3, 3},
        {"&=", 7, 3, 3, 3},
        {"|=", 4, 3, 7, 7},
        {"^=", 7, 3, 4, 4},
        {"<<=", 1, 4, 16, 16},
        {">>=", -64, 4, -4, -4},
        {"+=  and more", 7, 3, 10, 10},  // only the first four bytes count
        {"+= x", 7, 3, 0, 7},
        {"**", 7, 3, 0, 7},
        {"", 7, 3, 0, 7},
        // By zero: 0, and a stays; INT_MIN / -1 wraps to INT_MIN, its remainder is 0.
        {"/", 5, 0, 0, 5},
        {"%", 5, 0, 0, 5},
        {"/=", 5, 0, 0, 5},
        {"%=", 5, 0, 0, 5},
        {"/", INT_MIN, -1, INT_MIN, INT_MIN},
        {"%", INT_MIN, -1, 0, INT_MIN},
        {"/=", INT_MIN, -1, INT_MIN, INT_MIN},
        {"%=", INT_MIN, -1, 0, 0},
        {"/", INT_MIN, 1, INT_MIN, INT_MIN},
        {"%", -7, -2, -1, -7},
    };
    for (const Case& c : cases) {
        int32_t a = c.a;
        EXPECT_EQ(CompiledScript::EvaluateOperator(a, c.b, c.op), c.result) << c.a << " " << c.op << " " << c.b;
        EXPECT_EQ(a, c.aAfter) << c.a << " " << c.op << " " << c.b;
    }
}

// The statements give the operators' values; a division or remainder by zero is 0 with no
// result text, in If, Eval and Cal alike.
TEST(CompiledScript, OperatorStatements) {
    InFolder folder;
    Assemble(kDefines + Utf8(u8R"(
Set X "7"
Eval X "+=" 3
Set Y "7"
Eval Y "+" 3
Cal R 7 "-" 10
Set Z 5
Eval Z "/=" 0
Set EvalResult _
Cal D 7 "/" 0
Set CalResult _
Cal P Z "%=" 0
Set M "-2147483648"
Cal Q M "/=" -1
Cal N M "%" -1
If 1 "/" 0 "Mark"
Set IfResult _
If 7 "%" 0 "Mark"
If 1 "??" 1 "Mark"
If 2 ">" 1 "Mark"
If M "/" -1 "Mark"
Select
Mark:
Append Marks "m"
Return
)"),
             folder.Dir().File("Quenfold.QSD"));
    DialogRun run;
    EXPECT_EQ(run.Run(), SetupDialog::RunEnd::Select);
    EXPECT_EQ(run.Var("X"), "10");
    EXPECT_EQ(run.Var("Y"), "7");
    EXPECT_EQ(run.Var("R"), "-3");
    EXPECT_EQ(run.Var("Z"), "5");
    EXPECT_EQ(run.Var("EvalResult"), "");
    EXPECT_EQ(run.Var("D"), "0");
    EXPECT_EQ(run.Var("CalResult"), "");
    EXPECT_EQ(run.Var("P"), "0");
    EXPECT_EQ(run.Var("Q"), "-2147483648");
    EXPECT_EQ(run.Var("M"), "-2147483648");
    EXPECT_EQ(run.Var("N"), "0");
    EXPECT_EQ(run.Var("IfResult"), "");
    EXPECT_EQ(run.Var("Marks"), "mm");  // 2 > 1 and INT_MIN / -1
}

TEST(CompiledScript, ResultVariablesShift) {
    InFolder folder;
    // Results: an unknown keyword (A), none, a copy error (B); then snapshots and Select.
    Assemble(kDefines + RawKeywordStatement("Unknown") + Utf8(u8R"(
Set X 1
Copy "Missing.txt" "Nowhere"
Set Snap ___
Set Snap2 ___
Select
)"),
             folder.Dir().File("Quenfold.QSD"));
    DialogRun run;
    EXPECT_EQ(run.Run(), SetupDialog::RunEnd::Select);
    // When Snap was set, "___" held the first result; when Snap2 was, the second (none).
    EXPECT_EQ(run.Var("Snap"), "未定義識別子です。");
    EXPECT_EQ(run.Var("Snap2"), "");
    EXPECT_EQ(run.Var("_"), "Select");
    EXPECT_EQ(run.Var("__"), "");
    EXPECT_EQ(run.Var("___"), "");
}

TEST(CompiledScript, TypeMismatchConsumesTheTypeByteOnly) {
    InFolder folder;
    // Set's first operand has type 7: the statement fails, and the next one starts right
    // after that byte.
    Assemble(kDefines + Utf8(u8R"(
Set
.bytes 07
Set Y 1
Set After __
Select
)"),
             folder.Dir().File("Quenfold.QSD"));
    DialogRun run;
    EXPECT_EQ(run.Run(), SetupDialog::RunEnd::Select);
    EXPECT_EQ(run.Var("Y"), "1");
    EXPECT_EQ(run.Var("After"), "Set: 定義対象不明");
}

TEST(CompiledScript, CoreEdgeCases) {
    InFolder folder;
    // "Exit" is not bound yet: it is an unknown keyword and the run goes on.
    Assemble(RawKeywordStatement("Exit") + Utf8(u8R"(
define Set 23
define Return 0x10000002
define Goto 0x10000001
define IfString 28
define Select 0x10000201
Set Before _
Return
Set Missing Nothing
Goto "Next"
Set Skipped 1
Next:
IfString "abc" "==" "ABC" "Hit"
IfString "abc" "" "abc" "Hit"
define Put 23
Put Rebound "yes"
Select
Hit:
Set Hits "1"
Return
)"),
             folder.Dir().File("Quenfold.QSD"));
    DialogRun run;
    EXPECT_EQ(run.Run(), SetupDialog::RunEnd::Select);
    EXPECT_TRUE(run.window.messages.empty()) << run.window.messages[0];
    EXPECT_EQ(run.Var("Before"), "");  // define gives no result
    EXPECT_EQ(run.Var("Missing"), "");
    EXPECT_EQ(run.Var("Skipped"), "");
    EXPECT_EQ(run.Var("Hits"), "1");
    EXPECT_EQ(run.Var("Rebound"), "yes");
}

TEST(CompiledScript, UnknownLabelMovesNowhere) {
    InFolder folder;
    Assemble(kDefines + Utf8(u8R"(
Goto "NoSuchLabel"
Set Same "1"
Goto "OTHER.QSD:NoSuchLabel"
Select
)"),
             folder.Dir().File("Quenfold.QSD"));
    Assemble(kDefines + "Set Other \"1\"\nSelect\n", folder.Dir().File("OTHER.QSD"));
    DialogRun run;
    EXPECT_EQ(run.Run(), SetupDialog::RunEnd::Select);
    EXPECT_EQ(run.Var("Same"), "1");
    EXPECT_EQ(run.Var("Other"), "1");  // continued at the other file's first statement
}

// Each broken script ends the run with Exit and one message naming the file.
TEST(CompiledScript, BrokenScriptsEndTheRun) {
    struct Case {
        const char* what;
        std::string source;  // empty: no main script at all
        const char* named;
    };
    const Case cases[] = {
        {"missing main script", "", "Quenfold.QSD"},
        {"runs off its end", kDefines + "Set X 1\n", "Quenfold.QSD"},
        {"call into a missing file", kDefines + "Call \"NOPE.QSD:Start\"\nSelect\n", "NOPE.QSD"},
        {"goto into a missing file", kDefines + "Goto \"Nope.qsd:Start\"\nSelect\n", "NOPE.QSD"},
        {"string longer than the file", kDefines + "Set X\n.bytes 02 10 41 42\n", "Quenfold.QSD"},
        {"integer cut short", kDefines + "Set X\n.bytes 01 05 00\n", "Quenfold.QSD"},
        {"calls itself without returning", kDefines + "Self:\nCall \"Self\"\n", "Quenfold.QSD"},
    };
    for (const Case& c : cases) {
        InFolder folder;
        if (!c.source.empty()) Assemble(c.source, folder.Dir().File("Quenfold.QSD"));
        DialogRun run;
        EXPECT_EQ(run.Run(), SetupDialog::RunEnd::Exit) << c.what;
        ASSERT_EQ(run.window.messages.size(), 1u) << c.what;
        EXPECT_NE(run.window.messages[0].find(c.named), std::string::npos) << c.what << ": " << run.window.messages[0];
        // The run stays ended.
        EXPECT_EQ(run.dialog.Script().ExecuteStatement(), std::optional<std::string>("Exit"));
        EXPECT_EQ(run.window.messages.size(), 1u);
    }
}

TEST(CompiledScript, OpenScriptRejectsWrongMagicAndTruncatedLabels) {
    InFolder folder;
    ASSERT_TRUE(WriteFileBytes(folder.Dir().File("a.qsd"), std::string("QSD\1\0", 5)));
    ASSERT_TRUE(WriteFileBytes(folder.Dir().File("b.qsd"), std::string("QSD\0\5Start\1\0", 12)));
    ASSERT_TRUE(WriteFileBytes(folder.Dir().File("c.qsd"), std::string("QSD\0\0", 5)));
    CompiledScript script;
    EXPECT_EQ(script.OpenScript("a.qsd"), 2);
    EXPECT_EQ(script.OpenScript("b.qsd"), 2);
    EXPECT_EQ(script.OpenScript("c.qsd"), 0);
}

}  // namespace
