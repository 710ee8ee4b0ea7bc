// The status icons: their place with and without the flips, the lateness icon's limits,
// the frames a second for any lateness, and that they show only in the title menu or while
// Ctrl is held.

#include <gtest/gtest.h>

#include <limits>

#include "engine/ui/status_icons.h"
#include "media/blit/cpu_features.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

// Each test sets the fields of a fresh StatusIcons directly and draws it on the fixture's screen
// with the fixture's sheets.
class StatusIconsTest : public WidgetTest {
protected:
    StatusIcons icons;
};

TEST_F(StatusIconsTest, TheFlipsCountThePlaceFromTheRightAndTheBottom) {
    struct Row {
        int32_t x, y;
        bool flipX, flipY;
        LONG atX, atY;
    };
    // The rows fit x' = 608 - x and y' = 448 - y when a flip is set, e.g. x = 100 flipped gives
    // 508 and y = 20 flipped gives 428; for the smallest int32_t the expected x is 608 - x taken
    // modulo 2^32.
    const Row rows[] = {
        {8, 8, false, false, 8, 8},
        {8, 8, true, false, 600, 8},
        {8, 8, false, true, 8, 440},
        {100, 20, true, true, 508, 428},
        {-2147483647 - 1, 0, true, false, static_cast<LONG>(608u + 2147483648u), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.x << "," << row.y << " " << row.flipX << row.flipY);
        icons.x = row.x;
        icons.y = row.y;
        icons.flipX = row.flipX;
        icons.flipY = row.flipY;
        EXPECT_EQ(icons.Position().x, row.atX);
        EXPECT_EQ(icons.Position().y, row.atY);
    }
}

TEST_F(StatusIconsTest, LatenessPicksItsIconAndTheFramesASecond) {
    struct Row {
        double late;
        int32_t part;
        int32_t fps;  // -1: not checked (a limit of the icons)
    };
    // In these rows the part falls as the lateness falls: 223 above 0.04, 224 from 0.04 to
    // 0.03125, 225 from 1/35 to 0.025, and 226 from 0.0234375 down. The frames a second are 1 /
    // lateness truncated, e.g. 0.02734375 gives 36.57 and so 36. Zero or negative lateness gives
    // 0, and a tiny one is held at the int32_t maximum.
    const Row rows[] = {
        {0.0625, 223, 16},
        {0.0401, 223, -1},
        {0.04, 224, -1},
        {0.03125, 224, 32},
        {1.0 / 35.0, 225, -1},
        {0.02734375, 225, 36},
        {0.025, 225, -1},
        {0.0234375, 226, 42},
        {0.0, 226, 0},
        {-1.0, 226, 0},
        {1e-300, 226, std::numeric_limits<int32_t>::max()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.late);
        EXPECT_EQ(StatusIcons::LatenessPart(row.late), row.part);
        // Only drawing updates framesPerSecond, so the draw runs for every row, including the rows
        // whose rate is not checked.
        icons.Draw(screen, sheets, 1, false, false, false, row.late);
        if (row.fps >= 0) {
            EXPECT_EQ(icons.framesPerSecond, row.fps);
        }
    }
}

TEST_F(StatusIconsTest, IconsShowInTheTitleMenuOrWhileCtrlIsHeld) {
    icons.mmx = true;
    icons.Draw(screen, sheets, 3, false, true, true, 0.05);
    EXPECT_EQ(CountOther(screen, RECT{0, 0, 640, 480}, kScreenColour), 0) << "mode 3 without Ctrl";
    EXPECT_TRUE(icons.direct3D);
    EXPECT_TRUE(icons.highColour);

    // With Ctrl held in mode 3, the icons run rightwards 32 pixels apart from (8, 8); 0.05 is
    // above 0.04, hence part 223.
    icons.Draw(screen, sheets, 3, true, true, true, 0.05);
    EXPECT_TRUE(PartShownAt(223, 8, 8));    // lateness
    EXPECT_TRUE(PartShownAt(222, 40, 8));   // 24 bits or more
    EXPECT_TRUE(PartShownAt(219, 72, 8));   // MMX
    EXPECT_TRUE(PartShownAt(220, 104, 8));  // Direct3D

    screen.ColorFill(kScreenColour, nullptr);
    icons.mmx = false;
    // Flipped, the row runs leftwards from x = 600, and mode 2 shows it without Ctrl; with MMX off
    // and the last two flags false, only the lateness icon and the below-24-bits icon are drawn.
    icons.flipX = true;
    icons.Draw(screen, sheets, 2, false, false, false, 0.0);
    EXPECT_TRUE(PartShownAt(226, 600, 8));
    EXPECT_TRUE(PartShownAt(221, 568, 8));  // below 24 bits
    EXPECT_EQ(CountOther(screen, RECT{0, 0, 568, 480}, kScreenColour), 0) << "no MMX, no Direct3D";
}

TEST_F(StatusIconsTest, TheRecordKnowsWhetherTheProcessorHasMmx) {
    EXPECT_EQ(StatusIcons().mmx, CpuFeatures() > 0);
    EXPECT_EQ(icons.x, 8);
    EXPECT_EQ(icons.framesPerSecond, 10);
    EXPECT_TRUE(icons.direct3D);
    EXPECT_TRUE(icons.highColour);
}

}  // namespace
