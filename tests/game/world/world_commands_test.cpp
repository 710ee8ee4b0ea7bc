// The world commands' arguments, defaults and answers, and the neighbours they reach.

#include <gtest/gtest.h>

#include "tests/game/world/world_fixture.h"
#include "tests/support/test_support.h"

namespace {

// Each test gets a new WorldFixture, so the world tables, the host's records and the script
// variables all start from scratch.
class WorldCommandsTest : public ::testing::Test {
protected:
    WorldFixture f;
};

}  // namespace

TEST_F(WorldCommandsTest, SpriteCellsTakeTheirAnchorsAndBoxes) {
    // Part 3's six numbers give only an image and a source rectangle, so its anchor is worked out
    // from the rectangle's size. The eight numbers for part 4 give the anchor directly as (1, 2).
    f.Run("<CHIP 3 5 10 20 42 68><CHIP 4 1 0 0 8 8 1 2><CHIP 1024 1 0 0 8 8>");
    const WorldPart& part = f.world.Parts()[3];
    EXPECT_EQ(part.image, 5);
    EXPECT_EQ(part.source.right, 42);
    EXPECT_EQ(part.anchorX, 16);  // a 32 x 48 rectangle: (32 / 2, 48 - 32 / 4)
    EXPECT_EQ(part.anchorY, 40);
    EXPECT_EQ(f.world.Parts()[4].anchorX, 1);
    EXPECT_EQ(f.world.Parts()[4].anchorY, 2);
    // Ranges are half-open: 0..2 reaches parts 0 and 1 only. Three floats form the short box w, h,
    // d in tiles, with 64800 units to a tile.
    f.Run("<CBB 0..2 1 2 1><CBB 5 0 0.5 -1 1 1 1 9><CBB 7 1 2 3 4>");
    const WorldBox& three = f.world.Parts()[1].box;
    // Part 1's box is 1 tile wide, so it spans half a tile on each side of the centre (±32400),
    // and its height of 2 tiles runs up from the ground to 129600.
    EXPECT_EQ(three.x0, -32400);
    EXPECT_EQ(three.x1, 32400);
    EXPECT_EQ(three.y0, 0);
    EXPECT_EQ(three.y1, 129600);
    EXPECT_EQ(three.z0, -32400);
    EXPECT_EQ(three.z1, 32400);
    const WorldBox& six = f.world.Parts()[5].box;
    // Part 5's floats place y0 at 0.5 tiles and z0 and z1 at -1 and 1 tile, which the long form
    // does not centre.
    EXPECT_EQ(six.y0, 32400);
    EXPECT_EQ(six.z0, -64800);
    EXPECT_EQ(six.z1, 64800);
    // A fourth float chooses the long form; the missing ones are 0.
    EXPECT_EQ(f.world.Parts()[7].box.x1, 4 * 64800);
    EXPECT_EQ(f.world.Parts()[7].box.z1, 0);
    f.Run("<CHS 0..3 0><CHS 3 2>");
    EXPECT_EQ(f.world.Parts()[0].hitStyle, 0);
    // Part 4 lies outside 0..3 and is never touched by these two commands, so it keeps hit style
    // 3.
    EXPECT_EQ(f.world.Parts()[3].hitStyle, 2);
    EXPECT_EQ(f.world.Parts()[4].hitStyle, 3);
}

TEST_F(WorldCommandsTest, AnimationsSetsComponentsAndShapes) {
    // In CFAC a -1 repeats the animation before it, so 5 -1 7 -1 becomes {5, 5, 7, 7}. A CFAC with
    // no numbers leaves all four at -1. OBJ fills slots 0 and 1 with component 8 at an offset of
    // 0.5, 1, -1 tiles.
    f.Run("<CANI 9 2 4 100 5 101><CAF 10 -1 1 7><CFAC 3 5 -1 7 -1><CFAC 4><CUBE 1..3 2..4 6><OBJ 5 0..2 8 0.5 1 -1>");
    const PartAnimation& a = f.world.Animations()[9];
    EXPECT_EQ(a.hold, 2);
    EXPECT_EQ(a.frames[1].duration, 5);
    EXPECT_EQ(a.frames[1].part, 101);
    EXPECT_EQ(a.frames[2].duration, -1);  // the missing pairs end the sequence
    EXPECT_EQ(f.world.Sets()[10].animations, (std::array<int32_t, 4>{10, 10, 10, 10}));
    EXPECT_EQ(f.world.Sets()[3].animations, (std::array<int32_t, 4>{5, 5, 7, 7}));
    EXPECT_EQ(f.world.Sets()[4].animations, (std::array<int32_t, 4>{-1, -1, -1, -1}));
    EXPECT_EQ(f.world.Components()[2].sets[3], 6);
    EXPECT_EQ(f.world.Components()[2].sets[4], -1);
    // Component 3 lies past the exclusive end of 1..3, so its state 2 stays unset.
    EXPECT_EQ(f.world.Components()[3].sets[2], -1);
    const ShapeSlot& slot = f.world.Shapes()[5].slots[1];
    EXPECT_EQ(slot.component, 8);
    EXPECT_EQ(slot.x, 32400);
    EXPECT_EQ(slot.z, -64800);
    EXPECT_EQ(f.world.Shapes()[5].slots[2].component, -1);
    // CBOB: the component's states use the set of its own number; slot 0 by default.
    f.Run("<SF c 12><CBOB c 1..3 6..8>");
    EXPECT_EQ(f.world.Components()[12].sets[2], 12);
    EXPECT_EQ(f.world.Shapes()[7].slots[0].component, 12);
    EXPECT_EQ(f.world.Shapes()[7].slots[1].component, -1);
    f.Run("<CBOB 512 0 9>");
    // With component 512, shape 9's slot 0 is still -1 afterwards.
    EXPECT_EQ(f.world.Shapes()[9].slots[0].component, -1);
}

TEST_F(WorldCommandsTest, PoseStatesKeepTheirValueForMinus3AndLeaveTheStateForMinus2) {
    f.Run("<ISET 0 0 0 0><IAST 0 4 5 6>");
    WorldObject& o = f.Object(0);
    EXPECT_EQ(o.state, 4);  // the current pose (0) is applied again
    // The third pose is not given, so it keeps 6.
    f.Run("<IAST 0 -3 -2>");
    EXPECT_EQ(o.poseStates, (std::array<int32_t, 3>{4, -2, 6}));
    f.Run("<IWAL 0 1 0 0>");
    EXPECT_EQ(o.pose, kPoseWalking);
    EXPECT_EQ(o.state, 4);  // pose 1 leaves the state alone
    f.Run("<ISTA 0 4>");
    EXPECT_EQ(o.channels[0].countdown, 1);  // ISTA restarts even for the same state
}

TEST_F(WorldCommandsTest, FacingCommandsFixTurnAndFollowTheTargetFacing) {
    WorldObject& o = f.Object(0);
    // The facing 7 ends as 3, as a facing taken modulo 4 would, and setting it also starts the
    // object moving.
    f.Run("<ISET 0 0 0 0 1><IDIR 0 7>");
    EXPECT_EQ(o.target.facing, 3);
    EXPECT_TRUE(o.moving);
    f.Run("<IDIR 0 -5>");
    EXPECT_EQ(o.target.facing, 3);  // a negative facing keeps the target facing
    f.Run("<ISD 0 -2>");
    // ISD -2 copies the target facing 3 into the current facing and fixes it there.
    EXPECT_EQ(o.now.facing, 3);
    EXPECT_TRUE(o.facingFixed);
    f.Run("<ISD 0 -3>");
    EXPECT_EQ(o.now.facing, 1);
    // ISD with no value clears the fix. Object 1 stands two tiles toward -x, and looking at it
    // gives facing 2.
    f.Run("<ISD 0><ISET 1 -2 0 0><ISEE 0 1>");
    EXPECT_FALSE(o.facingFixed);
    EXPECT_EQ(o.now.facing, 2);
    f.Run("<ISET 0 0 0 0 -1>");
    // A facing of -1 in ISET keeps the current facing, 2.
    EXPECT_EQ(o.now.facing, 2);
}

TEST_F(WorldCommandsTest, ObjectValuesComeFromTheirRangesAndVariables) {
    // A variable can hold a range: r = 0..2 sends ISPE to objects 0 and 1. Speed 0.5 tiles becomes
    // 32400, while object 2 keeps its 8100.
    f.Run("<SF r 0..2><SF speed 0.5><ISPE r speed><IGRA 1 2 0.5 4><ITYP 1 3 7><ISC 1 15><IRC 1 5>"
          "<ISVI 1 -1 0.25><IPAU 1 9><ICM 1 1><IMM 1 2><IDDA 1 0><ILOO 1 5><IOBJ -3..1 7><IHID 300>");
    EXPECT_EQ(f.Object(0).speed, 32400);
    EXPECT_EQ(f.Object(1).speed, 32400);
    EXPECT_EQ(f.Object(2).speed, 8100);
    const WorldObject& o = f.Object(1);
    EXPECT_EQ(o.fallBase, 129600);
    EXPECT_EQ(o.fallAcceleration, 32400);
    EXPECT_EQ(o.fallLimit, 259200);
    EXPECT_EQ(o.collisionFlags, 3);
    EXPECT_EQ(o.blockingMask, 7);
    // ISC 15 followed by IRC 5 clears bits 1 and 4, leaving 15 & ~5 = 10.
    EXPECT_EQ(o.collisionResult, 10);
    EXPECT_EQ(o.lowerStep, -64800);
    EXPECT_EQ(o.upperStep, 16200);
    EXPECT_EQ(o.pauseAfterBump, 9);
    // IPAU with a single value leaves the block pause at -1.
    EXPECT_EQ(o.pauseAfterBlock, -1);
    EXPECT_TRUE(o.screenFixed);
    EXPECT_EQ(o.mode, kFollow);
    EXPECT_FALSE(o.faceMovement);
    EXPECT_EQ(o.lookAt, 5);
    EXPECT_EQ(f.Object(0).shape, 7);  // a range below 0 starts at 0
    EXPECT_EQ(f.Object(1).shape, -1);
}

TEST_F(WorldCommandsTest, IGETReportsAnObjectInTilesAndItsScreenPoint) {
    f.Run("<ISET 2 1 0.5 -2 3><IVEL 2 0.25 0 -0.5><ISC 2 5><ISTA 2 3><IOBJ 2 9><IGRA 2 2>");
    // The whole answer is one prepended text. Running it sets variables such as ISX and IVZ, which
    // Str then reads back.
    EXPECT_EQ(f.Answer("<IGET 2>"),
              "<EVAL IX=1.000000,IY=0.500000,IZ=-2.000000,ID=3><EVAL IDX=1.000000,IDY=0.500000,IDZ=-2.000000,IDD=3,"
              "IC=5><EVAL ISX=296,ISY=264,ISZ=-42><EVAL ISTA=3,IOBJ=9,IVX=0.250000,IVY=0.000000,IVZ=-0.500000,"
              "IG=2.000000,IGA=0.000000>");
    EXPECT_EQ(f.Str("ISX"), "296");
    EXPECT_EQ(f.Str("IVZ"), "-0.500000");
    // A screen-fixed object reports where it is drawn.
    f.Run("<IPUT 3 100 50 7><IGET 3>");
    EXPECT_EQ(f.Str("ISX"), "100");
    EXPECT_EQ(f.Str("ISZ"), "7");
    // Objects 256 and -1 are outside the table, and IGET answers nothing for them.
    EXPECT_TRUE(f.Run("<IGET 256><IGET -1>").empty());
    // IGP hands back the string stored by ISP as an SF of IPath.
    EXPECT_EQ(f.Answer("<ISP 4 0123><IGP 4>"), "<SF IPath 0123>");
}

TEST_F(WorldCommandsTest, PlacingNextToAnotherObjectAgainstTheOwnFacing) {
    f.Run("<ISET 1 2 0 3><ISET 0 0 0 0 1><IBEH 0 1 0.5>");
    // Facing 1 points to -z, so half a tile against it from object 1 lands at z = 3 * 64800 +
    // 32400.
    EXPECT_EQ(f.Object(0).now.x, 2 * 64800);
    EXPECT_EQ(f.Object(0).now.z, 3 * 64800 + 32400);
    EXPECT_EQ(f.Object(0).target.z, f.Object(0).now.z);
    f.Run("<IBEH 0 300>");
    // Object 300 is outside the table, and object 0 stays where it was.
    EXPECT_EQ(f.Object(0).now.x, 2 * 64800);
}

TEST_F(WorldCommandsTest, WalkingRelativeToTheTargetFacing) {
    f.Run("<ISET 0 0 0 0 1><ISTE 0 2 1 1>");
    const WorldObject& o = f.Object(0);
    // Facing 1 is -z: two tiles forward is z - 2, one to the side is x + 1.
    EXPECT_EQ(o.target.x, 64800);
    EXPECT_EQ(o.target.z, -2 * 64800);
    // The last argument turns the target facing by one, so 1 + 1 = 2.
    EXPECT_EQ(o.target.facing, 2);
    EXPECT_TRUE(o.moving);
    f.Run("<ISTE 0>");
    // With no distances the target comes back to the object's own x of 0.
    EXPECT_EQ(o.target.x, 0);
}

TEST_F(WorldCommandsTest, CursorAndNeighbours) {
    f.host.mouse = MouseRecord{MouseRecord::kLeft, MouseRecord::kRight, 16, 300, 200, 0};
    EXPECT_EQ(f.Answer("<GCUR>"), "<EVAL CX=300,CY=200,CB=1,CD=2,CU=16>");
    // A 64 makes no call, and A with no arguments clears the hot spots. The character comes from
    // the name's first letter, A = 0 through P = 15 (Bob is 1), and Q and a make no call. Click
    // labels are cut to 8 bytes, a missing hover label is empty, and CDTR's first track defaults
    // to 1 with 99 as the last.
    f.Run("<A 3 1 2 30 40 Go Look><A 64 0 0 1 1 x y><A><CA Bob click123456789 hover><CA Q x y><CA a x y>"
          "<CA P ok><CDTR 4><CDTR>");
    EXPECT_EQ(f.host.calls,
              (std::vector<std::string>{"hot spot 3 1,2,30,40 Go Look", "clear hot spots", "character 1 click123 hover",
                                        "character 15 ok ", "tracks 4 99", "tracks 1 99"}));
}

TEST_F(WorldCommandsTest, CharacterLabelsAreCutWithoutSplittingADoubleByteCharacter) {
    // Seven ASCII bytes and one two-byte CP932 character make nine. An 8-byte cut would end inside
    // that character, so only abcdefg remains.
    const std::string label = "abcdefg" + IconvToCp932(U8(u8"あ"));
    // The hover label, four two-byte characters plus x, is nine bytes, and so it loses the x.
    f.Run("<CA A " + label + " " + IconvToCp932(U8(u8"いろはに")) + "x>");
    ASSERT_EQ(f.host.calls.size(), 1u);
    EXPECT_EQ(f.host.calls[0], "character 0 abcdefg " + IconvToCp932(U8(u8"いろはに")));
}
