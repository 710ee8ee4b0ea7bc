// The interface parts table: every run of the table at its first and last part, the ids
// that are no part; drawing a part keyed, clipped at the screen's edges, and faded in
// through the ordered tile copy two pixels of sixteen a level.

#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace {

// Each row gives a part id, the sheet it is cut from and its source rectangle. The rows pair the
// first and last id of each run, so a run whose start or step is off fails at one of its ends.
// Parts 45 and 46 are expected to share one rectangle.
TEST(InterfacePartsTable, EveryRunStartsAndEndsWhereTheTableSays) {
    struct Row {
        int32_t part;
        int32_t sheet;
        RECT rect;
    };
    const Row rows[] = {
        {1, 0, {160, 0, 184, 24}},     {3, 0, {208, 0, 232, 24}},     {4, 0, {144, 0, 192, 48}},
        {12, 0, {528, 0, 576, 48}},    {13, 0, {0, 192, 16, 208}},    {28, 0, {240, 192, 256, 208}},
        {29, 0, {0, 208, 16, 224}},    {44, 0, {240, 208, 256, 224}}, {45, 0, {624, 24, 632, 32}},
        {46, 0, {624, 24, 632, 32}},   {47, 0, {632, 24, 640, 32}},   {48, 0, {624, 32, 632, 40}},
        {49, 0, {632, 32, 640, 40}},   {50, 1, {0, 0, 64, 16}},       {51, 1, {64, 0, 128, 16}},
        {52, 1, {0, 16, 64, 32}},      {65, 1, {64, 112, 128, 128}},  {66, 0, {160, 96, 192, 128}},
        {69, 0, {256, 96, 288, 128}},  {70, 0, {0, 224, 16, 240}},    {73, 0, {48, 224, 64, 240}},
        {74, 0, {0, 240, 16, 256}},    {77, 0, {48, 240, 64, 256}},   {78, 0, {64, 224, 80, 240}},
        {81, 0, {112, 224, 128, 240}}, {82, 0, {144, 224, 160, 240}}, {83, 0, {64, 240, 80, 256}},
        {86, 0, {112, 240, 128, 256}}, {87, 0, {144, 240, 160, 256}}, {88, 0, {128, 224, 144, 240}},
        {89, 0, {128, 240, 144, 256}}, {90, 0, {160, 32, 176, 120}},  {92, 0, {192, 32, 208, 120}},
        {93, 0, {384, 128, 416, 160}}, {99, 0, {576, 128, 608, 160}}, {100, 2, {0, 0, 48, 48}},
        {109, 2, {432, 0, 480, 48}},   {110, 2, {0, 48, 48, 96}},     {199, 2, {432, 432, 480, 480}},
        {200, 3, {0, 0, 16, 16}},      {207, 3, {112, 0, 128, 16}},   {208, 3, {0, 16, 16, 32}},
        {211, 3, {48, 16, 64, 32}},    {212, 3, {64, 16, 96, 32}},    {213, 3, {96, 16, 128, 32}},
        {214, 3, {0, 32, 32, 48}},     {217, 3, {96, 32, 128, 48}},   {218, 3, {0, 48, 32, 64}},
        {219, 3, {0, 64, 32, 96}},     {222, 3, {96, 64, 128, 96}},   {223, 3, {0, 96, 32, 128}},
        {226, 3, {96, 96, 128, 128}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.part);
        const InterfacePart* p = FindInterfacePart(row.part);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->sheet, row.sheet);
        EXPECT_EQ(p->rect.left, row.rect.left);
        EXPECT_EQ(p->rect.top, row.rect.top);
        EXPECT_EQ(p->rect.right, row.rect.right);
        EXPECT_EQ(p->rect.bottom, row.rect.bottom);
    }
    // Every id from 1 to 226 must resolve, and to a rectangle with positive width, so the runs
    // leave no gap between them.
    for (int32_t part = 1; part <= 226; ++part) {
        const InterfacePart* p = FindInterfacePart(part);
        ASSERT_NE(p, nullptr) << part;
        EXPECT_GT(p->rect.right, p->rect.left) << part;
    }
    // Ids below the first part, past the last (227), negative or far out all return nullptr rather
    // than a clamped part.
    for (int32_t notAPart : {0, 227, -1, 1000}) EXPECT_EQ(FindInterfacePart(notAPart), nullptr) << notAPart;
}

class DrawPartTest : public WidgetTest {};

TEST_F(DrawPartTest, APartIsDrawnKeyedAndABadIdDrawsNothing) {
    // Part 219 is 32 x 32 from sheet 3. Exactly one pixel of its square may differ from the part
    // colour: the keyed corner at (0, 0), which leaves the screen colour showing.
    sheets.DrawPart(screen, 100, 50, 219);
    EXPECT_TRUE(PartShownAt(219, 100, 50));
    EXPECT_EQ(PixelAt(screen, 100, 50), kScreenColour) << "the transparent corner";
    EXPECT_EQ(CountOther(screen, RECT{100, 50, 132, 82}, PartColour(219)), 1);
    // Ids 0 and 227 must draw nothing at all; the check below finds the corner still in the screen
    // colour.
    for (int32_t notAPart : {0, 227}) sheets.DrawPart(screen, 0, 0, notAPart);
    EXPECT_EQ(CountOther(screen, RECT{0, 0, 64, 64}, kScreenColour), 0);
}

TEST_F(DrawPartTest, APartOverTheScreensEdgeDrawsItsVisiblePart) {
    // At (630, 470) only the 10 x 10 top-left of part 222 lands on the screen. The one non-part
    // pixel there is again its keyed corner, and nothing is written past the edge.
    sheets.DrawPart(screen, 630, 470, 222);  // 32 x 32: 10 x 10 of it are on the screen
    EXPECT_EQ(CountOther(screen, RECT{630, 470, 640, 480}, PartColour(222)), 1);
    // At (-20, -24) the part spans x -20 to 12 and y -24 to 8. The visible 12 x 8 is all part
    // colour because the keyed corner lies off screen; column 12 is already past its right side.
    sheets.DrawPart(screen, -20, -24, 223);
    EXPECT_EQ(CountOther(screen, RECT{0, 0, 12, 8}, PartColour(223)), 0);
    EXPECT_EQ(PixelAt(screen, 12, 0), kScreenColour);
    // Parts wholly right of the screen, or ending left of it (-40 + 32 = -8), must draw nothing
    // and must not wrap onto rows 8 to 60.
    sheets.DrawPart(screen, 700, 10, 223);
    sheets.DrawPart(screen, -40, 10, 223);
    EXPECT_EQ(CountOther(screen, RECT{0, 8, 640, 60}, kScreenColour), 0);
}

TEST_F(DrawPartTest, FadedPartsCoverTwoPixelsOfSixteenALevelAndAllAtEight) {
    // Interface part 90 is 16 x 88: 88 cells of 4 x 4, 2 pixels each a level; its keyed corner is
    // pixel (0, 0) of the first cell, which levels 1 and above include.
    const int cellPixels = 16 * 88 / 16;
    for (int32_t level = 0; level <= 8; ++level) {
        SCOPED_TRACE(level);
        screen.ColorFill(kScreenColour, nullptr);
        sheets.DrawPartFaded(screen, 200, 100, 90, level);
        const int drawn = CountOther(screen, RECT{200, 100, 216, 188}, kScreenColour);
        const int expected = level == 0 ? 0 : level >= 8 ? 16 * 88 - 1 : 2 * level * cellPixels - 1;
        // Each level adds 2 pixels in every 4 x 4 cell, so level 3 draws 2 * 3 * 88 - 1 = 527
        // pixels. Level 8 and above draw the whole 16 * 88 less the keyed corner, and level 0
        // draws none.
        EXPECT_EQ(drawn, expected);
    }
    screen.ColorFill(kScreenColour, nullptr);
    // A faded draw of id 0 draws nothing, as the plain draw does.
    sheets.DrawPartFaded(screen, 0, 0, 0, 4);
    EXPECT_EQ(CountOther(screen, RECT{0, 0, 64, 64}, kScreenColour), 0);
}

}  // namespace
