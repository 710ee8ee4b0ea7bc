// The choice menu with the pointer: the first frame highlights answer 0, the answer under
// the pointer is highlighted and drawn from its highlighted surface, a click on an answer
// chooses it and consumes the click, a click elsewhere chooses nothing, and answers beyond
// the count are neither drawn nor hit.

#include <gtest/gtest.h>

#include "engine/ui/choice_menu.h"
#include "tests/engine/ui/button_surfaces.h"

namespace {

constexpr POINT kOrigin{67, 356};

class ChoiceMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(MakeSurface(target, dd.get(), 505, 72, 16));
        const DDPIXELFORMAT format = target.Desc().ddpfPixelFormat;
        for (int32_t i = 0; i < 3; ++i) {
            const RECT r{67, 356 + 18 * i, 572, 374 + 18 * i};
            ASSERT_TRUE(menu.SetItem(dd.get(), format, 2 * i, r, kOrigin));
            // Each surface starts black; the answers are painted by the test.
            EXPECT_EQ(Pixel(*menu.ItemSurface(2 * i), 3, 3), 0);
            Fill(*menu.ItemSurface(2 * i), kBlue, RECT{0, 0, 505, 18});
            Fill(*menu.ItemSurface(2 * i + 1), kWhite, RECT{0, 0, 505, 18});
        }
        Fill(target, 0, RECT{0, 0, 505, 72});
    }
    void Update() { menu.Update(target, mouse, keys); }
    // The colour of answer i's row in the panel.
    uint16_t Answer(int i) { return Pixel(target, 100, 18 * i + 9); }
    void PointAt(LONG x, LONG y) {
        mouse.x = static_cast<uint32_t>(x);
        mouse.y = static_cast<uint32_t>(y);
    }

    TestDirectDraw dd;
    Surface target;
    ChoiceMenu menu;
    MouseRecord mouse{};
    KeyActions keys;
};

TEST_F(ChoiceMenuTest, TheFirstFrameHighlightsTheFirstAnswerAndThePointerMovesIt) {
    menu.Open(3);
    EXPECT_EQ(menu.Result(), -2);
    Update();
    EXPECT_EQ(menu.current, 0);
    EXPECT_EQ(Answer(0), kWhite);
    EXPECT_EQ(Answer(1), kBlue);
    EXPECT_EQ(Answer(2), kBlue);
    PointAt(300, 400);  // answer 2
    Update();
    EXPECT_EQ(menu.current, 2);
    EXPECT_EQ(Answer(0), kBlue);
    EXPECT_EQ(Answer(2), kWhite);
    // Leaving the answers keeps the highlight.
    PointAt(10, 10);
    Update();
    EXPECT_EQ(menu.current, 2);
    EXPECT_EQ(menu.Result(), -2);
}

TEST_F(ChoiceMenuTest, AClickOnAnAnswerChoosesItAndAClickElsewhereNothing) {
    menu.Open(3);
    PointAt(30, 380);  // left of every answer
    mouse.down = MouseRecord::kLeft;
    Update();
    EXPECT_EQ(menu.Result(), -2);
    EXPECT_EQ(mouse.down, MouseRecord::kLeft);
    PointAt(100, 380);  // answer 1
    mouse.up = MouseRecord::kRight;
    mouse.wheel = 120;
    Update();
    EXPECT_EQ(menu.Result(), 1);
    EXPECT_EQ(mouse.down, 0u);
    EXPECT_EQ(mouse.up, 0u);
    EXPECT_EQ(mouse.wheel, 0u);
    // Once chosen the menu stays as it is until it is closed.
    PointAt(100, 400);
    mouse.down = MouseRecord::kLeft;
    Update();
    EXPECT_EQ(menu.Result(), 1);
    menu.Close();
    EXPECT_EQ(menu.Result(), -1);
}

TEST_F(ChoiceMenuTest, AnswersBeyondTheCountAreNeitherDrawnNorHit) {
    menu.Open(2);
    PointAt(100, 400);  // answer 2's rectangle
    mouse.down = MouseRecord::kLeft;
    Update();
    EXPECT_EQ(menu.Result(), -2);
    EXPECT_EQ(menu.HitTest(POINT{100, 400}), -1);
    EXPECT_EQ(Answer(2), 0);
    EXPECT_EQ(Answer(0), kWhite);
    // More than three answers count as three.
    menu.Open(5);
    EXPECT_EQ(menu.count, 3);
    EXPECT_EQ(menu.ItemSurface(6), nullptr);
    EXPECT_EQ(menu.ItemSurface(-1), nullptr);
}

}  // namespace
