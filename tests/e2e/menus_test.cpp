// The menus in the real game: kov in a copy of the demonstration folder under the
// test-input harness, read back through its frame trace and the script variables. The
// demonstration's InitMenu binds F1 and F2 to labels and gives the keys their actions.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_sandbox.h"

namespace {

// The frame of the first jump to the label that found it, -1 for none.
int64_t FrameOfJump(const GameTrace& trace, const std::string& label) {
    for (const TraceJump& jump : trace.jumps) {
        if (jump.label == label && jump.found) return jump.frame;
    }
    return -1;
}

bool JumpedTo(const GameTrace& trace, const std::string& label) { return FrameOfJump(trace, label) >= 0; }

class MenusInTheGame : public ::testing::Test {
protected:
    // Runs InitMenu, then the lines, then writes the variables and quits.
    ProgramResult PlayAfterInitMenu(const std::string& lines) {
        return game.Play("0 settle 300\n+1 script <J InitMenu>\n+1 settle 300\n" + lines +
                         "+0 vars vars.txt\n+1 quit\n");
    }
    std::string Variable(const std::string& name) {
        const auto variables = ReadScriptVariables(game.File("vars.txt"));
        const auto it = variables.find(name);
        return it == variables.end() ? std::string() : it->second.text;
    }

    GameSandbox game;
};

TEST_F(MenusInTheGame, ABoundKeyRunsItsLabel) {
    const ProgramResult r = PlayAfterInitMenu("+1 tap F1\n+2 settle 300\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(JumpedTo(game.Trace(), "KeyHelp"));
    EXPECT_EQ(Variable("KeyHelp"), "1");
}

// While KeyHelp's page waits for a click, F2 does nothing and is not kept for later; once
// the page is clicked away, F2 runs its label.
TEST_F(MenusInTheGame, ABoundKeyWaitsForNoPage) {
    const ProgramResult r = PlayAfterInitMenu("+1 tap F1\n+2 settle 300\n"
                                              "+1 tap F2\n+2 settle 300\n"
                                              "+1 click left 320 240\n+2 settle 300\n"
                                              "+1 tap F2\n+2 settle 300\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const GameTrace trace = game.Trace();
    const int64_t help = FrameOfJump(trace, "KeyHelp");
    ASSERT_GE(help, 0);
    ASSERT_GT(FrameOfJump(trace, "Choose"), help);
    // One jump to Choose, by the second F2: the first neither ran nor was kept.
    int chooses = 0;
    for (const TraceJump& jump : trace.jumps) chooses += jump.label == "Choose";
    EXPECT_EQ(chooses, 1);
}

// InitMenu's bar holds Talk, Look, Choose, Confirm and Guide at places 0 to 4 along the
// bottom edge; a click on Look slides the bar out, then runs the label that names its command.
TEST_F(MenusInTheGame, AClickOnABarButtonRunsItsNamedLabel) {
    const ProgramResult r = PlayAfterInitMenu("+1 click left 120 466\n+2 settle 300\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const GameTrace trace = game.Trace();
    const int64_t clicked = trace.FirstSettled(FrameOfJump(trace, "InitMenu")) + 1;
    const int64_t looked = FrameOfJump(trace, "Look");
    ASSERT_GT(looked, 0);
    EXPECT_GE(looked - clicked, 9) << "the bar reports once its eight frames of sliding out are over";
    EXPECT_EQ(Variable("Looked"), "1");
    EXPECT_EQ(Variable("Talked"), "");
}

// Choose asks where to go on a page, then offers three answers in the text panel, at rows
// of 18 pixels from y 356: a click on the third one, or Down and Return from the first,
// jumps to its label.
TEST_F(MenusInTheGame, AChoiceAnsweredByAClickJumpsToItsLabel) {
    const ProgramResult r = PlayAfterInitMenu("+1 click left 200 466\n+2 settle 300\n"
                                              "+1 click left 320 240\n+2 settle 300\n"
                                              "+1 click left 300 400\n+2 settle 300\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(JumpedTo(game.Trace(), "Choose"));
    EXPECT_TRUE(JumpedTo(game.Trace(), "GoTown"));
    EXPECT_EQ(Variable("Went"), "3");
}

TEST_F(MenusInTheGame, AChoiceAnsweredByKeysJumpsToItsLabel) {
    const ProgramResult r = PlayAfterInitMenu("+1 tap F2\n+2 settle 300\n"
                                              "+1 tap Return\n+2 settle 300\n"
                                              "+1 tap Down\n+2 tap Return\n+3 settle 300\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(JumpedTo(game.Trace(), "GoHill"));
    EXPECT_EQ(Variable("Went"), "2");
}

// Confirm asks yes or no in the help strip with the menu buttons 45 and 46 in a column
// ending at (560, 400): a right click on the first shows its help there, a left click
// answers and goes back.
TEST_F(MenusInTheGame, TheYesNoQueryShowsItsHelpAndTakesItsAnswer) {
    const ProgramResult r = PlayAfterInitMenu("+1 click left 280 466\n+2 settle 300\n+0 shot asked.bmp\n"
                                              "+2 click right 600 380\n+3 settle 300\n+0 shot help.bmp\n"
                                              "+2 click left 600 380\n+3 settle 300\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const GameTrace trace = game.Trace();
    EXPECT_GT(DifferingPixelsIn(game.File("asked.bmp"), game.File("help.bmp"), 0, 0, 640, 32), 100)
        << "CMDI.Agree's text in the help strip, in the question's place";
    EXPECT_TRUE(JumpedTo(trace, "Agree"));
    EXPECT_EQ(Variable("Agreed"), "1");
    EXPECT_EQ(trace.frames.back().mode, 2) << "back in the mode that asked";
}

}  // namespace
