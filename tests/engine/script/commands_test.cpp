/*
 * Tests for the script engine's tags, variable commands, integer operators, argument readers and
 * command dispatch, plus archive patching and the kovtool script runner. Most tests build a
 * ScriptFixture, run tag text through it, and check the text the recording layout drew or the
 * variables left behind. Dispatch tests register RecordingFamily objects to see which commands
 * reach a family and whether the step goes on. Archive tests write files into a TempDir with
 * ArchiveFile, and some check them with outside programs (mkdir, a Python codec, the built
 * kovtool).
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <span>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/script/command_table.h"
#include "engine/script/integer_operator.h"
#include "platform/crt_rand.h"
#include "tests/engine/script/script_fixture.h"
#include "tests/support/test_support.h"

namespace {

// Quoted SF values keep their spaces, and INCF/DECF start an unset variable from 0, so e reaches 2
// after two INCFs. IF takes No because flag was never set.
TEST(CoreTagsTest, VariablesJumpsAndPrinting) {
    ScriptFixture f;
    EXPECT_EQ(f.RunText("<SF Name Taro><PF Name>"), "Taro");
    f.RunText("<SF a \"x y\"><SF b 'p q'><INCF c><DECF d><INCF e><INCF e>");
    EXPECT_EQ(f.Str("a"), "x y");
    EXPECT_EQ(f.Str("b"), "p q");
    EXPECT_EQ(f.Str("c"), "1");
    EXPECT_EQ(f.Str("d"), "-1");
    EXPECT_EQ(f.Str("e"), "2");
    f.AddLabel("No", "no");
    f.AddLabel("Yes", "yes");
    f.AddLabel("two words", "spaced");
    f.AddLabel("'q", "apostrophe");
    // The drawn text is cleared before each jump so RunText returns only that run's output.
    f.layout.ClearEvents();
    EXPECT_EQ(f.RunText("<IF flag 1 Yes No>"), "no");
    f.layout.ClearEvents();
    EXPECT_EQ(f.RunText("<J \"two words\">"), "spaced");
    f.layout.ClearEvents();
    EXPECT_EQ(f.RunText("<J 'q x'>"), "apostrophe");
    f.layout.ClearEvents();
    // Printing a variable that holds a tag runs the tag; the jump then drops the rest of the text,
    // so "ignored" is never drawn.
    f.engine.SetStr("v", "<J Yes>");
    EXPECT_EQ(f.RunText("<PF v>ignored"), "yes");
    f.layout.ClearEvents();
    f.engine.SetStr("target", "Yes");
    EXPECT_EQ(f.RunText("<JF target>"), "yes");
    f.RunText("<DF a>");
    EXPECT_EQ(f.Str("a"), "<missing>");
    // DF with no name empties the whole variable store, not just one entry.
    f.RunText("<DF>");
    EXPECT_EQ(f.engine.VariableStore().EntryCount(), 0u);
}

TEST(CoreTagsTest, RandomAndLock) {
    ScriptFixture f;
    CrtSrand(1);
    f.RunText("<RF r 6><RF z>");
    EXPECT_EQ(f.Str("r"), "0");  // 41 * 6 >> 15
    // RF with no range stores 0.
    EXPECT_EQ(f.Str("z"), "0");
    for (int i = 0; i < 50; ++i) {
        f.RunText("<RF r 6>");
        int32_t v = -1;
        f.engine.GetInt("r", v);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 5);
    }
    f.engine.Pending().Assign("<LOCK 19>abc");
    f.engine.Run(10.0, 3);
    EXPECT_EQ(f.engine.TextLock(), 19);
    EXPECT_EQ(f.layout.DrawnText(), "");  // the credit was zeroed by LOCK
}

// SS writes the labels to a file. AS adds that file's labels to g's own, so A and B are both
// present. LS replaces g's labels, so B is gone.
TEST(CoreTagsTest, LoadAppendAndSaveScriptArchives) {
    TempDir dir;
    ScriptFixture f;
    f.AddLabel("A", "a");
    f.RunText("<SS " + dir.File("s.tda") + ">");
    ScriptFixture g;
    g.AddLabel("B", "b");
    g.RunText("<AS " + dir.File("s.tda") + ">");
    EXPECT_NE(g.engine.ScriptArchive().FindEntry("A"), nullptr);
    EXPECT_NE(g.engine.ScriptArchive().FindEntry("B"), nullptr);
    g.RunText("<LS " + dir.File("s.tda") + ">");
    EXPECT_EQ(g.engine.ScriptArchive().FindEntry("B"), nullptr);
}

// An archive that cannot be read whole changes no label: it is read aside and taken only
// when it loaded (a missing file, a cut one, a folder).
TEST(CoreTagsTest, ArchivesThatCannotBeReadLeaveTheLabels) {
    // The cut file keeps only the first 30 bytes of a valid archive, and folder.tda is a
    // directory. The loop tries each of these with both AS and LS.
    TempDir dir;
    ArchiveFile good;
    good.WriteString("B", std::string(100, 'b'));
    ASSERT_EQ(good.Save(dir.File("good.tda")), 0);
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(dir.File("good.tda"), bytes));
    ASSERT_TRUE(WriteFileBytes(dir.File("cut.tda"), bytes.substr(0, 30)));
    ASSERT_EQ(RunProgram({"mkdir", dir.File("folder.tda")}).exitCode, 0);
    for (const char* tag : {"AS", "LS"}) {
        for (const char* file : {"cut.tda", "missing.tda", "folder.tda"}) {
            SCOPED_TRACE(std::string(tag) + " " + file);
            ScriptFixture f;
            f.AddLabel("A", "a");
            // A still jumps afterwards, and B from the good archive never appears, so a failed
            // load leaves the old labels whole.
            EXPECT_EQ(f.RunText("<" + std::string(tag) + " " + dir.File(file) + "><J A>"), "a");
            EXPECT_EQ(f.engine.ScriptArchive().FindEntry("B"), nullptr);
        }
    }
}

// A negative type marks a script whose result is not stored. For those cases the test checks only
// that the value's type is kValueReference.
struct Assignment {
    const char* script;
    const char* variable;
    int32_t type;
    const char* text;
};

TEST(VariableCommandsTest, ResultsByCase) {
    // Worked results: a single operand stays a string, while 5 + 3 becomes the integer 8. A
    // non-numeric argument to + adds nothing (1 abc 3 gives 4), and - takes the rest from the
    // first (10-3-2=5). SMID counts from 0 (abcdef 2 3 gives cde). SFIN returns a byte index or
    // -1. SREP replaces without overlap, left to right (aaa gives ba). RRF r 4 gives 4 because a
    // single bound n reads as the range n..n+1. SACL pads its index to two digits in the variable
    // name.
    const Assignment cases[] = {
        {"<= x 5>", "x", kValueString, "5"},
        {"<= x 5 + 3>", "x", kValueInt, "8"},
        {"<SF a 2><= x a LT 3>", "x", kValueInt, "1"},
        {"<= x 7 / 0>", "x", -1, ""},
        {"<= x 7 FOO 1>", "x", -1, ""},
        {"<= x 5 ? 1 2>", "x", kValueInt, "1"},
        {"<= x 9 ]] 1>", "x", kValueInt, "4"},
        {"<= x 3 ave 4>", "x", kValueInt, "4"},
        {"<+ sum 1 2 3>", "sum", kValueInt, "6"},
        {"<+ sum 1 abc 3>", "sum", kValueInt, "4"},
        {"<- d 10 3 2>", "d", kValueInt, "5"},
        {"<- d>", "d", kValueInt, "0"},
        {"<+F f 1.5 2.25>", "f", kValueString, "3.750000"},
        {"<-F f 1 0.5>", "f", kValueString, "0.500000"},
        {"<SF p target><[]= p 4>", "target", kValueString, "4"},
        {"<SF p target><SF target T><=[] y p>", "y", kValueString, "T"},
        {"<SMID m 'abcdef' 2 3>", "m", kValueString, "cde"},
        {"<SMID m 'abc' 5>", "m", kValueString, ""},
        {"<SMID m 'abc' -2>", "m", kValueString, "abc"},
        {"<SLEF l 'abc' 10>", "l", kValueString, "abc"},
        {"<SRIG l 'abcd' 2>", "l", kValueString, "cd"},
        {"<SLEF l abc>", "l", kValueString, ""},
        {"<SCAT c a 'b c' d>", "c", kValueString, "ab cd"},
        {"<SF v V><+S c x v>", "c", kValueString, "xV"},
        {"<ASC a A>", "a", kValueInt, "65"},
        {"<ASC a ''>", "a", kValueInt, "0"},
        {"<SLEN n abcd>", "n", kValueInt, "4"},
        {"<SFIN n abcabc ca>", "n", kValueInt, "2"},
        {"<SFIN n abc x>", "n", kValueInt, "-1"},
        {"<SF s abc><SSET s 1 X>", "s", kValueString, "aXc"},
        {"<SF s abc><SSET s 3 X>", "s", kValueString, "abc"},
        {"<SGET g abc 2>", "g", kValueString, "c"},
        {"<SGET g abc -4>", "g", kValueString, "a"},
        {"<SGET g abc 3>", "g", kValueString, ""},
        {"<SGET g '' -1>", "g", kValueString, ""},
        {"<SRFI n abc c>", "n", kValueInt, "2"},
        {"<SRFI n abc ''>", "n", kValueInt, "-1"},
        {"<SF s aXbX><SREP s X YY>", "s", kValueString, "aYYbYY"},
        {"<SF s aaa><SREP s aa b>", "s", kValueString, "ba"},
        {"<RRF r 4>", "r", kValueInt, "4"},
        {"<RRF r>", "r", kValueInt, "0"},
        {"<CHR c 322>", "c", kValueString, "B"},
        {"<SACL 3 hello>", "SACL03", kValueString, "hello"},
        {"<SF a 1><SF b 2><SWAP a b>", "a", kValueString, "2"},
    };
    // Each case gets a fresh fixture, so no variable carries over from one case to the next.
    for (const Assignment& c : cases) {
        ScriptFixture f;
        f.RunText(c.script);
        ScriptValue v = f.Value(c.variable);
        if (c.type < 0) {
            EXPECT_EQ(v.type, kValueReference) << c.script;
            continue;
        }
        EXPECT_EQ(v.type, c.type) << c.script;
        EXPECT_EQ(ValueToText(v), c.text) << c.script;
    }
}

// Results longer than a step may store are not built: the destination stays as it was.
TEST(VariableCommandsTest, ResultsPastAStepsLimitLeaveTheVariable) {
    ScriptFixture f;
    // s is 1048576 bytes. Replacing each x with ten characters, or concatenating nine copies,
    // would pass the limit, so s and c stay as they were.
    f.RunText("<EVAL s = 'x' * 1048576><SREP s x 0123456789><SF c old><SCAT c s s s s s s s s s>");
    EXPECT_EQ(f.Str("s"), std::string(1048576, 'x'));
    EXPECT_EQ(f.Str("c"), "old");
    // Replacing xxxx with ab halves s to 524288 bytes, and two copies of it make 1048576 bytes,
    // which is still allowed.
    f.RunText("<SREP s xxxx ab><SCAT d s s>");
    EXPECT_EQ(f.Str("s").size(), 524288u);
    EXPECT_EQ(f.Str("d").size(), 1048576u);
}

TEST(VariableCommandsTest, RandomRangeStaysInside) {
    ScriptFixture f;
    for (int i = 0; i < 100; ++i) {
        // The upper end of a range is exclusive: 1..7 yields 1 to 6.
        f.RunText("<RRF r 1..7>");
        int32_t v = 0;
        f.engine.GetInt("r", v);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
    }
}

TEST(VariableCommandsTest, DoubleByteTextIsSearchedByCharacters) {
    // "ソ" is 0x83 0x5C and "ゾ" 0x83 0x5D; "\\" (0x5C) inside "ソ" is a trail byte.
    ScriptFixture f;
    const std::string so = Cp932(u8"ソ");
    const std::string text = Cp932(u8"アソ\\ゾ");
    ASSERT_EQ(so, std::string("\x83\x5c", 2));
    f.engine.SetStr("t", text);
    // ア and ソ take two bytes each, so the free-standing backslash sits at byte 4 and the text is 7
    // bytes long (2+2+1+2). SGET and SLEN count bytes, while the searches skip trail bytes.
    f.RunText("<SFIN n t \\><SRFI m t \\><SLEN l t><SGET g t 1>");
    EXPECT_EQ(f.Str("n"), "4");  // not the trail byte at 3
    EXPECT_EQ(f.Str("m"), "4");
    EXPECT_EQ(f.Str("l"), "7");
    EXPECT_EQ(f.Str("g"), text.substr(1, 1));  // the trail byte of the first character
    f.engine.SetStr("r", text);
    f.RunText("<SREP r \\ x>");
    EXPECT_EQ(f.Str("r"), Cp932(u8"アソxゾ"));
    f.engine.SetStr("w", text);
    // SMID 2 2 takes bytes 2 and 3, which are exactly ソ's two bytes.
    f.RunText("<SMID s w 2 2>");
    EXPECT_EQ(f.Str("s"), so);
}

TEST(VariableCommandsTest, FullWidthComparisonOperators) {
    struct Op {
        const char8_t* utf8;
        int32_t expected;  // for 2 op 3
    } ops[] = {{u8"≠", 1}, {u8"＜", 1}, {u8"＞", 0}, {u8"≦", 1}, {u8"≧", 0}};
    // Each full-width operator is converted to CP932 before the call and compared as 2 op 3.
    for (const Op& op : ops) {
        int32_t result = -1;
        ASSERT_TRUE(IntegerOperator(Cp932(op.utf8), 2, 3, 0, result)) << Utf8(op.utf8);
        EXPECT_EQ(result, op.expected) << Utf8(op.utf8);
    }
    int32_t r = 0;
    // Edge cases: INT32_MIN / -1 gives INT32_MIN and % gives 0 with no trap. % by 0 and unknown
    // operator names return false. abs of INT32_MIN stays INT32_MIN. &~ clears bits, so 7 &~ 2 =
    // 5.
    EXPECT_TRUE(IntegerOperator("/", INT32_MIN, -1, 0, r));
    EXPECT_EQ(r, INT32_MIN);
    EXPECT_TRUE(IntegerOperator("%", INT32_MIN, -1, 0, r));
    EXPECT_EQ(r, 0);
    EXPECT_FALSE(IntegerOperator("%", 1, 0, 0, r));
    EXPECT_TRUE(IntegerOperator("abs", INT32_MIN, 0, 0, r));
    EXPECT_EQ(r, INT32_MIN);
    EXPECT_TRUE(IntegerOperator("&~", 7, 2, 0, r));
    EXPECT_EQ(r, 5);
    EXPECT_FALSE(IntegerOperator("MINIMUM", 1, 2, 0, r));
}

TEST(ArgumentReadersTest, DefaultsRangesAndVariables) {
    ScriptFixture f;
    f.engine.SetStr("n", "12");
    f.engine.SetStr("r", "2..5 x");
    int32_t v = 7;
    // A non-numeric word still counts as read but leaves v unchanged, while an empty argument list
    // reports false.
    ArgumentCursor a(" abc", f.engine);
    EXPECT_TRUE(a.ReadIntArg(v));
    EXPECT_EQ(v, 7);
    ArgumentCursor empty("", f.engine);
    EXPECT_FALSE(empty.ReadIntArg(v));
    // ReadIntArgVar takes n's value 12 and leaves v alone for the unset m. ReadIntArg reads 0x10
    // as hex 16 and 010 as octal 8.
    ArgumentCursor var(" n m 0x10 010", f.engine);
    EXPECT_TRUE(var.ReadIntArgVar(v));
    EXPECT_EQ(v, 12);
    v = 7;
    EXPECT_TRUE(var.ReadIntArgVar(v));
    EXPECT_EQ(v, 7);
    EXPECT_TRUE(var.ReadIntArg(v));
    EXPECT_EQ(v, 16);
    EXPECT_TRUE(var.ReadIntArg(v));
    EXPECT_EQ(v, 8);
    IndexRange range;
    // A single number n reads as n..n+1. ReadRangeArgVar parses the range held in r's text, and
    // once the arguments run out the read fails.
    ArgumentCursor ranges(" 3..7 3 r", f.engine);
    ASSERT_TRUE(ranges.ReadRangeArg(range));
    EXPECT_EQ(range.from, 3);
    EXPECT_EQ(range.to, 7);
    ASSERT_TRUE(ranges.ReadRangeArg(range));
    EXPECT_EQ(range.from, 3);
    EXPECT_EQ(range.to, 4);
    ASSERT_TRUE(ranges.ReadRangeArgVar(range));
    EXPECT_EQ(range.from, 2);
    EXPECT_EQ(range.to, 5);
    EXPECT_FALSE(ranges.ReadRangeArg(range));
    double d = 0.0;
    // The first read stops at the comma and gives -15.0; the second read fails.
    ArgumentCursor floats(" -1.5e1,2 x", f.engine);
    ASSERT_TRUE(floats.ReadFloatArg(d));
    EXPECT_DOUBLE_EQ(d, -15.0);
    EXPECT_FALSE(floats.ReadFloatArg(d));
    // '' reads as an empty string, double quotes keep the inner space, and an unclosed 'c still
    // yields c.
    ArgumentCursor quoted(" '' \"a b\" 'c", f.engine);
    std::string s = "x";
    EXPECT_TRUE(quoted.ReadStringArg(s));
    EXPECT_EQ(s, "");
    EXPECT_TRUE(quoted.ReadStringArg(s));
    EXPECT_EQ(s, "a b");
    EXPECT_TRUE(quoted.ReadStringArg(s));
    EXPECT_EQ(s, "c");
}

// A family that records the commands it answers, with their first integer argument; CURS
// lets the tag reader go on, as the game's flow family does.
class RecordingFamily : public CommandFamily {
public:
    explicit RecordingFamily(std::vector<CommandCode> codes) : codes_(std::move(codes)) {}

    std::span<const CommandCode> Codes() const override { return codes_; }
    // A code outside its list is left unanswered for other families. first stays -999 when no
    // integer argument is read. lastRest keeps whatever follows the first argument.
    CommandResult Run(GameCommand& command) override {
        if (std::find(codes_.begin(), codes_.end(), command.code) == codes_.end()) return CommandResult::NotAnswered;
        int32_t first = -999;
        command.args.ReadIntArg(first);
        calls.emplace_back(command.code, first);
        lastRest.assign(command.args.Rest());
        return command.code == CodeOf("CURS") ? CommandResult::ReadOn : CommandResult::EndStep;
    }

    std::vector<std::pair<CommandCode, int32_t>> calls;
    std::string lastRest;

private:
    std::vector<CommandCode> codes_;
};

TEST(DispatcherTest, RegisteredFamiliesAnswerTheirCodesAndOthersGoOnToTheCoreTags) {
    RecordingLayout layout;
    ScriptEngine engine(layout);
    // Before the game registers its families, their codes are unknown tags: the step goes on.
    EXPECT_EQ(engine.Commands().Find(CodeOf("MODE")), nullptr);
    engine.Pending().Assign("<MODE 3><SF a 1>x");
    engine.Run(1.0, kStatusEndOfText);
    std::string a;
    EXPECT_TRUE(engine.GetStr("a", a));
    EXPECT_EQ(engine.Pending().Str(), "x");

    // flow answers the flow codes and world answers object and event codes; the two code lists do
    // not overlap.
    RecordingFamily flow({CodeOf("MODE"), CodeOf("CURS")});
    RecordingFamily world({CodeOf("OBJ"), CodeOf("LBCF"), CodeOf("SEVE")});
    engine.Commands().Register(flow);
    engine.Commands().Register(world);
    EXPECT_EQ(engine.Commands().Find(CodeOf("OBJ")), &world);
    // Registering families leaves the core tags such as EVAL findable.
    EXPECT_NE(engine.Commands().Find(CodeOf("EVAL")), nullptr);
    layout.ClearEvents();
    engine.Pending().Assign("<MODE 3><OBJ 9><CURS 0><SEVENT 4>x<FOO 1>");
    // One step a command, but CURS lets the step go on to the next tag.
    for (size_t calls : {1u, 2u, 4u}) {
        // Step one runs MODE and step two OBJ. In step three, CURS reads on to SEVENT, which world
        // records under SEVE with argument 4, bringing the total to 4.
        engine.Run(1.0, kStatusEndOfText);
        EXPECT_EQ(flow.calls.size() + world.calls.size(), calls);
    }
    using Call = std::pair<CommandCode, int32_t>;
    EXPECT_EQ(flow.calls, (std::vector<Call>{{CodeOf("MODE"), 3}, {CodeOf("CURS"), 0}}));
    EXPECT_EQ(world.calls, (std::vector<Call>{{CodeOf("OBJ"), 9}, {CodeOf("SEVE"), 4}}));
    // A larger budget draws the remaining x. FOO has no family, so it only reaches the layout as a
    // formatting tag.
    engine.Run(100.0, kStatusEndOfText);
    EXPECT_EQ(layout.DrawnText(), "x");
    engine.Pending().Assign("<LBCF 1 a b>");
    engine.Run(1.0, kStatusEndOfText);
    EXPECT_EQ(world.lastRest, " a b");
    for (const auto& event : layout.Events()) {
        if (event.kind == RecordingLayout::Kind::FormattingTag) {
            EXPECT_EQ(event.code, CodeOf("FOO"));
        }
    }
}

// Labels hold plain text here, so Pending() shows where a jump landed.
TEST(DispatcherTest, ResultRules) {
    ScriptFixture f;
    f.AddLabel("Yes", "<SF y 1>Y");
    f.AddLabel("No", "N");
    f.engine.SetIntVariable("a", 1);
    // IB jumps and reads the first tag of the new text in the same step.
    f.engine.Pending().Assign("<IB a==1 Yes No>");
    f.engine.Run(1.0, 3);
    EXPECT_EQ(f.Str("y"), "1");
    EXPECT_EQ(f.engine.Pending().Str(), "Y");
    // The parenthesised condition is false, so IB jumps to No and N is left pending, not yet
    // drawn.
    f.engine.Pending().Assign("<IB (a>3) Yes No>");
    f.engine.Run(1.0, 3);
    EXPECT_EQ(f.engine.Pending().Str(), "N");
    // CURS and BREA let the next tag run in the same step; TXT puts its two tags in front
    // and the first of them runs in the same step.
    RecordingFamily panel({CodeOf("STXT"), CodeOf("TEXT")});
    f.engine.Commands().Register(panel);
    f.engine.Pending().Assign("<BREAK><CURS 1><SF z 2>rest");
    f.engine.Run(1.0, 3);
    EXPECT_EQ(f.Str("z"), "2");
    f.engine.Pending().Assign("<TXT 3>x");
    f.engine.Run(1.0, 3);
    // TXT expands into STXT followed by TEXT. STXT reaches the panel family in the same step, so
    // only TEXT 3 1 and the text stay pending.
    EXPECT_EQ(f.engine.Pending().Str(), "<TEXT 3 1>x");  // STXT ran in the same step
    f.engine.Run(1.0, 3);
    EXPECT_EQ(f.engine.Pending().Str(), "x");
    // P sets the page wait and starts a page; WEAT publishes the weather.
    f.engine.Pending().Assign("<P 30><WEAT 2>");
    // The returned status carries the page-break bit, and P's argument becomes the page wait in
    // frames.
    EXPECT_EQ(f.engine.Run(5.0, 3) & kStatusPageBreak, kStatusPageBreak);
    EXPECT_EQ(f.engine.PageWaitFrames(), 30);
    f.engine.Run(5.0, 3);
    EXPECT_EQ(f.Value("WEATHER").i, 2);
    // P with no argument sets the wait to -1.
    f.engine.Pending().Assign("<P>");
    f.engine.Run(1.0, 3);
    EXPECT_EQ(f.engine.PageWaitFrames(), -1);
}

TEST(DispatcherTest, PatchCopiesEntriesIntoTheMainArchive) {
    TempDir dir;
    ArchiveFile patch;
    patch.WriteString("BG1", "new");
    ASSERT_EQ(patch.Save(dir.File("p.tda")), 0);
    ScriptFixture f;
    f.engine.MainArchive().WriteString("BG1", "old");
    // PATC overwrites the main archive's existing BG1 with the patch's bytes.
    f.RunText("<PATC " + dir.File("p.tda") + ">");
    std::string data;
    ASSERT_TRUE(f.engine.MainArchive().ReadString("BG1", data));
    EXPECT_EQ(data, "new");
}

// The patch's records point into the patch file, not into the main archive's: a patched
// entry must keep its bytes through every unload, while the main archive's own entries
// are still dropped and read again from their file.
TEST(DispatcherTest, PatchedEntriesSurviveUnloadsAndTheOthersReloadFromTheirFile) {
    TempDir dir;
    ArchiveFile main;
    main.WriteString("BG0", std::string(300, 'm'));
    main.WriteString("BG1", "original");
    main.WriteString("SE1", "sound");
    ASSERT_EQ(main.Save(dir.File("KOV.TDA")), 0);
    ArchiveFile patch;
    patch.WriteString("AAA", std::string(500, 'p'));  // moves the patch's BG1 far along
    patch.WriteString("BG1", "patched picture");
    patch.WriteString("NEW", "added");
    ASSERT_EQ(patch.Save(dir.File("patch.tda")), 0);
    // What the patch file holds, as an independent reader sees it.
    const ProgramResult read = RunProgram(
        {"python3", SourcePath("tests/support/archive_codec.py"), "read", dir.File("patch.tda"), dir.Path()});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    std::istringstream lines(read.out);
    std::map<std::string, std::string> patchData;
    for (std::string line; std::getline(lines, line);) {
        const std::string name = line.substr(0, line.find('\t'));
        std::string data;
        ASSERT_TRUE(ReadFileBytes(dir.File(line.substr(line.rfind('\t') + 1)), data));
        patchData[name] = data;
    }
    ASSERT_EQ(patchData.at("BG1"), "patched picture");

    ScriptFixture f;
    // Open returns 0 on success, like Save.
    ASSERT_EQ(f.engine.MainArchive().Open(dir.File("KOV.TDA")), 0);
    f.RunText("<PATC " + dir.File("patch.tda") + ">");
    // Three unload forms are tried: a single name, a wildcard and everything. After each, patched
    // and added entries must still read back as the patch's bytes, and SE1 as the main file's
    // bytes.
    for (const char* unload : {"<UD BG1>", "<UD BG*>", "<UD>"}) {
        SCOPED_TRACE(unload);
        f.RunText(unload);
        for (const char* name : {"BG1", "NEW", "AAA"}) {
            std::string data;
            ASSERT_TRUE(f.engine.MainArchive().ReadString(name, data)) << name;
            EXPECT_EQ(data, patchData.at(name)) << name;
        }
        std::string own;
        ASSERT_TRUE(f.engine.MainArchive().ReadString("SE1", own));
        EXPECT_EQ(own, "sound");
    }
    // The main archive's own entries still unload: BG* drops BG0's bytes, not SE1's.
    ArchiveFile& archive = f.engine.MainArchive();
    // BG0 is loaded first so that the wildcard unload has bytes to drop.
    ASSERT_TRUE(archive.EnsureLoaded("BG0"));
    f.RunText("<UD BG*>");
    EXPECT_FALSE(archive.FindEntry("BG0")->loaded);
    EXPECT_TRUE(archive.FindEntry("SE1")->loaded);
    f.RunText("<UD SE1>");
    EXPECT_FALSE(archive.FindEntry("SE1")->loaded);
    std::string again;
    // An unloaded main entry is read again from KOV.TDA, giving back its 300 bytes.
    ASSERT_TRUE(archive.ReadString("BG0", again));
    EXPECT_EQ(again, std::string(300, 'm')) << "read again from its file";
}

TEST(KovtoolScriptTest, PrintsWhatTheRunnerDraws) {
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.File("a.txt"), "<EVAL x=1+2*3><PF x>"));
    // The runner prints only the drawn text, so 7 shows that EVAL applied * before +.
    ProgramResult r = RunProgram({BuiltProgram("kovtool"), "script", "run", dir.File("a.txt")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "7");

    ASSERT_TRUE(WriteFileBytes(dir.File("b.txt"), Utf8(u8"名前<SF n \"太郎\">#<PF n>\nx")));
    // With a budget of 1 and --vars, the drawn text comes first. As the expected output shows, #
    // and the newline come out as line breaks, and each variable follows as a tab-separated line.
    r = RunProgram({BuiltProgram("kovtool"), "script", "run", dir.File("b.txt"), "--vars", "--budget", "1"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, Utf8(u8"名前\n太郎\nx\nn\t5\t太郎\n")) << "the variables begin on a line of their own";

    ArchiveFile scripts;
    scripts.WriteString("start", "<J next>");
    scripts.WriteString("next", "ok");
    ASSERT_EQ(scripts.Save(dir.File("s.tda")), 0);
    // --label starts a run in an archive at the named entry, and the jump to next is followed.
    r = RunProgram({BuiltProgram("kovtool"), "script", "run", dir.File("s.tda"), "--label", "start"});
    EXPECT_EQ(r.out, "ok");

    // A missing input file exits with 1 and a single line on stderr.
    r = RunProgram({BuiltProgram("kovtool"), "script", "run", dir.File("missing.txt")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
}

}  // namespace
