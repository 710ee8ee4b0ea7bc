// The paged text window of the message log: page numbers and texts, a new page revealed in
// bands of 24 rows, each fading in 8 frames after the one before (the last band only as
// high as what is left of the page), a page seen before shown whole at once, and a series
// without entries.

#include <gtest/gtest.h>

#include "engine/ui/paged_text_window.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

constexpr uint32_t kInk = 0x00A0B0C0;

class PagedTextWindowTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ASSERT_TRUE(MakeSurface(page, dd.get(), 100, 60, 32));
        page.ColorFill(kInk, nullptr);
        ASSERT_TRUE(MakeSurface(second, dd.get(), 640, 480, 32));
        second.ColorFill(kScreenColour, nullptr);
        window.SetPixelFormat(screen.Desc().ddpfPixelFormat);
    }
    // The page's rows [top, bottom) on a target, at the window's home.
    int InkRows(Surface& target, LONG top, LONG bottom) {
        return 100 * (bottom - top) - CountOther(target, RECT{80, 48 + top, 180, 48 + bottom}, kInk);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) window.Draw(screen, &second);
    }

    Surface page, second;
    PagedTextWindow window;
};

TEST_F(PagedTextWindowTest, PagesCountTheirNumbersAndKeepTheirTexts) {
    window.SetPages(3, "LG", 0);
    EXPECT_EQ(window.FrameName(), "LG00");
    EXPECT_FALSE(window.IsLastPage());
    window.SetPageText("P0");
    window.Advance(1);
    EXPECT_EQ(window.FrameName(), "LG01");
    EXPECT_TRUE(window.IsNewest());
    EXPECT_EQ(window.newestPage, 1);
    window.KeepPageText();
    EXPECT_EQ(window.PageText(), "P0") << "a page without a text of its own takes the current one";
    window.Advance(-1);
    EXPECT_FALSE(window.IsNewest());
    EXPECT_EQ(window.PageText(), "P0");
    window.Advance(2);
    EXPECT_TRUE(window.IsLastPage());
    window.Toggle();
    EXPECT_TRUE(window.IsToggled());
    window.Advance(0);
    EXPECT_FALSE(window.IsToggled());
    window.GoPastEnd();
    EXPECT_EQ(window.CurrentPage(), 3);
    EXPECT_EQ(window.PageText(), "");
    window.SetPageText("X");
    EXPECT_EQ(window.currentText, "P0") << "no page, no text";
    window.SetPages(5, "B", 12);
    EXPECT_EQ(window.FrameName(), "B12");
    EXPECT_EQ(window.PageText(), "");
}

TEST_F(PagedTextWindowTest, ASeriesWithoutEntriesHasNoPages) {
    window.SetPages(-1, "LG", 0);
    EXPECT_EQ(window.pageCount, 0);
    EXPECT_TRUE(window.pageTexts.empty());
    EXPECT_TRUE(window.IsLastPage());
    EXPECT_EQ(window.PageText(), "");
    window.SetPageText("X");
    window.KeepPageText();
    EXPECT_EQ(window.PageText(), "");
}

TEST_F(PagedTextWindowTest, ANewPageIsRevealedInBandsEachEightFramesAfterTheLast) {
    window.SetPages(2, "LG", 0);
    window.LoadPage(page, false);
    EXPECT_EQ(window.place.y, 48);
    EXPECT_EQ(window.level, -8) << "the first band waits 8 frames";
    Frames(8);
    EXPECT_EQ(InkRows(screen, 0, 60), 0);
    Frames(4);
    EXPECT_EQ(InkRows(screen, 0, 24), 100 * 24 * 4 / 8);
    Frames(4);
    EXPECT_EQ(InkRows(screen, 0, 24), 100 * 24);
    EXPECT_EQ(InkRows(screen, 24, 60), 0);
    EXPECT_EQ(window.place.y, 48 + 24);
    Frames(8);
    EXPECT_EQ(InkRows(screen, 24, 48), 100 * 24);
    EXPECT_EQ(InkRows(screen, 48, 60), 0);
    // The last band is the 12 rows left.
    ASSERT_NE(window.windowPicture.Interface(), nullptr);
    EXPECT_EQ(window.windowPicture.Desc().dwHeight, 12u);
    Frames(8);
    EXPECT_EQ(InkRows(screen, 48, 60), 100 * 12);
    EXPECT_TRUE(window.IsFullyRevealed());
    Frames(2);
    EXPECT_EQ(window.step, 0);
    EXPECT_EQ(window.level, 8);
    EXPECT_EQ(InkRows(second, 0, 60), 100 * 60) << "the second target gets the same";
    EXPECT_EQ(CountOther(screen, RECT{80, 108, 180, 140}, kScreenColour), 0) << "nothing below the page";
}

TEST_F(PagedTextWindowTest, APageSeenBeforeOrForcedIsShownWholeAtOnce) {
    window.SetPages(2, "LG", 1);
    window.Advance(-1);
    window.LoadPage(page, false);
    EXPECT_TRUE(window.IsFullyRevealed());
    EXPECT_EQ(window.place.x, 80);
    EXPECT_EQ(window.place.y, 48);
    ASSERT_NE(window.windowPicture.Interface(), nullptr);
    EXPECT_EQ(window.windowPicture.Desc().dwHeight, 60u);
    window.Advance(1);
    window.LoadPage(page, true);
    EXPECT_TRUE(window.IsFullyRevealed());
    // A page still being revealed can be shown whole.
    window.Advance(1);
    window.LoadPage(page, false);
    EXPECT_FALSE(window.IsFullyRevealed());
    window.ShowAllRevealed();
    EXPECT_TRUE(window.IsFullyRevealed());
    EXPECT_EQ(window.step, 0);
}

}  // namespace
