// What kovtool tells an author about the labels and tags of a script: a run that would
// start at a label the script lacks is an error; a jump that finds no label and a tag that
// never closes are named on standard error, with the label and the line, while the run goes
// on.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "media/archive/archive_file.h"
#include "tests/support/test_support.h"

namespace {

ProgramResult Kovtool(std::vector<std::string> args) {
    args.insert(args.begin(), BuiltProgram("kovtool"));
    return RunProgram(args);
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

class KovtoolLabels : public ::testing::Test {
protected:
    void SetUp() override {
        ArchiveFile scripts;
        scripts.WriteString("start", "a\n<J Nowhere>b<J next>");
        scripts.WriteString("next", "c<J Nowhere>d\n\n<J Elsewhere><IB 0 next>e");
        ASSERT_EQ(scripts.Save(dir.File("s.tda")), 0);
        ASSERT_TRUE(WriteFileBytes(dir.File("t.txt"), "text"));
    }

    TempDir dir;
};

TEST_F(KovtoolLabels, AStartLabelTheScriptLacksIsAnErrorOfEveryRun) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string message;
    };
    const std::string archive = dir.File("s.tda");
    const std::string text = dir.File("t.txt");
    const Case cases[] = {
        {"script run", {"script", "run", archive, "--label", "strat"}, archive + ": no label strat\n"},
        {"script run --layout",
         {"script", "run", archive, "--label", "strat", "--layout"},
         archive + ": no label strat\n"},
        {"text render",
         {"text", "render", archive, dir.File("o.pam"), "--label", "strat"},
         archive + ": no label strat\n"},
        {"world run", {"world", "run", archive, "--label", "strat"}, archive + ": no label strat\n"},
        {"world run without --label", {"world", "run", archive}, archive + ": no label main\n"},
        {"a text file asked for another label",
         {"script", "run", text, "--label", "start"},
         text + ": no label start (a text file is the label main)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramResult r = Kovtool(c.args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "kovtool: " + c.message);
        EXPECT_EQ(r.out, "");
    }
}

// Named with the label and the line the jump stands on; the second jump to it is not named
// again, and a condition without its other label is no mistake.
TEST_F(KovtoolLabels, AJumpThatFindsNoLabelIsNamedOnceWithItsLabelAndLineAndTheRunGoesOn) {
    const ProgramResult r = Kovtool({"script", "run", dir.File("s.tda"), "--label", "start"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "a\nbcd\n\ne");
    const std::string what = " finds no label of that name (the game goes on after it)\n";
    EXPECT_EQ(r.err, "kovtool: " + dir.File("s.tda") + ": start line 2: a jump to Nowhere" + what +
                         "kovtool: " + dir.File("s.tda") + ": next line 3: a jump to Elsewhere" + what);

    const ProgramResult world = Kovtool({"world", "run", dir.File("s.tda"), "--label", "start", "--frames", "3"});
    EXPECT_EQ(world.exitCode, 0) << world.err;
    EXPECT_EQ(Count(world.err, "a jump to Nowhere finds no label"), 1u) << world.err;
}

TEST_F(KovtoolLabels, ATagThatNeverClosesIsShownAndWhatFollowsIsDropped) {
    ASSERT_TRUE(WriteFileBytes(dir.File("open.txt"), U8(u8"前<FONT 24 の途中\n後")));
    const ProgramResult r = Kovtool({"script", "run", dir.File("open.txt")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, U8(u8"前"));
    EXPECT_EQ(r.err, "kovtool: " + dir.File("open.txt") +
                         U8(u8": main line 1: a tag that never closes: <FONT 24 の途中... (it and the text after it "
                            u8"are dropped)\n"))
        << "one line, up to the line end";
    ASSERT_TRUE(WriteFileBytes(dir.File("later.txt"), U8(u8"前\n中<BR>\n<RUBY>つき</RUBY>月<FONT 24\n後")));
    const ProgramResult later = Kovtool({"script", "run", dir.File("later.txt")});
    EXPECT_EQ(later.out, U8(u8"前\n中\n\nつき月"));
    EXPECT_NE(later.err.find(": main line 3: a tag that never closes: <FONT 24... (it"), std::string::npos)
        << later.err;

    // In the middle of a label, such a tag runs on to the next tag's ">" (its name can take
    // the rest in too); a "<" in an expression is no tag.
    ASSERT_TRUE(WriteFileBytes(dir.File("ruby.txt"), U8(u8"<RUBY>つき</RUBY月<P>")));
    EXPECT_NE(Kovtool({"script", "run", dir.File("ruby.txt")})
                  .err.find(U8(u8": main line 1: a tag that never closes: </RUBY月 runs on to the \">\" of <P>")),
              std::string::npos);
    ASSERT_TRUE(WriteFileBytes(dir.File("middle.txt"), U8(u8"前\n<FONT 24 の途中\n後<P>次<EVAL a=(b<c)>")));
    const ProgramResult middle = Kovtool({"script", "run", dir.File("middle.txt")});
    EXPECT_EQ(middle.out, U8(u8"前\n次"));
    EXPECT_EQ(middle.err, "kovtool: " + dir.File("middle.txt") +
                              U8(u8": main line 2: a tag that never closes: <FONT 24 の途中... runs on to the \">\" "
                                 u8"of <P>, and the game reads the two as one tag\n"));

    // A long one is cut after 40 bytes, between two characters.
    ASSERT_TRUE(WriteFileBytes(dir.File("long.txt"), U8(u8"<FONT 24 あいうえおかきくけこさしすせそたちつてと")));
    const ProgramResult cut = Kovtool({"script", "run", dir.File("long.txt")});
    EXPECT_NE(cut.err.find(U8(u8": <FONT 24 あいうえおかきくけこさしすせそ... (it")), std::string::npos) << cut.err;
}

// The game's commands the tool skips end their step as in the game; one that changes the
// game's text is named once, with its label and line. A which panel shows its question, its
// answers and the labels they go to, a missing one marked.
TEST_F(KovtoolLabels, SkippedCommandsAndTheWhichPanelAreNamed) {
    ArchiveFile scripts;
    scripts.WriteString(
        "ask", IconvToCp932(U8(u8"<SND SE01.WAV>前<BR>\n<MODE 3>後<MODE 4><P><WHIC 行く？ Yes はい Nope いいえ>")));
    scripts.WriteString("Yes", "");
    ASSERT_EQ(scripts.Save(dir.File("w.tda")), 0);
    const ProgramResult r = Kovtool({"script", "run", dir.File("w.tda"), "--label", "ask", "--vars"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string at = "kovtool: " + dir.File("w.tda") + ": ask line 2: ";
    EXPECT_EQ(r.err, at +
                         "MODE runs only in the game, where it changes the mode, and the new mode's scene runs labels "
                         "of its own; the tool goes on with the text after it\n" +
                         at +
                         U8(u8"WHIC asks \"行く？\" with the answers 1 \"はい\" (to Yes), 2 \"いいえ\" (to Nope, which "
                            u8"is no label); the game waits there for the answer, whose label replaces the text after "
                            u8"it\n"));
    // The variables WHIC sets, as in the game.
    for (const std::string& line :
         {U8(u8"WHICH\t5\t行く？\n"), U8(u8"WHICH0\t5\tはい\n"), U8(u8"WHICH1\t5\tいいえ\n")}) {
        EXPECT_NE(r.out.find(line), std::string::npos) << line << " in\n" << r.out;
    }
    EXPECT_EQ(r.out.rfind(U8(u8"前\n\n後\n"), 0), 0u) << r.out;
}

}  // namespace
