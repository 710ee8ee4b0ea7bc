// The menu item list: a new set closes the shown buttons and opens again with it, one
// state step a frame; a hidden list holds a closing wipe until it is off the screen; the
// buttons answer the pointer only when fully shown; they are the command bar's faces in a
// column ending at the list's position, keyed at 12 and dissolved below.

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/command_bar.h"
#include "engine/ui/menu_item_list.h"
#include "tests/engine/ui/button_surfaces.h"

namespace {

using Ids = MenuItemList::Ids;

// Steps until the list is fully shown, at most limit; the number of steps.
int StepsUntilShown(MenuItemList& list, int limit = 40) {
    for (int n = 1; n <= limit; ++n) {
        list.Step();
        if (list.state >= MenuItemList::kFullyShown) return n;
    }
    return -1;
}

TEST(MenuItemListTest, TheLeadingIdsAboveZeroAreTheSetAndThePreviousSetIsSaved) {
    MenuItemList list;
    list.SetItems(Ids{27, 26, 31, 0, 30, 47});
    EXPECT_EQ(list.pending.count, 3);
    EXPECT_FALSE(list.visible);
    list.SetItems(Ids{45, 46, -1, 0, 0, 0});
    EXPECT_EQ(list.pending.count, 2);
    EXPECT_EQ(list.saved.count, 3);
    EXPECT_EQ(list.saved.ids[2], 31);
    list.RestoreSaved();
    EXPECT_EQ(list.pending.count, 3);
    EXPECT_EQ(list.pending.ids[0], 27);
    EXPECT_EQ(list.saved.ids[0], 45);
}

TEST(MenuItemListTest, ANewSetClosesTheShownButtonsAndOpensWithIt) {
    MenuItemList list;
    list.visible = false;
    list.SetItems(Ids{1, 2, 3, 0, 0, 0});
    // From a closed list: visible again at once, fully shown twelve frames later.
    EXPECT_EQ(StepsUntilShown(list), 13);
    EXPECT_EQ(list.shown.count, 3);
    // The column's last button stands at the position, the first at the top.
    EXPECT_EQ(list.shown.rects[2].top, 400);
    EXPECT_EQ(list.shown.rects[2].left, 560);
    EXPECT_EQ(list.shown.rects[0].top, 336);
    EXPECT_EQ(list.shown.rects[0].bottom, 368);

    list.SetItems(Ids{45, 46, 0, 0, 0, 0});
    std::vector<int32_t> states;
    for (int i = 0; i < 26; ++i) {
        list.Step();
        states.push_back(list.state);
    }
    const std::vector<int32_t> expected = {11, 10, 9, 8, 7, 6, 5, 4, 3,  2,  1,  0,  1,
                                           2,  3,  4, 5, 6, 7, 8, 9, 10, 11, 12, 12, 12};
    EXPECT_EQ(states, expected);
    EXPECT_EQ(list.shown.count, 2);
    EXPECT_EQ(list.shown.ids[1], 46);
}

TEST(MenuItemListTest, HidingDropsAReopenAndHoldsTheWipeOnlyWhileOnScreen) {
    MenuItemList list;
    list.SetItems(Ids{1, 0, 0, 0, 0, 0});
    StepsUntilShown(list);
    EXPECT_FALSE(list.IsClosing());
    list.SetItems(Ids{2, 0, 0, 0, 0, 0});
    list.Hide();  // a mode request after the new set
    int closingFrames = 0;
    for (int i = 0; i < 40; ++i) {
        closingFrames += list.IsClosing();
        list.Step();
    }
    EXPECT_EQ(closingFrames, 12);
    EXPECT_EQ(list.state, 0);
    EXPECT_FALSE(list.visible);
    EXPECT_EQ(list.shown.count, 0);
    list.Show();
    EXPECT_EQ(StepsUntilShown(list), 12);
    EXPECT_EQ(list.shown.ids[0], 2);
}

TEST(MenuItemListTest, ButtonsAnswerThePointerOnlyWhenFullyShown) {
    MenuItemList list;
    list.position = POINT{48, 400};
    list.SetItems(Ids{27, 26, 0, 0, 0, 0});
    list.Step();
    list.Step();
    EXPECT_EQ(list.HitTest(POINT{60, 410}), -1);
    StepsUntilShown(list);
    struct Case {
        POINT point;
        int32_t index, id;
    };
    const Case cases[] = {{{60, 410}, 1, 26},  {{60, 399}, 0, 27},  {{127, 368}, 0, 27}, {{128, 410}, -1, -1},
                          {{60, 432}, -1, -1}, {{47, 380}, -1, -1}, {{60, 367}, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point.y);
        EXPECT_EQ(list.HitTest(c.point), c.index);
        EXPECT_EQ(list.IdAt(c.point), c.id);
    }
    MouseRecord mouse{};
    mouse.x = 60;
    mouse.y = 410;
    EXPECT_EQ(list.ChosenId(mouse), -1);  // no press
    mouse.down = MouseRecord::kLeft;
    EXPECT_EQ(list.ChosenId(mouse), 26);
    mouse.down = MouseRecord::kRight;
    EXPECT_EQ(list.ChosenId(mouse), 26);
    mouse.x = 300;
    EXPECT_EQ(list.ChosenId(mouse), MenuItemList::kBackId);
    mouse.down = MouseRecord::kLeft;
    EXPECT_EQ(list.ChosenId(mouse), -1);
}

class MenuItemListDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(MakeSurface(target, dd.get(), 640, 480, 16));
        ASSERT_TRUE(MakeSurface(faces, dd.get(), 640, 288, 16));
        Fill(faces, kGreenKey, RECT{0, 0, 640, 288});
        for (int32_t face = 1; face < 72; ++face) {
            const RECT r = ButtonFaceRect(face);
            Fill(faces, kRed, RECT{r.left + 8, r.top + 8, r.right - 8, r.bottom - 8});
        }
        faces.SetColorKey(kGreenKey, kGreenKey, DDCKEY_SRCBLT);
        list.SetItems(Ids{5, 71, 0, 0, 0, 0});
    }
    void Draw(POINT pointer) {
        Fill(target, kBlue, RECT{0, 0, 640, 480});
        list.Draw(target, faces, kGreenKey, pointer);
    }

    TestDirectDraw dd;
    Surface target;
    Surface faces;
    MenuItemList list;
};

TEST_F(MenuItemListDrawTest, FullyShownFacesAreKeyedAndTheOneUnderThePointerRises) {
    StepsUntilShown(list);
    Draw(POINT{600, 410});  // on the second button (id 71)
    const RECT first{560, 368, 640, 400};
    EXPECT_EQ(CountColour(target, first, kRed), 64 * 16);
    EXPECT_EQ(Pixel(target, 565, 380), kBlue);  // the key colour is not copied
    // The second face's red rows are 406 to 421: 408 to 423 raised by 2.
    EXPECT_EQ(Pixel(target, 600, 405), kBlue);
    EXPECT_EQ(Pixel(target, 600, 406), kRed);
    EXPECT_EQ(Pixel(target, 600, 421), kRed);
    EXPECT_EQ(Pixel(target, 600, 422), kBlue);
    EXPECT_EQ(Pixel(target, 600, 376), kRed);  // the first face rests: rows 376 to 391
    EXPECT_EQ(Pixel(target, 600, 375), kBlue);
}

TEST_F(MenuItemListDrawTest, OpeningFadesTheFacesInThroughTheTilePattern) {
    const RECT first{560, 368, 640, 400};
    // State s shows s * 8 / 12 of the eight patterns, two pixels in sixteen each.
    const int full = 64 * 16;
    std::vector<int32_t> states;
    while (list.state < MenuItemList::kFullyShown && states.size() < 20) {
        list.Step();
        Draw(POINT{600, 380});
        states.push_back(list.state);
        const int levels = list.state * 8 / 12;
        EXPECT_EQ(CountColour(target, first, kRed), full * levels / 8) << "state " << list.state;
    }
    EXPECT_EQ(states.size(), 13u);
}

}  // namespace
