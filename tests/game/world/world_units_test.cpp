/*
 * Checks the fixed-point world units against worked numbers: projection of a point to screen x, y
 * and depth, rotation by one of four facings, folding any integer into a facing from 0 to 3, and
 * conversion between script doubles and units of 64800 per tile.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/world/world_units.h"

// One tile along x moves the screen point 24 right and 12 down with depth -12; one tile of height
// moves it 24 up with depth -12; one tile along z moves it 24 right and 12 up with depth +12. For
// -2700, -2700 * 24 is exactly -64800, so x drops a whole pixel to 319.
TEST(WorldUnits, ProjectionOfPointsOnTheAxes) {
    struct Case {
        int64_t x, y, z;
        int32_t sx, sy, depth;
    } cases[] = {
        {0, 0, 0, 320, 240, 0},
        {kTileUnits, 0, 0, 344, 252, -12},
        {0, kTileUnits, 0, 320, 216, -12},
        {0, 0, kTileUnits, 344, 228, 12},
        {-kTileUnits, 0, 0, 296, 228, 12},
        // Divisions truncate toward zero: -1 unit is (-24 / 64800 = 0) on the screen.
        {-1, 0, 0, 320, 240, 0},
        {-2700, 0, 0, 319, 240, 0},
    };
    for (const Case& c : cases) {
        const ScreenPoint p = Project(c.x, c.y, c.z);
        EXPECT_EQ(p.x, c.sx) << c.x << "," << c.y << "," << c.z;
        EXPECT_EQ(p.y, c.sy) << c.x << "," << c.y << "," << c.z;
        EXPECT_EQ(p.depth, c.depth) << c.x << "," << c.y << "," << c.z;
    }
}

TEST(WorldUnits, ProjectionOfFarPointsDoesNotOverflow) {
    // (x + z) * 24 of two int32 extremes needs 64 bits.
    const ScreenPoint p = Project(INT32_MAX, INT32_MIN, INT32_MAX);
    // With x = z = INT32_MAX, the x term is 2 * INT32_MAX. Those two cancel in the screen y, so
    // only the -y term remains, written as -2 * INT32_MIN * 12.
    EXPECT_EQ(p.x, static_cast<int32_t>((int64_t{INT32_MAX} * 2) * 24 / 64800 + 320));
    EXPECT_EQ(p.y, static_cast<int32_t>((-2 * int64_t{INT32_MIN}) * 12 / 64800 + 240));
}

TEST(WorldUnits, RotationTableTurnsPlusXThroughTheFacings) {
    // Facing 0 = +x, 1 = -z, 2 = -x, 3 = +z: the point (1, 0) of each facing.
    const RotatedPoint expected[4] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    for (int d = 0; d < 4; ++d) {
        const RotatedPoint r = Rotate(1, 0, d);
        EXPECT_EQ(r.x, expected[d].x) << d;
        EXPECT_EQ(r.z, expected[d].z) << d;
    }
    // Facing 1 sends (x, z) to (z, -x), so (3, 5) becomes (5, -3).
    const RotatedPoint r = Rotate(3, 5, 1);
    EXPECT_EQ(r.x, 5);
    EXPECT_EQ(r.z, -3);
}

TEST(WorldUnits, FacingsFoldIntoZeroToThree) {
    // INT32_MIN is a multiple of 4 and folds to 0; INT32_MAX leaves remainder 3.
    const int32_t cases[][2] = {{0, 0}, {5, 1}, {-1, 3}, {-2, 2}, {-3, 1}, {-4, 0}, {INT32_MIN, 0}, {INT32_MAX, 3}};
    for (const auto& c : cases) EXPECT_EQ(Mod4(c[0]), c[1]) << c[0];
    // Rotation by a negative facing uses the folded one, never an index below 0.
    EXPECT_EQ(Rotate(1, 0, -1).z, 1);
    EXPECT_EQ(TurnFacing(INT32_MAX, 1), 0);
}

// The double is scaled by 64800 and truncated toward zero: 0.99 of a unit gives 0 and -1.5 units
// give -1. Out-of-range values and NaN give INT32_MIN.
TEST(WorldUnits, ScriptFloatsBecomeFixedPointWithTheProcessorsOutOfRangeResult) {
    EXPECT_EQ(ToFixed(1.0), 64800);
    EXPECT_EQ(ToFixed(0.5), 32400);
    EXPECT_EQ(ToFixed(-2.0), -129600);
    EXPECT_EQ(ToFixed(1.0 / 64800 * 0.99), 0);
    EXPECT_EQ(ToFixed(-1.0 / 64800 * 1.5), -1);
    EXPECT_EQ(ToFixed(1e9), INT32_MIN);
    EXPECT_EQ(ToFixed(-1e9), INT32_MIN);
    EXPECT_EQ(ToFixed(std::numeric_limits<double>::quiet_NaN()), INT32_MIN);
    EXPECT_EQ(ToTiles(32400), 0.5f);
    EXPECT_EQ(ToTiles(-129600), -2.0f);
}
