// The demonstration installer as a player runs it: choice 1 copies the demonstration game
// into C:\Moonwhistle\, and the game runs there and draws what it draws in the build's game
// folder.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "media/archive/archive_file.h"
#include "tests/support/game_sandbox.h"

namespace {

const std::string kBuild = KOV_BINARY_DIR;

TEST(DemoInstaller, ChoiceOneInstallsTheDemonstrationGameAndItDrawsAsTheBuildsDoes) {
    TempDir home;
    ASSERT_TRUE(WriteFileBytes(home.File("answers.txt"), "1\n"));
    const std::string dist = kBuild + "/content/installer/dist";
    const ProgramResult setup =
        RunProgram({BuiltProgram("setup"), "--answers", home.File("answers.txt"), "--source", dist}, "",
                   {"XDG_DATA_HOME=" + home.Path(), "XDG_CONFIG_HOME=" + home.Path()});
    ASSERT_EQ(setup.exitCode, 0) << setup.out << setup.err;
    const std::string installed = home.File("moonwhistle/drive_c/Moonwhistle");
    const ProgramResult diff = RunProgram({"diff", "-r", "-x", "Quenfold.QAF", dist + "/GAME", installed});
    EXPECT_EQ(diff.exitCode, 0) << diff.out << diff.err;

    // A talk whose text holds a picture of the game folder (IMG SHELL.BMP), played in the
    // installed folder and in a copy of the build's game folder.
    const std::string input = "0 settle\n+1 script <J Rin2>\n+2 settle\n+0 shot talk.bmp\n+1 quit\n";
    GameSandbox game;
    const ProgramResult r = game.Play(input, {}, {}, installed);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("cannot be read"), std::string::npos) << r.err;
    EXPECT_TRUE(game.Trace().FoundLabel("Rin2"));
    const ProgramResult built = game.Play(input);
    ASSERT_EQ(built.exitCode, 0) << built.err;
    EXPECT_EQ(DifferingPixels(installed + "/talk.bmp", game.File("talk.bmp")), 0);
}

// The installer ships the demonstration's own settings, as its writer makes them, not those
// a player of the build's game folder has left there.
TEST(DemoInstaller, ShipsTheDemonstrationsDefaultSettings) {
    TempDir fresh;
    const ProgramResult written = RunProgram({kBuild + "/content/demo/write_demo_settings"}, "", {}, fresh.Path());
    ASSERT_EQ(written.exitCode, 0) << written.err;
    // The entries and their bytes (the archives' time stamps are those of their writing).
    const auto entries = [](const std::string& path) {
        ArchiveFile archive;
        std::map<std::string, std::string> out;
        if (archive.Load(path) != 0) return out;
        ArchiveFile::Position at = archive.FirstEntry();
        for (std::string name; archive.NextEntry(at, &name);) archive.ReadString(name, out[name]);
        return out;
    };
    const std::map<std::string, std::string> defaults = entries(fresh.File("Save.TDA"));
    ASSERT_FALSE(defaults.empty());
    EXPECT_EQ(entries(kBuild + "/content/installer/dist/GAME/Save.TDA"), defaults);
}

}  // namespace
