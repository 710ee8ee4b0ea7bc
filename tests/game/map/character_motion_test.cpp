// The map characters' frame: walking a twentieth of a tile a frame along one axis at a
// time, the walk animation's columns, turning to a faced character, the fades and the
// cross-dissolve's countdown, the order by depth and the hit test.

#include "game/map/character_motion.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

constexpr int32_t kTile = 64800;

class CharacterMotionTest : public ::testing::Test {
protected:
    void SetUp() override { characters.ResetAll(); }

    MapCharacter& A() { return characters[0]; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) StepCharacters(characters);
    }

    MapCharacters characters;
};

TEST(WalkFrame, FourCellsOfEightFramesPerFacing) {
    std::vector<int32_t> columns;
    for (int32_t counter = 0; counter < 32; counter += 4) columns.push_back(WalkFrame(counter, 0));
    EXPECT_EQ(columns, (std::vector<int32_t>{0, 0, 1, 1, 2, 2, 1, 1}));
    EXPECT_EQ(WalkFrame(7, 3), 9);
    EXPECT_EQ(WalkFrame(8, 3), 10);
    EXPECT_EQ(WalkFrame(16, 2), 8);
    EXPECT_EQ(WalkFrame(31, 1), 4);
}

// Two tiles along A: one frame chooses the direction, then 40 steps of 3240 units, the
// columns 3, 4, 5, 4 (facing 1) each for 8 frames; the next frame sees the target reached.
TEST_F(CharacterMotionTest, AWalkOfTwoTilesTakesFortyStepsAfterTheDirectionIsChosen) {
    characters.Place("A", 0, 0, 0);
    characters.WalkTo("A", 2 * kTile, 0);
    Frames(1);
    EXPECT_EQ(A().moveDir, 1);
    EXPECT_EQ(A().facing, 1);
    EXPECT_EQ(A().posA, 0);
    std::vector<int32_t> columns;
    for (int step = 1; step <= 40; ++step) {
        Frames(1);
        EXPECT_EQ(A().posA, 3240 * step) << step;
        columns.push_back(A().frame);
    }
    const std::vector<int32_t> cycle = {3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4,
                                        5, 5, 5, 5, 5, 5, 5, 5, 4, 4, 4, 4, 4, 4, 4, 4};
    EXPECT_EQ(std::vector<int32_t>(columns.begin(), columns.begin() + 32), cycle);
    EXPECT_EQ(std::vector<int32_t>(columns.begin() + 32, columns.end()), std::vector<int32_t>(8, 3));
    EXPECT_EQ(A().screenX, 296 + 48);
    EXPECT_EQ(A().screenY, 188 + 24);
    EXPECT_EQ(A().moveDir, 1);
    Frames(1);
    EXPECT_EQ(A().moveDir, -1);
    const int32_t frame = A().frame;
    Frames(5);
    EXPECT_EQ(A().posA, 2 * kTile);
    EXPECT_EQ(A().frame, frame);
    EXPECT_FALSE(CharactersMoving(characters));
}

// The direction follows the longer way (A when both are as long); the facing turns with it.
TEST_F(CharacterMotionTest, TheLongerWayGivesTheDirection) {
    const struct {
        int32_t a, b, direction;
        int32_t stepA, stepB;
    } cases[] = {
        {kTile, 0, 1, 3240, 0},     {-kTile, 0, 2, -3240, 0},        {0, kTile, 3, 0, 3240},
        {0, -kTile, 0, 0, -3240},   {kTile, kTile, 1, 3240, 0},      {-kTile, kTile, 2, -3240, 0},
        {100, -kTile, 0, 0, -3240}, {-kTile, kTile + 1, 3, 0, 3240},
    };
    for (const auto& c : cases) {
        characters.Place("B", 0, 0, 0);
        characters.WalkTo("B", c.a, c.b);
        Frames(1);
        EXPECT_EQ(characters[1].moveDir, c.direction) << c.a << "," << c.b;
        EXPECT_EQ(characters[1].facing, c.direction) << c.a << "," << c.b;
        Frames(1);
        EXPECT_EQ(characters[1].posA, c.stepA) << c.a << "," << c.b;
        EXPECT_EQ(characters[1].posB, c.stepB) << c.a << "," << c.b;
    }
}

// A target between two steps is overshot; the character then steps back and forth around it.
TEST_F(CharacterMotionTest, ATargetBetweenStepsIsCircledForever) {
    characters.Place("A", 0, 0, 0);
    characters.WalkTo("A", 5000, 0);
    std::vector<int32_t> positions;
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        positions.push_back(A().posA);
    }
    EXPECT_EQ(positions, (std::vector<int32_t>{0, 3240, 6480, 6480, 6480, 3240, 3240, 3240}));
    EXPECT_TRUE(CharactersMoving(characters));
}

// Moves wrap in 32 bits; the way left is reckoned in 64, so a target beyond the wrap
// is walked towards, not away from.
TEST_F(CharacterMotionTest, PositionsWrapWhileTheWayIsReckonedWithoutOverflow) {
    characters.Place("A", 2147480000.0, -2147480000.0, 0);
    characters.WalkTo("A", -2147480000.0, 2147480000.0);
    Frames(2);
    EXPECT_EQ(A().moveDir, 2);
    EXPECT_EQ(A().posA, 2147480000 - 3240);
    A().posA = INT32_MIN + 100;
    A().posB = INT32_MAX - 10;
    characters.WalkTo("A", INT32_MIN + 100, 2147483647.0);
    Frames(2);
    EXPECT_EQ(A().moveDir, 3);
    EXPECT_EQ(A().posB, static_cast<int32_t>(static_cast<uint32_t>(INT32_MAX - 10) + 3240u));
}

TEST_F(CharacterMotionTest, CharactersFadeInOverEightFramesAndOut) {
    characters.Place("C", 0, 0, 0);
    std::vector<int32_t> levels;
    for (int i = 0; i < 9; ++i) {
        Frames(1);
        levels.push_back(characters[2].level);
    }
    EXPECT_EQ(levels, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 8}));
    EXPECT_EQ(characters[2].step, 0);
    characters.FadeOut("");
    Frames(8);
    EXPECT_EQ(characters[2].level, 0);
    EXPECT_EQ(characters[2].step, -1);
    Frames(1);
    EXPECT_EQ(characters[2].step, 0);
    EXPECT_FALSE(CharactersMoving(characters));
}

// A fully shown character that turns dissolves from the cell it showed over eight frames;
// the countdown runs in the step, before the drawing.
TEST_F(CharacterMotionTest, TurningDissolvesFromThePreviousCell) {
    characters.Place("A", 0, 0, 2);
    Frames(8);
    EXPECT_EQ(A().level, 8);
    EXPECT_EQ(A().crossFade, 0);
    EXPECT_EQ(A().previousFrame, -1);
    characters.WalkTo("A", 0, kTile);
    Frames(1);  // chooses direction 3 and turns
    EXPECT_EQ(A().crossFade, 7);
    EXPECT_EQ(A().previousFrame, 2);
    std::vector<int32_t> left;
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        left.push_back(A().crossFade);
    }
    EXPECT_EQ(left, (std::vector<int32_t>{6, 5, 4, 3, 2, 1, 0, 0}));
    EXPECT_EQ(A().previousFrame, -1);
    // Set at level 8, a new cell column dissolves too; below, it does not.
    const int32_t shown = A().frame;
    A().SetFrame(5);
    EXPECT_EQ(A().frame, 5);
    EXPECT_EQ(A().crossFade, 8);
    EXPECT_EQ(A().previousFrame, shown);
    MapCharacter& b = characters[1];
    b.level = 7;
    b.SetFrame(6);
    EXPECT_EQ(b.crossFade, 0);
    EXPECT_EQ(b.previousFrame, -1);
}

// Each character with a target turns to it along the longer way (B when both are as long,
// away from nobody on its own spot) and walks on the spot.
TEST_F(CharacterMotionTest, FacedCharactersAreTurnedToAndWalkedOnTheSpot) {
    const struct {
        int32_t a, b, facing;
    } cases[] = {
        {kTile, 0, 1},     {-kTile, 0, 2},     {0, kTile, 3},          {0, -kTile, 0},
        {kTile, kTile, 3}, {kTile, -kTile, 0}, {kTile + 1, -kTile, 1},
    };
    for (const auto& c : cases) {
        characters.ResetAll();
        characters.Place("A", 0, 0, 0);
        characters.Place("B", c.a, c.b, 0);
        characters.Face("A", "B");
        StepCharacters(characters);
        EXPECT_EQ(A().facing, c.facing) << c.a << "," << c.b;
        EXPECT_EQ(A().walkCounter, 1);
        EXPECT_EQ(A().frame, 3 * c.facing);
    }
    for (int i = 0; i < 8; ++i) StepCharacters(characters);
    EXPECT_EQ(A().walkCounter, 9);
    EXPECT_EQ(A().frame, 4);
    EXPECT_FALSE(CharactersMoving(characters));

    characters.Face("B", "B");
    characters.Face("C", "Q");
    const int32_t counter = characters[1].walkCounter;
    StepCharacters(characters);
    EXPECT_EQ(characters[1].walkCounter, counter);
    EXPECT_EQ(characters[2].lookTarget, 16);
    EXPECT_EQ(characters[2].walkCounter, 0);
}

// The exchange sort by screen y: strictly smaller moves ahead, so characters on one row
// can come out in another order than their letters.
TEST_F(CharacterMotionTest, TheDepthOrderRunsBackToFrontWithItsTies) {
    for (int32_t c = 0; c < kMapCharacterCount; ++c) characters[c].screenY = 10;
    characters[0].screenY = 5;
    characters[1].screenY = 3;
    characters[2].screenY = 3;
    characters[3].screenY = 1;
    const DepthOrder order = SortByDepth(characters);
    std::vector<int32_t> rows;
    for (const MapCharacter* c : order) rows.push_back(c->row);
    EXPECT_EQ(rows, (std::vector<int32_t>{3, 2, 1, 0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));

    // B and C stand on one spot, fully shown: the one drawn last, B, is hit.
    for (int32_t c : {1, 2}) {
        characters[c].level = 8;
        characters[c].screenX = 100;
    }
    EXPECT_EQ(HitTestCharacters(characters, POINT{120, 30}), 1);
    characters[1].level = 7;
    EXPECT_EQ(HitTestCharacters(characters, POINT{120, 30}), 2);
}

// The cell's left and top edges are inside, its right and bottom edges outside; only a
// fully shown character is hit.
TEST_F(CharacterMotionTest, TheHitTestTakesTheCellWithoutItsRightAndBottomEdges) {
    MapCharacter& d = characters[3];
    d.level = 8;
    d.screenX = 200;
    d.screenY = 100;
    const struct {
        LONG x, y;
        int32_t hit;
    } cases[] = {
        {200, 100, 3}, {247, 163, 3}, {248, 100, -1}, {200, 164, -1}, {199, 120, -1}, {220, 99, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(HitTestCharacters(characters, POINT{c.x, c.y}), c.hit) << c.x << "," << c.y;
    d.level = 7;
    EXPECT_EQ(HitTestCharacters(characters, POINT{200, 100}), -1);

    // A cell at the end of the 32-bit range does not wrap round to the far side.
    d.level = 8;
    d.screenX = INT32_MAX - 10;
    EXPECT_EQ(HitTestCharacters(characters, POINT{INT32_MAX - 5, 100}), 3);
    EXPECT_EQ(HitTestCharacters(characters, POINT{INT32_MIN + 10, 100}), -1);
}

TEST_F(CharacterMotionTest, ThePointedCharacterReportsAChange) {
    EXPECT_FALSE(SetPointedCharacter(characters, -1));
    EXPECT_TRUE(SetPointedCharacter(characters, 4));
    EXPECT_FALSE(SetPointedCharacter(characters, 4));
    EXPECT_EQ(characters.pointedCharacter, 4);
}

}  // namespace
