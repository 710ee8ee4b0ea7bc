// The menus in the real game: kov in a copy of the demonstration folder under the
// test-input harness, read back through its frame trace and the script variables. The
// demonstration's InitMenu binds F1 and F2 to labels and gives the keys their actions.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_sandbox.h"

namespace {

// Whether the trace shows a jump to the label that found it.
bool JumpedTo(const GameTrace& trace, const std::string& label) {
    for (const TraceJump& jump : trace.jumps) {
        if (jump.label == label && jump.found) return true;
    }
    return false;
}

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
    const ProgramResult r = PlayAfterInitMenu(
        "+1 tap F1\n+2 settle 300\n"
        "+1 tap F2\n+2 settle 300\n"
        "+1 click left 320 240\n+2 settle 300\n"
        "+1 tap F2\n+2 settle 300\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const GameTrace trace = game.Trace();
    int64_t help = -1, choose = -1;
    for (const TraceJump& jump : trace.jumps) {
        if (jump.label == "KeyHelp" && help < 0) help = jump.frame;
        if (jump.label == "Choose" && choose < 0) choose = jump.frame;
    }
    ASSERT_GE(help, 0);
    ASSERT_GT(choose, help);
    // One jump to Choose, by the second F2: the first neither ran nor was kept.
    int chooses = 0;
    for (const TraceJump& jump : trace.jumps) chooses += jump.label == "Choose";
    EXPECT_EQ(chooses, 1);
}

}  // namespace
