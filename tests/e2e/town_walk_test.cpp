// The map in the real game, through the test-input harness, on the demonstration's town
// walk: a character walks two tiles in the forty frames it takes (shots and the trace's
// settled frames), pointing at and clicking characters and hot spots runs their labels,
// and the diary's message log opens, pages on and back with the strip and the wheel,
// shows its picture alone and closes back to the map. Pictures are checked against the
// demonstration's own.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/game_sandbox.h"

namespace {

// Character A's body colour in the sprite sheet (row 0), at (24, 35) of its cell.
constexpr long kHiyoriBody = 0xD84840;
constexpr int kBodyX = 24;
constexpr int kBodyY = 35;

class TownWalkInTheGame : public ::testing::Test {
protected:
    ProgramResult Play(const std::string& input) { return game.Play(input, {}, {"KOV_TEST_START_LABEL=TownWalk"}); }
    std::string Shot(const std::string& name) const { return game.File(name); }
    long Body(const std::string& shot, int cellX, int cellY) const {
        return PixelColour(Shot(shot), cellX + kBodyX, cellY + kBodyY);
    }
    // The frame of the first jump to the label at or after a frame, -1 when there is none.
    static int64_t JumpFrame(const GameTrace& trace, const std::string& label, int64_t from = 0) {
        for (const TraceJump& jump : trace.jumps) {
            if (jump.label == label && jump.found && jump.frame >= from) return jump.frame;
        }
        return -1;
    }

    GameSandbox game;
};

// From tile (2, 0) to (2, -2): the first frame turns to face smaller B, then 40 steps of a
// twentieth of a tile; the game rests again on the frame after the last step.
TEST_F(TownWalkInTheGame, ACharacterWalksTwoTilesInFortyFrames) {
    const ProgramResult r = Play("0 settle 600\n"
                                 "+0 shot start.bmp\n"
                                 "+1 script <CWAL A 129600 -129600>\n"
                                 "+1 shot turned.bmp\n"
                                 "+21 shot halfway.bmp\n"
                                 "+41 shot there.bmp\n"
                                 "+43 quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The cell's top left moves from (344, 212) by (-24, +12) a tile.
    EXPECT_EQ(Body("start.bmp", 344, 212), kHiyoriBody);
    EXPECT_EQ(Body("turned.bmp", 344, 212), kHiyoriBody);
    EXPECT_EQ(Body("halfway.bmp", 320, 224), kHiyoriBody);
    EXPECT_NE(Body("halfway.bmp", 344, 212), kHiyoriBody);
    EXPECT_EQ(Body("there.bmp", 296, 236), kHiyoriBody);
    EXPECT_NE(Body("there.bmp", 320, 224), kHiyoriBody);

    const GameTrace trace = game.Trace();
    const int64_t settled = trace.FirstSettled(0);
    ASSERT_GT(settled, 0);
    for (int64_t f = settled + 1; f <= settled + 41; ++f) {
        ASSERT_LT(static_cast<size_t>(f), trace.frames.size());
        EXPECT_FALSE(trace.frames[static_cast<size_t>(f)].settled) << "frame " << f;
    }
    ASSERT_LT(static_cast<size_t>(settled + 42), trace.frames.size());
    EXPECT_TRUE(trace.frames[static_cast<size_t>(settled + 42)].settled);
    EXPECT_EQ(trace.frames[static_cast<size_t>(settled + 42)].mode, 3);
}

// The pointer arriving on a character runs its hover label once; a click runs its click
// label and the page waits for the player; the hot spot's hover label likewise, and
// leaving everything brings the map's guide back.
TEST_F(TownWalkInTheGame, PointingAndClickingRunTheLabels) {
    const ProgramResult r = Play("0 settle 600\n"
                                 "+1 move 368 250\n"
                                 "+3 move 370 252\n"
                                 "+5 move 600 300\n"
                                 "+7 move 100 70\n"
                                 "+9 click left 368 250\n"
                                 "+10 settle 300\n"
                                 "+0 shot talking.bmp\n"
                                 "+1 quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const GameTrace trace = game.Trace();
    const int64_t settled = trace.FirstSettled(0);
    std::vector<std::string> labels;
    for (const TraceJump& jump : trace.jumps) {
        if (jump.frame > settled) labels.push_back(jump.label + (jump.found ? "" : " (missing)"));
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"HiyoriH", "GUIDE03.00.00", "DiaryH", "HiyoriT"}));
    EXPECT_EQ(JumpFrame(trace, "HiyoriH"), settled + 1);
    EXPECT_EQ(JumpFrame(trace, "HiyoriT"), settled + 9);
    // The message window of layout 6 (70, 360)-(571, 420) holds the words now.
    EXPECT_GT(DifferingPixelsIn(Shot("talking.bmp"), game.Picture("MAPTOWN.BMP"), 70, 360, 501, 60), 500);
}

// The diary opens the log: page 0 over its picture, forward with the strip's button, on
// with the wheel towards the player, back with it away; a page seen before comes back
// exactly as it was revealed; a right click shows the picture alone, a click brings the
// page back; the strip's first button closes the log and the map comes back.
TEST_F(TownWalkInTheGame, TheDiaryPagesForwardAndBackAndCloses) {
    const ProgramResult r = Play("0 settle 600\n"
                                 "+1 click left 100 70\n"
                                 "+2 settle 1000\n"
                                 "+0 shot page0.bmp\n"
                                 "+1 click left 592 462\n"  // the strip's forward button
                                 "+3 settle 1000\n"
                                 "+0 shot page1.bmp\n"
                                 "+1 wheel -1\n"
                                 "+2 settle 1000\n"
                                 "+0 shot page2.bmp\n"
                                 "+1 wheel 1\n"
                                 "+2 settle 1000\n"
                                 "+0 shot page1again.bmp\n"
                                 "+1 click left 568 462\n"  // the strip's back button
                                 "+3 settle 1000\n"
                                 "+0 shot page0again.bmp\n"
                                 "+1 click right 300 200\n"
                                 "+3 settle 1000\n"
                                 "+0 shot picture.bmp\n"
                                 "+1 click left 300 200\n"
                                 "+3 settle 1000\n"
                                 "+0 shot page0back.bmp\n"
                                 "+1 click left 544 462\n"  // the strip's close button
                                 "+3 settle 1000\n"
                                 "+0 shot map.bmp\n"
                                 "+1 quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const GameTrace trace = game.Trace();
    ASSERT_GE(JumpFrame(trace, "InitGraphic"), 0);
    const int64_t opened = JumpFrame(trace, "InitGraphic");
    EXPECT_EQ(trace.frames[static_cast<size_t>(opened)].mode, 6);

    // Each page over its picture's dark form; the third page keeps the second's picture.
    EXPECT_EQ(PixelColour(Shot("page0.bmp"), 100, 420), PixelColour(game.Picture("LGPARKBG.BMP"), 100, 420));
    EXPECT_EQ(PixelColour(Shot("page1.bmp"), 100, 420), PixelColour(game.Picture("LGSEABG.BMP"), 100, 420));
    EXPECT_EQ(PixelColour(Shot("page2.bmp"), 100, 420), PixelColour(game.Picture("LGSEABG.BMP"), 100, 420));
    EXPECT_GT(DifferingPixels(Shot("page0.bmp"), Shot("page1.bmp")), 1000);
    EXPECT_GT(DifferingPixels(Shot("page1.bmp"), Shot("page2.bmp")), 1000);
    // Below the date and the help strip, which shows the log's guide until a page clears it.
    const auto same = [&](const char* a, const char* b) {
        return DifferingPixelsIn(Shot(a), Shot(b), 0, 40, 640, 440);
    };
    EXPECT_EQ(same("page1.bmp", "page1again.bmp"), 0);
    EXPECT_EQ(same("page0.bmp", "page0again.bmp"), 0);
    EXPECT_EQ(same("page0.bmp", "page0back.bmp"), 0);
    // The picture alone, as drawn, below the date.
    EXPECT_EQ(DifferingPixelsIn(Shot("picture.bmp"), game.Picture("LGPARK.BMP"), 0, 40, 640, 440), 0);

    const int64_t closed = JumpFrame(trace, "DIARY03");
    ASSERT_GT(closed, opened);
    EXPECT_GT(JumpFrame(trace, "MapSetup", closed), closed);
    EXPECT_EQ(trace.frames.back().mode, 3);
    // Back on the map: the town again where nothing stands on it.
    EXPECT_EQ(PixelColour(Shot("map.bmp"), 620, 460), PixelColour(game.Picture("MAPTOWN.BMP"), 620, 460));
    EXPECT_EQ(PixelColour(Shot("map.bmp"), 300, 150), PixelColour(game.Picture("MAPTOWN.BMP"), 300, 150));
}

}  // namespace
