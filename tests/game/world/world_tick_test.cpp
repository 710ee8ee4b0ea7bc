// The tick: command strings, movement, following, look-at, animation and levels.

#include <gtest/gtest.h>

#include "tests/game/world/world_fixture.h"

namespace {

class WorldTick : public ::testing::Test {
protected:
    WorldFixture f;
    WorldObject& o = f.Object(0);
};

}  // namespace

TEST_F(WorldTick, EachDigitWalksHalfATileInFourTicksAtTheDefaultSpeed) {
    f.Run("<ISET 0 0 0 0 0><ISP 0 0000>");
    // The next digit is read only once the object stands on its target.
    const int32_t expected[] = {8100, 16200, 24300, 32400, 40500, 48600};
    for (int32_t x : expected) {
        f.world.Tick();
        EXPECT_EQ(o.now.x, x);
    }
    EXPECT_EQ(o.commands, "00");
    EXPECT_EQ(o.target.x, 64800);
    f.Ticks(10);
    EXPECT_EQ(o.now.x, 4 * 32400);
    EXPECT_TRUE(o.commands.empty());
    EXPECT_EQ(o.now.facing, 0);
}

TEST_F(WorldTick, DigitsTurnTheObjectAndLettersKeepItsFacing) {
    f.Run("<ISET 0 0 0 0 2><ISP 0 1>");
    f.Ticks(5);
    EXPECT_EQ(o.now.z, -32400);
    EXPECT_EQ(o.now.facing, 1);
    f.Run("<ISP 0 n>");
    f.Ticks(5);
    EXPECT_EQ(o.now.z, 0);  // "n" is +z, with the target facing kept
    EXPECT_EQ(o.target.facing, 1);
}

TEST_F(WorldTick, PauseCommandsHoldTheObjectBeforeItWalks) {
    f.Run("<ISET 0 0 0 0 0><ISP 0 P30;0>");
    // The digit after the pause is taken in the same tick; the walk waits for the pause.
    f.world.Tick();
    EXPECT_EQ(o.pause, 30);
    EXPECT_EQ(o.commands, "");
    EXPECT_EQ(o.target.x, 32400);
    f.Ticks(29);
    EXPECT_EQ(o.now.x, 0);
    f.world.Tick();
    EXPECT_EQ(o.now.x, 8100);
}

TEST_F(WorldTick, APauseWithoutItsSemicolonLeavesTheDigitsToWalk) {
    f.Run("<ISET 0 0 0 0 0><ISP 0 P30>");
    f.world.Tick();
    EXPECT_EQ(o.pause, 30);
    EXPECT_EQ(o.commands, "0");  // the "3" became the first step
    EXPECT_EQ(o.target.z, 32400);
    f.Ticks(33);
    EXPECT_EQ(o.now.z, 32400);
    EXPECT_EQ(o.commands, "0");
    f.Ticks(4);
    EXPECT_EQ(o.now.x, 32400);
    EXPECT_TRUE(o.commands.empty());
}

TEST_F(WorldTick, StateCommandsRestartTheAnimationAndIgnoreStatesAbove15) {
    f.Run(BlockObject(0, 0, 0, 0, 0) + "<CUBE 0 3 0>");
    f.Run("<ISP 0 S3;>");
    f.world.Tick();
    EXPECT_EQ(o.state, 3);
    EXPECT_EQ(o.channels[0].frame, 0);
    f.Run("<ISP 0 S20;>");
    f.world.Tick();
    EXPECT_EQ(o.state, 3);
    EXPECT_TRUE(o.commands.empty());
}

TEST_F(WorldTick, HugeNumbersInACommandStringWrapLikeTheRuntimesReader) {
    f.Run("<ISET 0 0 0 0 0><ISP 0 P99999999999;>");
    f.world.Tick();
    EXPECT_EQ(o.pause, static_cast<int32_t>(static_cast<uint32_t>(99999999999ull)));
    EXPECT_TRUE(o.commands.empty());
    WorldObject& other = f.Object(1);
    f.Run("<ISET 1 0 0 0 0><ISP 1 Sxy>");
    f.world.Tick();
    EXPECT_EQ(other.state, -1);      // no number: -1
    EXPECT_EQ(other.commands, "y");  // the "x" ends the step and is dropped
}

TEST_F(WorldTick, TurnCommandSetsTheTargetFacingFoldedIntoZeroToThree) {
    f.Run("<ISET 0 0 0 0 0><ISP 0 d7d/>");
    f.world.Tick();
    // "7" gives 3; "/" is one below "0", which folds to 3 as well (not -1).
    EXPECT_EQ(o.target.facing, 3);
    f.world.Tick();
    EXPECT_EQ(o.now.facing, 3);
}

TEST_F(WorldTick, ObjectTakesTheLongerAxisFirstAndArrivesInPose2) {
    f.Run("<IAST 0 4 5 6><ISET 0 0 0 0 0><IWAL 0 1 0 0.25>");
    EXPECT_EQ(o.pose, kPoseWalking);
    EXPECT_EQ(o.state, 5);
    f.world.Tick();
    EXPECT_EQ(o.now.x, 8100);
    EXPECT_EQ(o.now.z, 0);
    f.Ticks(40);
    EXPECT_EQ(o.now.x, 64800);
    EXPECT_EQ(o.now.z, 16200);
    EXPECT_EQ(o.pose, kPoseArrived);
    EXPECT_EQ(o.state, 6);
}

TEST_F(WorldTick, VelocityModeMovesByTheVelocityAndDragsTheTargetAlong) {
    f.Run("<ISET 0 0 0 0 0><IMM 0 1><IVEL 0 0.5 0 -0.25>");
    f.Ticks(2);
    EXPECT_EQ(o.now.x, 64800);
    EXPECT_EQ(o.now.z, -32400);
    EXPECT_EQ(o.target.x, o.now.x);
    EXPECT_EQ(o.target.z, o.now.z);
}

TEST_F(WorldTick, AFollowerOneTileBehindItsLeaderStaysThere) {
    f.Run("<ISET 0 0 0 0 0><ISET 1 1 0 0 0><IMM 0 2><ICHA 0 1>");
    EXPECT_EQ(o.mode, kFollow);
    EXPECT_EQ(o.now.x, 0);
    f.Ticks(5);
    EXPECT_EQ(o.now.x, 0);
    // The leader walks away along +x; the follower closes in and keeps one tile.
    f.Run("<IWAL 1 3 0 0>");
    f.Ticks(80);
    EXPECT_EQ(f.Object(1).now.x, 3 * 64800);
    EXPECT_EQ(o.now.x, 2 * 64800);
    EXPECT_EQ(o.now.facing, 0);
}

TEST_F(WorldTick, FarFollowerJumpsToOneTileFromItsLeader) {
    f.Run("<ISET 0 0 0 0 0><ISET 1 0 0 -5 0><IMM 0 2>");
    o.leader = 1;
    f.world.Tick();
    EXPECT_EQ(o.now.z, -4 * 64800);
    EXPECT_EQ(o.now.facing, 1);
}

TEST_F(WorldTick, LookAtTurnsEveryTickUnlessTheFacingIsFixed) {
    f.Run("<ISET 0 0 0 0 0><ISET 1 0 0 2 0><ILOO 0 1>");
    f.world.Tick();
    EXPECT_EQ(o.now.facing, 3);
    f.Run("<ISET 1 -3 0 1><ISD 0 1>");
    f.world.Tick();
    EXPECT_EQ(o.now.facing, 1);
    f.Run("<ISD 0 -1>");
    f.world.Tick();
    EXPECT_EQ(o.now.facing, 2);
}

TEST_F(WorldTick, HiddenObjectDropsToLevel0OnTheNextTick) {
    f.Run("<ISET 0 0 0 0 0>");
    EXPECT_EQ(o.level, 1);
    f.Ticks(20);
    EXPECT_EQ(o.level, 8);
    EXPECT_EQ(o.levelStep, 0);
    f.Run("<IHID 0>");
    f.world.Tick();
    EXPECT_EQ(o.level, 0);
    // 8 - 8 is not below 0, so the step stays until it would go below.
    EXPECT_EQ(o.levelStep, -8);
    f.world.Tick();
    EXPECT_EQ(o.level, 0);
    EXPECT_EQ(o.levelStep, 0);
}

TEST_F(WorldTick, AnimationWithHoldCount2PlaysThreeTimesThenHoldsItsLastFrame) {
    f.Run("<CANI 0 2 2 10 3 11 -1 0><CFAC 0 0><CUBE 0 0 0><OBJ 0 0 0><IOBJ 0 0><ISTA 0 0>");
    std::vector<int32_t> parts;
    for (int t = 0; t < 20; ++t) {
        parts.push_back(o.channels[0].frame);
        f.world.Tick();
    }
    // Frame 0 two ticks, frame 1 three ticks, three times; then frame 1 is held.
    // (The restart adds one tick to the first frame.)
    const std::vector<int32_t> expected = {0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(parts, expected);
    EXPECT_EQ(o.channels[0].loops, 2);
}

TEST_F(WorldTick, AnimationWithANegativeHoldRepeatsForever) {
    f.Run("<CANI 0 -1 1 10 1 11><CFAC 0 0><CUBE 0 0 0><OBJ 0 0 0><IOBJ 0 0><ISTA 0 0>");
    f.Ticks(2);
    for (int t = 2; t < 40; ++t) {
        EXPECT_EQ(o.channels[0].frame, t % 2 == 0 ? 1 : 0) << t;
        f.world.Tick();
    }
    EXPECT_EQ(o.channels[0].loops, 0);
}

TEST_F(WorldTick, HeldAnimationWhoseFirstFrameEndsItStaysOnFrame0) {
    // The step back to the last playable frame stops at frame 0 instead of going to -1.
    f.Run("<CANI 0 0 -1 5><CFAC 0 0><CUBE 0 0 0><OBJ 0 0 0><IOBJ 0 0><ISTA 0 0>");
    f.Ticks(10);
    EXPECT_EQ(o.channels[0].frame, 0);
}

TEST_F(WorldTick, SlotsAfterAWaitingSlotWaitWithIt) {
    f.Run("<CANI 0 -1 5 0 5 0><CANI 1 -1 1 1 1 1><CFAC 0 0><CFAC 1 1><CUBE 0 0 0><CUBE 1 0 1>"
          "<OBJ 0 0 0><OBJ 0 1 1><IOBJ 0 0><ISTA 0 0>");
    f.Ticks(3);
    // Slot 0 counts down its five ticks; slot 1 is not stepped meanwhile.
    EXPECT_EQ(o.channels[0].frame, 0);
    EXPECT_EQ(o.channels[1].frame, 0);
}

TEST_F(WorldTick, IndexesOutsideTheirTablesCountAsAbsent) {
    // A shape, state, set, animation or part index outside its table is stored as given
    // and skipped where it is used.
    f.Run("<IOBJ 0 600><ISTA 0 40><ISET 0 0 0 0 0><IGET 0>");
    EXPECT_EQ(o.shape, 600);
    EXPECT_EQ(o.state, 40);
    f.Run("<CANI 0 -1 1 2000><CFAC 1 0><CFAC 0 700><CUBE 0 0 1><CUBE 1 0 0><OBJ 0 0 1><OBJ 0 1 0><IOBJ 0 0>"
          "<ISTA 0 0>");
    f.Ticks(3);
    f.world.BuildDrawList();
    EXPECT_EQ(f.world.DrawCount(), 0);
    int32_t flags = 0;
    EXPECT_EQ(f.world.FootprintHeight(o, 0, -1000000, 0, 0, flags), 0);
}

TEST_F(WorldTick, ExtremeDurationsCountdownsAndCoordinatesWrap) {
    // Durations of INT32_MAX and INT32_MIN: the restart's "+ 1" and the tick's "- 1" wrap.
    f.Run("<CANI 0 -1 2147483647 1><CANI 1 -1 -2147483648 2><CFAC 0 0><CFAC 1 1><CUBE 0 0 0><CUBE 1 0 1>"
          "<OBJ 0 0 0><OBJ 0 1 1><IOBJ 0 0><ISTA 0 0>");
    EXPECT_EQ(o.channels[0].countdown, INT32_MIN);
    f.Ticks(3);
    // Objects at the ends of the coordinate range look at, follow and walk toward each other.
    WorldObject& far = f.Object(1);
    f.Run("<ISET 0 0 0 0><ISET 1 0 0 0><IMM 0 2><ILOO 0 1><ILOO 1 0>");
    o.leader = 1;
    o.now.x = INT32_MIN;
    o.now.z = INT32_MAX;
    far.now.x = INT32_MAX;
    far.now.z = INT32_MIN;
    far.target.x = INT32_MIN;
    far.target.z = INT32_MAX;
    far.moving = true;
    f.Ticks(5);
    f.world.BuildDrawList();
    EXPECT_EQ(f.world.DrawCount(), 2);
    EXPECT_NE(f.Answer("<IGET 1>"), "");
}

TEST_F(WorldTick, TheWorldKeepsItsTablesOnTheHeap) {
    // The game object, which holds the world, is a local of the entry routine.
    EXPECT_LT(sizeof(ObjectWorld), 2048u);
}
