// The demonstration installer as a player runs it: choice 1 copies the demonstration game
// into C:\Moonwhistle\, and the game runs there.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_sandbox.h"

namespace {

const std::string kBuild = KOV_BINARY_DIR;

TEST(DemoInstaller, ChoiceOneInstallsTheDemonstrationGameAndItRunsThere) {
    TempDir home;
    ASSERT_TRUE(WriteFileBytes(home.File("answers.txt"), "1\n"));
    const ProgramResult setup = RunProgram({BuiltProgram("setup"), "--answers", home.File("answers.txt"), "--source",
                                            kBuild + "/content/installer/dist"},
                                           "", {"XDG_DATA_HOME=" + home.Path(), "XDG_CONFIG_HOME=" + home.Path()});
    ASSERT_EQ(setup.exitCode, 0) << setup.out << setup.err;
    const std::string installed = home.File("moonwhistle/drive_c/Moonwhistle");
    for (const char* name : {"KOV.TDA", "Script.TDA", "Save.TDA", "PATCH.TDA"}) {
        SCOPED_TRACE(name);
        std::string copied, original;
        ASSERT_TRUE(ReadFileBytes(installed + "/" + name, copied));
        ASSERT_TRUE(ReadFileBytes(kBuild + "/content/demo/game/" + name, original));
        EXPECT_EQ(copied, original);
    }

    GameSandbox game;
    const ProgramResult r = game.Play("30 quit\n", {}, {"KOV_TEST_START_LABEL=InitMenu"}, installed);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("cannot be read"), std::string::npos) << r.err;
    const GameTrace trace = game.Trace();
    ASSERT_FALSE(trace.jumps.empty());
    EXPECT_EQ(trace.jumps.front().label, "InitMenu");
    EXPECT_TRUE(trace.jumps.front().found);
}

}  // namespace
