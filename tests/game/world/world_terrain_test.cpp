// The ground: footprints and steps, gravity and landing, painting the grid, probes and
// the ground pick.

#include <gtest/gtest.h>

#include "platform/crt_rand.h"
#include "tests/game/world/world_fixture.h"

namespace {

class WorldTerrain : public ::testing::Test {
protected:
    void Raise(int c0, int c1, int r0, int r1, int32_t height, int32_t flags = 0) {
        for (int r = r0; r < r1; ++r) {
            for (int c = c0; c < c1; ++c) {
                f.world.Heights().At(c, r).height = height;
                f.world.Heights().At(c, r).flags = flags;
            }
        }
    }

    WorldFixture f;
    WorldObject& o = f.Object(0);
};

}  // namespace

TEST_F(WorldTerrain, OnFlatGroundEveryStepIsAllowed) {
    f.Run(BlockObject(0, 0, 0, 0, 0));
    int32_t flags = 0;
    EXPECT_EQ(f.world.FootprintHeight(o, 0, 0, 0, 0, flags), 0);
    EXPECT_EQ(f.Answer("<IVI 0 1 0 0>"), "<EVAL IVI=0.000000><EVAL IMovable=true>");
    EXPECT_EQ(f.Answer("<IVIW 0 -5 0 7 2>"), "<EVAL IVI=0.000000><EVAL IMovable=true>");
}

TEST_F(WorldTerrain, AStepOfExactlyTheLimitIsRefused) {
    f.Run(BlockObject(0, 0, 0, 0, 0));
    // The probe one tile ahead covers the half-tile cells 129 and 130 of rows 127 and 128.
    Raise(129, 131, 127, 129, 129600);
    EXPECT_EQ(f.Answer("<IVI 0 1 0 0>"), "<EVAL IVI=2.000000><EVAL IMovable=false>");
    Raise(129, 131, 127, 129, 129599);
    EXPECT_EQ(f.Answer("<IVI 0>"), "<EVAL IVI=1.999985><EVAL IMovable=true>");
    Raise(129, 131, 127, 129, -129600);
    EXPECT_EQ(f.Answer("<IVI 0>"), "<EVAL IVI=-2.000000><EVAL IMovable=false>");
    // A flag of the blocking mask under the probe refuses it too.
    Raise(129, 131, 127, 129, 0, 4);
    EXPECT_EQ(f.Answer("<ITYP 0 0 6><IVI 0>"), "<EVAL IVI=0.000000><EVAL IMovable=false>");
    // Sideways and turned: the probe facing is the target facing plus the turn.
    EXPECT_EQ(f.Answer("<IVI 0 0 1 1>"), "<EVAL IVI=0.000000><EVAL IMovable=true>");
}

TEST_F(WorldTerrain, FallingObjectGainsSpeedUpToItsLimit) {
    // Far outside the grid there is no ground to land on.
    f.Run(BlockObject(0, 0, 0, 100, 0) + "<ITYP 0 2><IGRA 0 1 0.5 3>");
    int64_t y = 0, speed = 0;
    for (int t = 0; t < 10; ++t) {
        f.world.Tick();
        speed = std::min<int64_t>(speed + 32400, 194400);
        y -= 64800 + speed;
        ASSERT_EQ(o.now.y, y) << t;
    }
    EXPECT_EQ(o.fallSpeed, 194400);
}

TEST_F(WorldTerrain, FallingObjectLandsOnTheGround) {
    f.Run(BlockObject(0, 0, 0, 0, 0) + "<ISET 0 0 2 0><ITYP 0 2>");
    f.Ticks(30);
    EXPECT_EQ(o.now.y, 0);
    EXPECT_EQ(o.fallSpeed, 0);
    EXPECT_NE(o.collisionResult & kLifted, 0);
    // An object sunk into a raised cell is pushed up even without gravity, unless bit 4.
    Raise(127, 129, 127, 129, 32400);
    f.Run("<ISC 0 0><ITYP 0 4>");
    f.world.Tick();
    EXPECT_EQ(o.now.y, 0);
    f.Run("<ITYP 0 0>");
    f.world.Tick();
    EXPECT_EQ(o.now.y, 32400);
    EXPECT_EQ(o.collisionResult, kLifted);
}

TEST_F(WorldTerrain, AnObjectFallingForeverWrapsItsHeightWithoutOverflow) {
    // At the default limit it passes INT32_MIN after about 3300 ticks.
    f.Run(BlockObject(0, 0, 0, 100, 0) + "<ITYP 0 2><IGRA 0 0.125 0.125 10>");
    uint32_t y = 0;
    int32_t speed = 0;
    for (int t = 0; t < 5000; ++t) {
        f.world.Tick();
        speed = std::min(speed + 8100, 648000);
        y -= 8100u + static_cast<uint32_t>(speed);
        ASSERT_EQ(o.now.y, static_cast<int32_t>(y)) << t;
    }
    f.world.BuildDrawList();
    EXPECT_EQ(f.world.DrawCount(), 1);
    EXPECT_NE(f.Answer("<IGET 0>").find("IY="), std::string::npos);
}

TEST_F(WorldTerrain, FailedStepIsUndoneWithBit64) {
    f.Run(BlockObject(0, 0, 0, 0, 0) + "<ITYP 0 64><IWAL 0 2 0 0>");
    Raise(129, 256, 0, 256, 194400);
    f.Ticks(10);
    // At x = 16200 its box ends on the edge of cell 129; one step further is undone.
    EXPECT_EQ(o.now.x, 16200);
    EXPECT_EQ(o.collisionResult, kStepUndone);
}

TEST_F(WorldTerrain, FillAndRowsPaintTheGridWithTileTypes) {
    f.Run("<GEO ab 1 5 -1 2><FGMA 0.5 ab>");
    const GroundCell& cell = f.world.Heights().At(17, 200);
    EXPECT_EQ(cell.height, 97200);
    EXPECT_EQ(cell.value, 5);
    EXPECT_EQ(cell.flags, 0);  // FGMA leaves the flags
    f.Run("<FGMA 0 zz>");
    EXPECT_EQ(f.world.Heights().At(17, 200).height, 0);
    EXPECT_EQ(f.world.Heights().At(17, 200).value, 0);

    f.Run("<GEO ## 1 7 -1 1><GEO oo 0 0 3 0><GEO x><GMAP 0 0.5 0 10 ##oo# oo##>");
    const HeightGrid& g = f.world.Heights();
    EXPECT_EQ(g.At(128, 128).height, 64800 + 32400);
    EXPECT_EQ(g.At(128, 128).value, 7);
    EXPECT_EQ(g.At(128, 128).flags, 1);
    EXPECT_EQ(g.At(130, 128).height, 0);              // a row of odd length ignores its last character
    EXPECT_EQ(g.At(129, 127).height, 64800 + 32400);  // the next row is half a tile toward -z
    // Tiles with a shape place the next objects on them.
    EXPECT_EQ(f.Object(10).shape, 3);
    EXPECT_EQ(f.Object(10).now.x, 32400);
    EXPECT_EQ(f.Object(10).now.y, 32400);
    EXPECT_EQ(f.Object(10).now.z, 0);
    EXPECT_EQ(f.Object(10).level, 1);
    EXPECT_EQ(f.Object(11).now.z, -32400);
    EXPECT_EQ(f.Object(12).shape, -1);
    f.Run("<GEO>");
    EXPECT_EQ(f.world.TileTypes().Find("##"), nullptr);
}

TEST_F(WorldTerrain, RowsLeftOfTheGridOrFarAwayAreClipped) {
    f.Run("<GEO ## 1 0 -1 0>");
    // From x = -70 tiles the first 12 pairs lie left of the grid.
    f.Run("<GMAP -70 0 0 0 " + std::string(28, '#') + ">");
    EXPECT_EQ(f.world.Heights().At(0, 128).height, 64800);
    EXPECT_EQ(f.world.Heights().At(1, 128).height, 64800);
    EXPECT_EQ(f.world.Heights().At(2, 128).height, 0);
    f.Run("<GMAP -1e300 0 0 0 ##><GMAP 0 0 1e300 0 ##><GMAP 0 0 -1e300 0 ##><GMAP 1e300 0 0 0 ##>");
    EXPECT_EQ(f.world.Heights().At(128, 128).height, 0);
}

TEST_F(WorldTerrain, ScreenPickFindsTheHighestCellDrawnUnderThePoint) {
    EXPECT_EQ(f.Answer("<PICK 0 -1 320 240>"), "<EVAL PICK=1,PX=0.0000,PY=0.0000,PZ=0.0000>");
    // A raised cell whose corner is drawn at (344, 228).
    Raise(130, 131, 128, 129, 64800);
    EXPECT_EQ(f.Answer("<PICK 0 -1 344 228>"), "<EVAL PICK=1,PX=1.0000,PY=1.0000,PZ=0.0000>");
    // Height limits of an object standing at 0 leave the raised cell out.
    f.Run("<ISET 3 0 0 0><ISVI 3 -0.5 0.5>");
    EXPECT_EQ(f.Answer("<PICK 0 3 344 228>").find("PY=1.0000"), std::string::npos);
    // The mouse position is the default point; far points find nothing.
    f.host.mouse.x = 320;
    f.host.mouse.y = 240;
    EXPECT_EQ(f.Answer("<PICK>"), "<EVAL PICK=1,PX=0.0000,PY=0.0000,PZ=0.0000>");
    EXPECT_EQ(f.Answer("<PICK 0 -1 2000000000 -2000000000>"), "");
}

TEST_F(WorldTerrain, HeadOnCollisionAtEqualSpeedIsDecidedByTheCoin) {
    f.Run(BlockObject(0, 0, 0, -1, 0) + BlockObject(1, 0, 0, 1, 0) +
          "<ITYP 0..2 1><IPAU 0..2 5><IWAL 0 1 0 0><IWAL 1 -1 0 0>");
    f.Ticks(6);
    EXPECT_EQ(f.Object(0).collisionResult, 0);
    // srand(1) gives 41 (bit 14 clear: no pause) and 18467 (bit 14 set: the pause).
    CrtSrand(1);
    f.world.Tick();
    EXPECT_EQ(f.Object(0).now.x, -16200);
    EXPECT_EQ(f.Object(1).now.x, 16200);
    EXPECT_EQ(f.Object(0).pause, 0);
    EXPECT_EQ(f.Object(1).pause, 5);
    EXPECT_EQ(f.Object(0).collisionResult, kPushedBack);
    EXPECT_EQ(f.Object(1).collisionResult, kPushedBack);
}

TEST_F(WorldTerrain, TheObjectThatRanIntoAStandingOneWaits) {
    f.Run(BlockObject(0, 0, 0, -1, 0) + BlockObject(1, 0, 0, 0, 0) + "<ITYP 0..2 1><IPAU 0..2 9><IWAL 0 1 0 0>");
    f.Ticks(5);
    EXPECT_EQ(f.Object(0).pause, 9);
    EXPECT_EQ(f.Object(1).pause, 0);
    EXPECT_EQ(f.Object(0).now.x, -32400);
}

TEST_F(WorldTerrain, NewTargetIntoASolidObjectIsRefusedAndTheDigitKept) {
    f.Run(BlockObject(0, 0, 0, 0, 0) + BlockObject(1, 0, 0, 0.5, 0) +
          "<ITYP 0 8><ITYP 1 17><IPAU 0 -1 7><IWAL 1 0.5 0 3><ISP 0 0>");
    f.world.Tick();
    EXPECT_EQ(o.commands, "0");
    EXPECT_EQ(o.pause, 7);
    EXPECT_EQ(o.target.x, 0);
    EXPECT_EQ(o.collisionResult, kTargetRefused);
    // The other object, solid with bit 16, was stopped where it stood.
    EXPECT_EQ(f.Object(1).target.x, f.Object(1).now.x);
    EXPECT_EQ(f.Object(1).target.z, 0);
    EXPECT_EQ(f.Object(1).collisionResult, kStoppedByMover);
    EXPECT_EQ(f.Object(1).pose, kPoseArrived);
    // IWAL into it is refused without a pause.
    f.Run("<ISC 0 0><IWAL 0 0.5 0 0>");
    EXPECT_EQ(o.target.x, 0);
    EXPECT_EQ(o.collisionResult, kTargetRefused);
}

TEST_F(WorldTerrain, GroundFarBelowOrAboveTheProbeGivesDifferencesBeyondInt32) {
    f.Run(BlockObject(0, 0, 0, 0, 0));
    Raise(129, 131, 127, 129, INT32_MAX);
    // H ahead is INT32_MAX + 2^30, beside 2^30 here: the difference is INT32_MAX.
    const std::string probe = f.Answer("<IVI 0>");
    EXPECT_EQ(probe.substr(0, 16), "<EVAL IVI=33140.");
    EXPECT_NE(probe.find("IMovable=false"), std::string::npos);
    Raise(127, 129, 127, 129, INT32_MIN);
    int64_t diff = 0;
    EXPECT_FALSE(f.world.StepAllowed(o, 0, 0, 0, 64800, 0, 0, diff));
    EXPECT_EQ(diff, int64_t{INT32_MAX} + (int64_t{1} << 30) - 0);
}

TEST_F(WorldTerrain, BoxesOfFarObjectsNeverOverflowTheCellArithmetic) {
    f.Run(BlockObject(0, 0, 0, 0, 0) + BlockObject(1, 0, 0, 0, 0) + "<ITYP 0..2 75><IWAL 0 30000 0 -30000>");
    f.Object(1).now.x = INT32_MAX;
    f.Object(1).now.y = INT32_MIN;
    f.Object(1).now.z = INT32_MIN;
    int32_t flags = 0;
    EXPECT_EQ(f.world.FootprintHeight(f.Object(1), INT32_MAX, INT32_MIN, INT32_MIN, 0, flags), 0);
    f.Ticks(50);
    f.world.BuildDrawList();
    EXPECT_EQ(f.world.DrawCount(), 2);
}
