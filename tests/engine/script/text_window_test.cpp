/*
 * Tests command-code packing, tag-end search and the ScriptEngine's stepping, using ScriptFixture
 * to assign pending text, run it and read back what the RecordingLayout drew. Run takes a credit
 * of steps and a status mask and returns status bits. Each drawn character costs one step, unspent
 * credit carries over to the next Run, and heavy tag or text work costs extra steps. Tag tests
 * check how pending text changes as tags are read: dropped, replaced by a label's text, or moved
 * behind a later tag.
 */
#include <gtest/gtest.h>

#include "engine/script/command_code.h"
#include "engine/script/text_window.h"
#include "tests/engine/script/script_fixture.h"
#include "tests/support/test_support.h"

namespace {

// A name becomes its first four bytes, upper-cased and padded with spaces, with the first byte in
// the lowest eight bits; an empty name is four spaces.
TEST(CommandCodeTest, NamesBecomeFourUpperCaseBytes) {
    struct Case {
        const char* name;
        const char* code;
    } cases[] = {{"J", "J   "},   {"lwp", "LWP "},    {"COLOR", "COLO"}, {"/RUBY", "/RUB"},
                 {"!--", "!-- "}, {"SEVENT", "SEVE"}, {"", "    "},      {"sEvE", "SEVE"}};
    for (const Case& c : cases) {
        CommandCode expected = 0;
        // Builds the expected code from the four characters of c.code in the same byte order.
        for (int i = 0; i < 4; ++i)
            expected |= static_cast<CommandCode>(static_cast<unsigned char>(c.code[i])) << (8 * i);
        EXPECT_EQ(MakeCommandCode(c.name), expected) << c.name;
    }
}

TEST(CommandCodeTest, DoubleByteTrailLettersAreNotUpperCased) {
    // "ソ" is 0x83 0x5C and "ア" 0x83 0x41; a trail byte in a..z ("ツ" = 0x83 0x63) stays.
    const std::string name = Cp932(u8"ツa");
    ASSERT_EQ(name.size(), 3u);
    ASSERT_EQ(static_cast<unsigned char>(name[1]), 0x63);
    const CommandCode code = MakeCommandCode(name);
    // The lead byte 0x83 makes the next byte a trail byte that keeps its lower-case value, while
    // the plain 'a' after it is upper-cased.
    EXPECT_EQ((code >> 8) & 0xFF, 0x63u);
    EXPECT_EQ((code >> 16) & 0xFF, static_cast<CommandCode>('A'));
}

TEST(FindTagEndTest, BracketsProtectAndQuotesDoNot) {
    // The first three checks show the > inside parentheses being skipped while the > inside quotes
    // ends the tag, and a tag with no > at all giving -1.
    EXPECT_EQ(FindTagEnd("<IB (x>3) L1 L2>", 0), 15);
    EXPECT_EQ(FindTagEnd("<FONT 'a>b' 20 20>", 0), 8);
    EXPECT_EQ(FindTagEnd("<J A", 0), -1);
    EXPECT_EQ(FindTagEnd("<E (a>b", 0), 5);  // unbalanced: the last ">" seen
    const std::string trail = "<X " + Cp932(u8"ソ") + "{>}>";
    // Braces also protect a >, and the trail byte 0x5C, the value of a backslash, does not escape
    // the brace.
    EXPECT_EQ(FindTagEnd(trail, 0), static_cast<int32_t>(trail.size() - 1));
}

TEST(TextWindowRunTest, CreditCarriesAcrossRuns) {
    ScriptFixture f;
    f.engine.Pending().Assign("abc");
    // Half a step of credit draws nothing but is kept.
    f.engine.Run(0.5, 3);
    EXPECT_EQ(f.layout.DrawnText(), "");
    EXPECT_DOUBLE_EQ(f.engine.StepCredit(), 0.5);
    // The two halves add up to one step, enough for one character.
    f.engine.Run(0.5, 3);
    EXPECT_EQ(f.layout.DrawnText(), "a");
}

TEST(TextWindowRunTest, PageBreakEndsRunAndKeepsStepCredit) {
    ScriptFixture f;
    f.engine.Pending().Assign("a#b");
    // With ten steps of credit, 'a' costs one and the page break stops the run without taking its
    // own step.
    const uint32_t status = f.engine.Run(10.0, 3);
    EXPECT_EQ(status & kStatusPageBreak, kStatusPageBreak);
    EXPECT_EQ(f.layout.DrawnText(), "a");
    EXPECT_DOUBLE_EQ(f.engine.StepCredit(), 9.0);  // two steps, the second not deducted
    // Zero new credit still draws 'b' from the nine steps left over.
    f.engine.Run(0.0, 3);
    EXPECT_EQ(f.layout.DrawnText(), "ab");
}

TEST(TextWindowRunTest, EmptyScriptReportsEndOfTextAndClampsCredit) {
    ScriptFixture f;
    f.engine.SetStatus(kStatusDrawn);
    // The drawn bit set beforehand is returned alongside end of text.
    EXPECT_EQ(f.engine.Run(500.0, 3), kStatusEndOfText | kStatusDrawn);
    // Runs with nothing to do must not let the credit grow past the amount given to one Run.
    for (int i = 0; i < 100; ++i) f.engine.Run(500.0, 3);
    EXPECT_LE(f.engine.StepCredit(), 500.0);
}

TEST(TextWindowRunTest, WrapTestSkipsOnlyTheTagOpener) {
    ScriptFixture f;
    f.engine.Pending().Assign("<BREA>a");
    // The first step only reads the tag, which is not tested for wrapping.
    f.engine.Run(1.0, 3);
    EXPECT_EQ(f.layout.WrapTests(), 0);
    f.engine.Run(2.0, 3);  // "a", then the empty character at the end
    EXPECT_EQ(f.layout.WrapTests(), 2);
    EXPECT_EQ(f.layout.DrawnText(), "a");
}

TEST(TextWindowRunTest, PrependPutsTextInFront) {
    ScriptFixture f;
    f.engine.Pending().Assign("xyz");
    f.engine.PrependScript("<J A>");
    EXPECT_EQ(f.engine.Pending().Str(), "<J A>xyz");
}

TEST(TextWindowRunTest, SetRectKeepsValuesAtScaleOne) {
    ScriptFixture f;
    f.engine.SetRect(RECT{0, 0, 640, 480});
    EXPECT_EQ(f.engine.Geometry().rectangle.right, 640);
    EXPECT_EQ(f.engine.Geometry().rectangle.bottom, 480);
}

// The first two steps draw "ab".
TEST(TagReaderTest, UnknownTagIsDroppedBetweenCharacters) {
    ScriptFixture f;
    f.engine.Pending().Assign("ab<XYZ 1>cd");
    f.engine.Run(2.0, 3);
    EXPECT_EQ(f.layout.DrawnText(), "ab");
    // The third step reads the unknown tag and removes it without drawing, leaving "cd".
    f.engine.Run(1.0, 3);
    EXPECT_EQ(f.engine.Pending().Str(), "cd");
    EXPECT_EQ(f.layout.DrawnText(), "ab");
}

TEST(TagReaderTest, JumpReplacesRemainderAndMissingLabelGoesOn) {
    ScriptFixture f;
    f.AddLabel("A", "aa");
    f.AddLabel("B", "bb");
    f.engine.Pending().Assign("<J A><J B>");
    // The jump replaces the rest of the pending text with label A's text, so <J B> is gone.
    f.engine.Run(1.0, 3);
    EXPECT_EQ(f.engine.Pending().Str(), "aa");
    EXPECT_EQ(f.engine.CurrentLabel(), "A");

    f.engine.Pending().Assign("<J Missing><J B>");
    // A jump to a missing label is consumed and the text after it remains for the next step.
    f.engine.Run(1.0, 3);
    EXPECT_EQ(f.engine.Pending().Str(), "<J B>");
    f.engine.Run(1.0, 3);
    EXPECT_EQ(f.engine.Pending().Str(), "bb");
}

TEST(TagReaderTest, NonStoppingTagMovesTextBehindTheNextTag) {
    ScriptFixture f;
    f.AddLabel("A", "<SF v 1>");
    f.engine.Pending().Assign("<BREA>text<J A>");
    // The plain "text" after the non-stopping tag is carried ahead of the jumped-to label's text.
    f.engine.Run(1.0, 3);
    EXPECT_EQ(f.engine.Pending().Str(), "text<SF v 1>");
}

TEST(TagReaderTest, PlainTextAfterANonStoppingTagIsDrawnAfterTheLaterTag) {
    ScriptFixture f;
    EXPECT_EQ(f.RunText("<BREA>xy<PF v>z"), "xyz");
    // Clearing events resets the drawn text before the second run.
    f.layout.ClearEvents();
    f.engine.SetStr("v", "V");
    // With v set, its value appears between "xy" and "z".
    EXPECT_EQ(f.RunText("<BREA>xy<PF v>z"), "xyVz");
}

TEST(TagReaderTest, BrokenAndEmptyTags) {
    ScriptFixture f;
    // A tag with no closing > drops everything after it.
    f.engine.Pending().Assign("<J A");
    f.engine.Run(1.0, 3);
    EXPECT_TRUE(f.engine.Pending().Empty());
    // An empty tag and a tag with a space before its name do nothing, and drawing goes on.
    EXPECT_EQ(f.RunText("<>a< J A>b"), "ab");
}

TEST(TagReaderTest, LongNamesAndArguments) {
    ScriptFixture f;
    EXPECT_EQ(f.RunText("<COLORED FFFFFF>x"), "x");
    ASSERT_FALSE(f.layout.Events().empty());
    // Only the first four bytes of "COLORED" form the code, and the argument text starts at the
    // space after the whole name.
    EXPECT_EQ(f.layout.Events()[0].code, CodeOf("COLO"));
    EXPECT_EQ(f.layout.Events()[0].text, " FFFFFF");
    // A 31-byte name: the 31st byte begins the argument text.
    f.layout.ClearEvents();
    // The name is 31 bytes long.
    f.RunText("<COLO45678901234567890123456789Z>");
    ASSERT_EQ(f.layout.Events().size(), 1u);
    EXPECT_EQ(f.layout.Events()[0].text, "Z");
}

TEST(TagReaderTest, HashIsAPageAndNotDrawnLineFeedReachesLayout) {
    ScriptFixture f;
    // The string is built with an explicit length of 8 so the NUL byte is part of the text; '#'
    // and '\n' become Page and LineFeed events, and '\r' and NUL are not drawn.
    f.RunText(std::string("a#b\nc\r\0d", 8));
    int pages = 0, feeds = 0;
    for (const auto& e : f.layout.Events()) {
        pages += e.kind == RecordingLayout::Kind::Page;
        feeds += e.kind == RecordingLayout::Kind::LineFeed;
    }
    EXPECT_EQ(f.layout.DrawnText(), "abcd");
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(feeds, 1);
}

TEST(TagReaderTest, DoubleByteCharactersAreNeverSplit) {
    ScriptFixture f;
    const std::string text = Cp932(u8"表示");
    f.RunText(text);
    // Each two-byte character arrives as one event holding both bytes.
    ASSERT_EQ(f.layout.Events().size(), 2u);
    EXPECT_EQ(f.layout.Events()[0].text, text.substr(0, 2));
    EXPECT_EQ(f.layout.Events()[1].text, text.substr(2, 2));
}

TEST(TagReaderTest, SelfJumpWithNonConsumingTagEndsTheStep) {
    ScriptFixture f;
    // The IB tag sends both outcomes back to L, so reading tags alone would loop forever.
    f.AddLabel("L", "<IB 1 L L>");
    f.engine.Pending().Assign("<J L>");
    f.engine.Run(3.0, 3);  // would never return without the bound on tags per step
    EXPECT_EQ(f.engine.Pending().Str(), "<IB 1 L L>");
}

// A step over a mebibyte of text costs the credit of the steps it stands for, so a script
// that builds one every step runs a few of them a frame; small text costs nothing more.
TEST(TextWindowRunTest, TextWorkBeyondAStepsShareCostsCredit) {
    ScriptFixture heavy;
    // Each loop builds a mebibyte string and stores it in s.
    heavy.AddLabel("L", "<INCF n><EVAL s = 'a' * 1048576><J L>");
    heavy.engine.Pending().Assign("<J L>");
    for (int frame = 0; frame < 10; ++frame) heavy.engine.Run(500.0, kStatusEndOfText);
    int32_t n = 0;
    ASSERT_TRUE(heavy.engine.GetInt("n", n));
    EXPECT_GE(n, 5);
    EXPECT_LE(n, 12) << "each loop builds and stores two mebibytes, about 500 steps of credit";

    ScriptFixture light;
    light.AddLabel("L", "<INCF n><EVAL s = 'a' * 1000><J L>");
    light.engine.Pending().Assign("<J L>");
    for (int frame = 0; frame < 10; ++frame) light.engine.Run(500.0, kStatusEndOfText);
    ASSERT_TRUE(light.engine.GetInt("n", n));
    // Ten frames of 500 give 5000 steps; the first step is the jump and each INCF comes three
    // steps later, so INCF runs at steps 2, 5, ... up to 4997, 1667 times.
    EXPECT_EQ(n, 1667) << "5000 steps of three tags each, the first step being the first jump";
}

// The variables hold at most their limit: a script that fills them gets failed stores.
TEST(TextWindowRunTest, VariablesStopAtTheirLimit) {
    ScriptFixture f;
    // Each loop stores a fresh copy of the mebibyte s under v1, v2 and so on.
    f.AddLabel("L", "<EVAL n += 1, *('v' + str(n)) = s><J L>");
    f.engine.Pending().Assign("<EVAL s = 'x' * 1048576, n = 0><J L>");
    // Frames until the loop has gone some way past the limit (each store copies a mebibyte).
    int32_t n = 0;
    // Runs until n passes 70 or 200 frames have gone by, reading n after each frame.
    for (int frame = 0; frame < 200 && !(f.engine.GetInt("n", n) && n > 70); ++frame) {
        f.engine.Run(5000.0, kStatusEndOfText);
    }
    EXPECT_LE(f.engine.VariableStore().DataBytes(), TextWindowSprite::kVariableStoreLimit);
    ASSERT_TRUE(f.engine.GetInt("n", n));
    EXPECT_GT(n, 64) << "the loop went on past the limit";
    EXPECT_EQ(f.Str("v62").size(), 1048576u);
    // Failed stores do not stop the loop: n keeps counting after the store that would cross the
    // limit fails.
    EXPECT_EQ(f.Str("v64"), "<missing>") << "the store that would cross the limit fails";
}

// A step that reads thousands of tags (a non-stopping tag jumping back to itself) costs
// the credit of many steps, so a frame runs a few of them.
TEST(TagReaderTest, AStepOfThousandsOfTagsCostsManySteps) {
    ScriptFixture f;
    f.AddLabel("L", "<IB 1 L L>");
    f.engine.Pending().Assign("<J L>");
    // One Run of 500 steps takes a few such steps and overspends, but by less than the whole
    // budget.
    f.engine.Run(500.0, kStatusEndOfText);
    EXPECT_LT(f.engine.StepCredit(), 0.0) << "three such steps use the whole budget and more";
    EXPECT_GT(f.engine.StepCredit(), -500.0);
}

TEST(TagReaderTest, LongLabelRunsInLinearTime) {
    ScriptFixture f;
    std::string text;
    // Twenty thousand repetitions give 40000 drawn characters and 20000 increments, within 1000
    // Runs.
    for (int i = 0; i < 20000; ++i) text += "ab<BREA><INCF n>";
    f.RunText(text, 1000);
    EXPECT_EQ(f.layout.DrawnText().size(), 40000u);
    EXPECT_EQ(f.Str("n"), "20000");
}

}  // namespace
