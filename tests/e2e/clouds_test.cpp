// The Direct3D path in the real game through the test-input harness, with the settings'
// Direct3D byte set, against the same input without it: the title shows the Direct3D
// status icon (a crop of CHAR03 laid on by ImageMagick) and IS3D answers 1; over an open
// area the clouds drift across the view but stay off the strips its cloud mask covers and
// off the portrait, also after the display's surfaces were lost and restored.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_sandbox.h"

namespace {

const std::string kToTheMap = "0 settle 600\n+1 script <J MapTour>\n+2 settle 900\n";

// Sets the settings' Direct3D byte (offset 9 of the entry "data") in the sandbox's Save.TDA.
void SetDirect3D(const GameSandbox& game) {
    const TempDir entries;
    ASSERT_EQ(RunProgram({BuiltProgram("kovtool"), "tda", "extract", game.File("Save.TDA"), entries.Path()}).exitCode,
              0);
    std::string data;
    ASSERT_TRUE(ReadFileBytes(entries.File("data"), data));
    ASSERT_EQ(data.size(), 140u);
    data[9] = 1;
    ASSERT_TRUE(WriteFileBytes(entries.File("data"), data));
    ASSERT_EQ(RunProgram({BuiltProgram("kovtool"), "tda", "pack", entries.Path(), game.File("Save.TDA")}).exitCode, 0);
}

struct Rect {
    int x, y, width, height;
};
// Below the date, above the status icons: the area view between the strips its cloud mask
// covers, the strips, a part of the view away from the portrait, the portrait's body (it
// stands at (220, 0)).
constexpr Rect kView{64, 64, 512, 352};
constexpr Rect kLeftStrip{0, 64, 64, 352};
constexpr Rect kRightStrip{576, 64, 64, 352};
constexpr Rect kBesidePortrait{420, 64, 150, 352};
constexpr Rect kPortrait{250, 230, 140, 150};

class CloudsInTheGame : public ::testing::Test {
protected:
    // The same input with and without the Direct3D path.
    void PlayBoth(const std::string& input) {
        SetDirect3D(clouds);
        for (GameSandbox* game : {&clouds, &plain}) {
            const ProgramResult r = game->Play(input);
            ASSERT_EQ(r.exitCode, 0) << r.err;
        }
    }
    // Pixels in which two shots differ inside a rectangle.
    static long Differing(const GameSandbox& a, const std::string& shotA, const GameSandbox& b,
                          const std::string& shotB, const Rect& r) {
        return DifferingPixelsIn(a.File(shotA), b.File(shotB), r.x, r.y, r.width, r.height);
    }
    // A shot with clouds against the same frame without them.
    long WithClouds(const std::string& shot, const Rect& r) const { return Differing(clouds, shot, plain, shot, r); }

    GameSandbox clouds;
    GameSandbox plain;
};

TEST_F(CloudsInTheGame, TheTitleShowsTheDirect3DIconAndIs3DAnswersOne) {
    PlayBoth("0 settle 600\n+0 shot title.bmp\n+1 script <IS3D>\n+3 vars vars.txt\n+3 quit\n");
    EXPECT_EQ(ReadScriptVariables(clouds.File("vars.txt")).at("_").text, "1");
    EXPECT_EQ(ReadScriptVariables(plain.File("vars.txt")).at("_").text, "0");
    // The title's menu puts the icons at the bottom right (SSSP 8 8 1 1): from (600, 440) a step
    // of 32 to the left; the Direct3D icon (interface part 220) is the fourth.
    const std::string expected = clouds.File("expected.bmp");
    ASSERT_TRUE(
        ComposeOverlays(plain.File("title.bmp"), {{clouds.Picture("CHAR03.BMP"), 32, 64, 32, 32, 504, 440}}, expected));
    EXPECT_EQ(DifferingPixels(clouds.File("title.bmp"), expected), 0);
    EXPECT_GT(DifferingPixelsIn(clouds.File("title.bmp"), plain.File("title.bmp"), 504, 440, 32, 32), 0);
}

TEST_F(CloudsInTheGame, CloudsDriftOverTheAreaButNotOverItsMaskOrThePortrait) {
    PlayBoth(kToTheMap + "+1 script <SITE 3><AREA>\n+2 settle 300\n+0 shot area.bmp\n+64 shot drifted.bmp\n"
                         "+65 script <OCHR PT_A>\n+66 settle 300\n+0 shot portrait.bmp\n"
                         "+1 lose\n+3 shot restored.bmp\n+3 quit\n");
    // The clouds cover the view and move on, while the view without them stays as it was.
    EXPECT_GT(WithClouds("area.bmp", kView), 10000);
    EXPECT_GT(Differing(clouds, "area.bmp", clouds, "drifted.bmp", kView), 1000);
    EXPECT_EQ(Differing(plain, "area.bmp", plain, "drifted.bmp", kView), 0);
    // The strips under the area mask never see a cloud.
    for (const char* shot : {"area.bmp", "drifted.bmp", "portrait.bmp", "restored.bmp"}) {
        EXPECT_EQ(WithClouds(shot, kLeftStrip), 0) << shot;
        EXPECT_EQ(WithClouds(shot, kRightStrip), 0) << shot;
    }
    // The portrait keeps its own colours while the clouds go on beside it, also once the
    // lost Z-buffer came back empty and the masks were written into it again.
    for (const char* shot : {"portrait.bmp", "restored.bmp"}) {
        EXPECT_EQ(WithClouds(shot, kPortrait), 0) << shot;
        EXPECT_GT(WithClouds(shot, kBesidePortrait), 1000) << shot;
    }
}

}  // namespace
