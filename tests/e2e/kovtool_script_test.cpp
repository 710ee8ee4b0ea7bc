// What kovtool tells an author about the labels and tags of a script: a run that would
// start at a label the script lacks is an error; a jump that finds no label and a tag that
// never closes are named on standard error while the run goes on.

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
        scripts.WriteString("start", "a<J Nowhere>b<J next>");
        scripts.WriteString("next", "c<J Nowhere>d<IB 0 next>e");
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
        {"script run --layout", {"script", "run", archive, "--label", "strat", "--layout"}, archive + ": no label strat\n"},
        {"text render", {"text", "render", archive, dir.File("o.pam"), "--label", "strat"}, archive + ": no label strat\n"},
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

TEST_F(KovtoolLabels, AJumpThatFindsNoLabelIsNamedOnceAndTheRunGoesOn) {
    const ProgramResult r = Kovtool({"script", "run", dir.File("s.tda"), "--label", "start"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "abcde");
    EXPECT_EQ(r.err, "kovtool: " + dir.File("s.tda") + ": no label Nowhere (a jump from start found nothing)\n");
    EXPECT_EQ(Count(r.err, "Nowhere"), 1u) << "the second jump to it is not named again";

    const ProgramResult world = Kovtool({"world", "run", dir.File("s.tda"), "--label", "start", "--frames", "3"});
    EXPECT_EQ(world.exitCode, 0) << world.err;
    EXPECT_EQ(Count(world.err, "no label Nowhere"), 1u) << world.err;
}

TEST_F(KovtoolLabels, ATagThatNeverClosesIsShownAndWhatFollowsIsDropped) {
    ASSERT_TRUE(WriteFileBytes(dir.File("open.txt"), U8(u8"前<FONT 24 の途中\n後")));
    const ProgramResult r = Kovtool({"script", "run", dir.File("open.txt")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, U8(u8"前"));
    EXPECT_EQ(r.err, "kovtool: " + dir.File("open.txt") +
                         U8(u8": a tag that never closes in main: <FONT 24 の途中... (it and the text after it are "
                            u8"dropped)\n"))
        << "one line, up to the line end";

    // A long one is cut after 40 bytes, between two characters.
    ASSERT_TRUE(WriteFileBytes(dir.File("long.txt"), U8(u8"<FONT 24 あいうえおかきくけこさしすせそたちつてと")));
    const ProgramResult cut = Kovtool({"script", "run", dir.File("long.txt")});
    EXPECT_NE(cut.err.find(U8(u8": <FONT 24 あいうえおかきくけこさしすせそ... (it")), std::string::npos) << cut.err;
}

}  // namespace
