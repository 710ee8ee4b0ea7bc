// The harness's input lines: every verb with its arguments, frames and comments, and the
// lines it refuses, each named by its number.

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/frame/harness/test_input_script.h"
#include "tests/support/test_support.h"

namespace {

// Parses text that must hold exactly one input line and returns it; when the parse fails or yields
// nothing, it returns a default line so the caller's field checks fail instead of indexing an
// empty vector.
TestInputLine ParseOne(const std::string& text) {
    std::vector<TestInputLine> lines;
    std::string error;
    EXPECT_TRUE(ParseTestInput(text, lines, error)) << text << ": " << error;
    EXPECT_EQ(lines.size(), 1u) << text;
    return lines.empty() ? TestInputLine{} : lines[0];
}

// Expects the parse to fail and returns its message; callers check only how the message begins.
std::string ErrorOf(const std::string& text) {
    std::vector<TestInputLine> lines;
    std::string error;
    EXPECT_FALSE(ParseTestInput(text, lines, error)) << text;
    return error;
}

}  // namespace

TEST(TestInputScript, EachVerbReadsItsArguments) {
    // A line is a frame, then a verb, then the verb's arguments; coordinates are signed, so -4 is
    // a valid y.
    TestInputLine l = ParseOne("12 move 30 -4");
    EXPECT_EQ(l.frame, 12);
    EXPECT_EQ(l.verb, TestVerb::Move);
    EXPECT_EQ(l.x, 30);
    EXPECT_EQ(l.y, -4);

    l = ParseOne("0 click right 5 6");
    EXPECT_EQ(l.verb, TestVerb::Click);
    EXPECT_EQ(l.button, SyntheticButton::Right);
    EXPECT_EQ(l.x, 5);
    EXPECT_EQ(l.y, 6);

    EXPECT_EQ(ParseOne("1 down middle").button, SyntheticButton::Middle);
    EXPECT_EQ(ParseOne("1 up left").verb, TestVerb::Up);
    EXPECT_EQ(ParseOne("3 wheel -3").number, -3);

    // Key names may span two words and are matched without regard to case ("Left Ctrl", "escape"),
    // giving SDL scancodes; down or up after the name chooses KeyDown or KeyUp.
    l = ParseOne("4 key Left Ctrl down");
    EXPECT_EQ(l.verb, TestVerb::KeyDown);
    EXPECT_EQ(l.number, SDL_SCANCODE_LCTRL);
    EXPECT_EQ(ParseOne("4 key escape up").number, SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(ParseOne("4 tap F1").number, SDL_SCANCODE_F1);
    EXPECT_EQ(ParseOne("4 tap Up").number, SDL_SCANCODE_UP);

    l = ParseOne("5 shot out/a.bmp");
    EXPECT_EQ(l.verb, TestVerb::Shot);
    EXPECT_EQ(l.text, "out/a.bmp");
    EXPECT_EQ(ParseOne("5 vars v.txt").verb, TestVerb::Vars);
    EXPECT_EQ(ParseOne("5 quit").verb, TestVerb::Quit);
    EXPECT_EQ(ParseOne("5 lose").verb, TestVerb::Lose);
    // A bare settle takes kDefaultSettleFrames as its number.
    EXPECT_EQ(ParseOne("5 settle").number, kDefaultSettleFrames);
    EXPECT_EQ(ParseOne("5 settle 40").number, 40);
}

TEST(TestInputScript, ScriptTextIsTheRestOfItsLineInCodePage932) {
    // The script text is the rest of the line with the surrounding spaces and the CRLF removed; a
    // # inside it stays part of the text, and the UTF-8 is converted to code page 932.
    const TestInputLine l = ParseOne(U8(u8"7  script  <SF A 月見> # not a comment here\r\n"));
    EXPECT_EQ(l.verb, TestVerb::Script);
    EXPECT_EQ(l.text, IconvToCp932(U8(u8"<SF A 月見> # not a comment here")));
}

TEST(TestInputScript, CommentsBlankLinesAndRelativeFrames) {
    std::vector<TestInputLine> lines;
    std::string error;
    // The comment, empty and whitespace-only lines yield no entries but still count toward
    // lineNumber, so the settle on the fourth line reports 4.
    ASSERT_TRUE(ParseTestInput("\xEF\xBB\xBF# first\n\n  \t\n3 settle 9 # wait\n+0 shot a.bmp\n+4 move 1 2\n"
                               "7 quit\n8 settle\n+1 tap A\n",
                               lines, error))
        << error;
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].lineNumber, 4);
    EXPECT_EQ(lines[0].number, 9);
    // A +N line counts from the latest settle and records that settle's index in the parsed list:
    // +0 points at index 0, and +1 tap after "8 settle" points at index 4.
    EXPECT_TRUE(lines[1].relative);
    EXPECT_EQ(lines[1].frame, 0);
    EXPECT_EQ(lines[1].settle, 0u);
    // A relative frame is stored as written, here the offset 4, not added to the settle's frame.
    EXPECT_EQ(lines[2].frame, 4);
    // An absolute frame is checked against the absolute frames above it only.
    EXPECT_FALSE(lines[3].relative);
    EXPECT_EQ(lines[3].frame, 7);
    EXPECT_EQ(lines[5].settle, 4u) << "counts from the second settle";
}

// Among the refusals: a frame too large to take, +N with no earlier settle, input at +0 (a shot at
// +0 is accepted above), a coordinate of 40000, and extra or missing arguments.
TEST(TestInputScript, RefusedLinesAreNamedWithWhatIsWrong) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"0 quit\n\n0 fly\n", "line 3: unknown verb \"fly\""},
        {"1\n", "line 1: a verb is missing"},
        {"1.5 quit\n", "line 1: \"1.5\" is not a frame"},
        {"+ quit\n", "line 1: \"+\" is not a frame"},
        {"2000000000 quit\n", "line 1: \"2000000000\" is not a frame"},
        {"4 quit\n3 quit\n", "line 2: frame 3 comes before the frame of the line above"},
        {"0 settle\n+5 quit\n+4 quit\n", "line 3: frame 4 comes before"},
        {"+1 quit\n", "line 1: +N counts from a settle"},
        {"0 settle\n+0 tap A\n", "line 2: input at +0"},
        {"0 move 1\n", "line 1: expected move X Y"},
        {"0 move 1 40000\n", "line 1: expected move X Y"},
        {"0 move 1 2 3\n", "line 1: expected move X Y"},
        {"0 down\n", "line 1: expected down|up"},
        {"0 click left\n", "line 1: expected click"},
        {"0 wheel up\n", "line 1: expected wheel N"},
        {"0 key A sideways\n", "line 1: expected key NAME down|up"},
        {"0 key Nokey down\n", "line 1: \"Nokey\" is not an SDL key name"},
        {"0 tap\n", "line 1: expected tap NAME"},
        {"0 script\n", "line 1: expected script TEXT"},
        {"0 script \x80\n", "line 1: the script text is not UTF-8"},
        {"0 shot\n", "line 1: expected shot FILE"},
        {"0 vars a b\n", "line 1: expected vars FILE"},
        {"0 quit now\n", "line 1: expected quit alone"},
        {"0 lose all\n", "line 1: expected lose alone"},
        {"0 settle -1\n", "line 1: expected settle [MAX]"},
    };
    for (const auto& c : cases) {
        const std::string error = ErrorOf(c.text);
        // rfind with position 0 can only match at the very start, so this is a starts-with test;
        // text after each expected prefix may vary.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
    }
}
