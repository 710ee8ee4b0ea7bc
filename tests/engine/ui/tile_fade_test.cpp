// The panel frame's tile fade: the levels the runtime generator gives after srand(1), which
// tiles show and how far they are from their place as the offset moves, and the counter
// that runs 64 frames after a close.

#include <gtest/gtest.h>

#include "engine/ui/tile_fade.h"
#include "platform/crt_rand.h"

namespace {

// srand(1) gives 41, 18467, 6334, 26500, ...: times 9 / 32768 that is 0, 5, 1, 7.
TEST(TileFade, OpeningLevelsComeFromTheGeneratorRowByRowLessTheirDistanceFromTheCorner) {
    CrtSrand(1);
    TileFade fade;
    fade.StartOpen();
    EXPECT_EQ(fade.Level(0, 0), 0 - 8);
    EXPECT_EQ(fade.Level(1, 0), 5 - 1 - 8);
    EXPECT_EQ(fade.Level(2, 0), 1 - 2 - 8);
    EXPECT_EQ(fade.Level(3, 0), 7 - 3 - 8);
    EXPECT_EQ(fade.offset, 0);
    EXPECT_EQ(fade.step, 1);
    EXPECT_EQ(fade.counter, 0);
    // Every level is a draw of 0..8 less row, column and 8.
    for (int r = 0; r < TileFade::kRows; ++r) {
        for (int c = 0; c < TileFade::kColumns; ++c) {
            const int draw = fade.Level(c, r) + r + c + 8;
            ASSERT_TRUE(draw >= 0 && draw <= 8) << c << "," << r;
        }
    }

    CrtSrand(1);
    fade.StartClose();
    EXPECT_EQ(fade.Level(0, 0), 0);
    EXPECT_EQ(fade.Level(1, 0), 5 + 1);
    EXPECT_EQ(fade.Level(3, 0), 7 + 3);
    EXPECT_EQ(fade.step, -1);
    EXPECT_EQ(fade.counter, 64);
}

TEST(TileFade, ATileShowsFromLevelMinusEightAndSlidesIntoPlace) {
    TileFade fade;
    fade.HideAll();  // every level -9
    EXPECT_FALSE(fade.IsVisible(0, 0, 6));
    EXPECT_TRUE(fade.IsVisible(0, 0, -1)) << "the help strip shows every tile";
    fade.step = 1;
    struct Row {
        int32_t offset;
        bool visible;
        LONG v;  // 8 - level - offset within 0..8
    };
    const Row rows[] = {{0, false, 8}, {1, true, 8}, {9, true, 8}, {10, true, 7}, {17, true, 0}, {40, true, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.offset);
        fade.offset = row.offset;
        EXPECT_EQ(fade.IsVisible(5, 3, 6), row.visible);
        const POINT sideways = fade.Displacement(5, 3, 6);
        EXPECT_EQ(sideways.x, row.v);
        EXPECT_EQ(sideways.y, 0) << "layouts 1 to 6 slide sideways only";
        const POINT diagonal = fade.Displacement(5, 3, 51);
        EXPECT_EQ(diagonal.x, row.v);
        EXPECT_EQ(diagonal.y, row.v);
        const POINT strip = fade.Displacement(5, 3, -1);
        EXPECT_EQ(strip.x, 0);
        EXPECT_EQ(strip.y, 0);
    }
}

TEST(TileFade, StepsCountTheCloseDownAndKeepTheOffsetWithinItsLimits) {
    TileFade fade;
    fade.StartClose();
    for (int frame = 0; frame < 64; ++frame) {
        EXPECT_GT(fade.counter, 0) << frame;
        fade.Step();
    }
    EXPECT_EQ(fade.counter, 0);
    EXPECT_EQ(fade.offset, -64);
    for (int frame = 0; frame < 100; ++frame) fade.Step();
    EXPECT_EQ(fade.counter, 0);
    EXPECT_EQ(fade.offset, -128);
    fade.ShowAll();
    EXPECT_EQ(fade.Level(63, 31), 8);
    EXPECT_EQ(fade.offset, 0);
    EXPECT_EQ(fade.step, 0);
    EXPECT_TRUE(fade.IsVisible(63, 31, 6));
    EXPECT_EQ(fade.Displacement(63, 31, 11).x, 0);
}

}  // namespace
