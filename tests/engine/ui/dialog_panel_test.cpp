// The text panel: the frames its animated frame takes to open and close in every layout
// (sizes that are not multiples of 16 are reached, not missed), the layout rectangles, the
// text surface drawn keyed once the frame is open, the frame parts by layout (none for a
// layout without a size), the help strip's length and the advance button.

#include <gtest/gtest.h>

#include "engine/ui/dialog_panel.h"
#include "engine/ui/text_layouts.h"
#include "platform/crt_rand.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

class DialogPanelTest : public WidgetTest {
protected:
    // Lays the panel out as the layout and gives it a text surface filled with colour.
    void Layout(int32_t id, bool animated = true) {
        panel.SetLayoutId(id);
        panel.CreateSurfaces(dd.get(), screen.Desc().ddpfPixelFormat, TextLayoutRect(id), animated, true);
    }
    // Frames (Draw then AnimateFrame, as the frame step calls them) until the panel is no
    // longer busy; -1 after limit frames.
    int FramesWhileBusy(int limit = 200) {
        for (int frame = 1; frame <= limit; ++frame) {
            panel.Draw(screen, sheets);
            panel.AnimateFrame();
            if (!panel.IsBusy()) return frame;
        }
        return -1;
    }

    DialogPanel panel;
};

TEST_F(DialogPanelTest, TheAnimatedFrameOpensAndClosesInEveryLayoutAndThenLetsTheScriptRun) {
    struct Row {
        int32_t layout;
        int opening;  // frames: widening by 32 (16 at the last), heightening by 16
        int closing;  // lowering by 16, narrowing by 32
    };
    const Row rows[] = {
        {1, 12 + 5, 5 + 12},  {2, 16 + 5, 5 + 16},  {4, 16 + 5, 5 + 16},  {3, 16 + 24, 24 + 16}, {5, 15 + 3, 3 + 15},
        {6, 16 + 4, 4 + 16},  {11, 16 + 4, 4 + 16}, {12, 16 + 1, 1 + 16}, {13, 16 + 1, 1 + 16},  {51, 15 + 4, 4 + 15},
        {52, 15 + 1, 1 + 15}, {-3, 7 + 1, 1 + 7},   {-2, 8 + 18, 18 + 8}, {0, 1 + 1, 1 + 1},     {99, 1 + 1, 1 + 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.layout);
        Layout(row.layout);
        panel.Open(false);
        EXPECT_EQ(panel.state, DialogPanel::kWidening);
        EXPECT_TRUE(panel.IsBusy());
        EXPECT_EQ(FramesWhileBusy(), row.opening);
        EXPECT_EQ(panel.state, DialogPanel::kOpen);
        EXPECT_EQ(panel.FrameWidth(), panel.frameTarget.cx);
        EXPECT_EQ(panel.FrameHeight(), panel.frameTarget.cy);
        panel.Close(false);
        EXPECT_FALSE(panel.open);
        EXPECT_EQ(FramesWhileBusy(), row.closing);
        EXPECT_EQ(panel.state, DialogPanel::kClosed);
    }
}

TEST_F(DialogPanelTest, LayoutsPlaceThePanelAndRoundTheFrameDownToEights) {
    Layout(1);
    EXPECT_EQ(panel.x, 67);
    EXPECT_EQ(panel.y, 356);
    EXPECT_EQ(panel.width, 379);
    EXPECT_EQ(panel.height, 72);
    EXPECT_EQ(panel.frameTarget.cx, 376);
    EXPECT_EQ(panel.frameTarget.cy, 72);
    EXPECT_EQ(panel.FrameWidth(), 0);
    ASSERT_NE(panel.textSurface.Interface(), nullptr);
    EXPECT_EQ(panel.textSurface.Desc().dwWidth, 379u);
    EXPECT_EQ(panel.textSurface.GetBitDepth(), 32);
    EXPECT_EQ(PixelAt(panel.textSurface, 378, 71), 0u) << "filled with black";
    // A layout without a size has no surface.
    panel.SetLayoutId(0);
    EXPECT_FALSE(panel.CreateSurfaces(dd.get(), screen.Desc().ddpfPixelFormat, TextLayoutRect(0), true, true));
    EXPECT_EQ(panel.textSurface.Interface(), nullptr);
    // The help strip's first piece (24 pixels left of its text) stands right of the date's
    // weekday, 32 pixels wide at x 96, so the date and the help both show whole.
    const RECT strip = TextLayoutRect(-1);
    EXPECT_EQ(strip.left, 168);
    EXPECT_GE(strip.left - 24, 96 + 32);
    EXPECT_EQ(strip.right, 640);
    EXPECT_EQ(TextLayoutRect(4).right, TextLayoutRect(2).right);
    EXPECT_EQ(TextLayoutRect(7).right, 0);
}

TEST_F(DialogPanelTest, TheTextIsShownKeyedOnceTheFrameIsOpenAndNotWhileItAnimates) {
    constexpr uint32_t kInk = 0x00FFFFFF;
    const auto layOutWithInk = [&](bool animated) {
        Layout(5, animated);
        RECT ink{10, 5, 30, 25};
        panel.textSurface.ColorFill(kInk, &ink);
    };
    layOutWithInk(true);
    panel.Open(false);
    panel.Draw(screen, sheets);
    EXPECT_NE(PixelAt(screen, panel.x + 20, panel.y + 15), kInk) << "no text while the frame grows";
    FramesWhileBusy();
    panel.Draw(screen, sheets);
    EXPECT_EQ(PixelAt(screen, panel.x + 20, panel.y + 15), kInk);
    // Black is transparent: the frame's plate shows through.
    EXPECT_EQ(PixelAt(screen, panel.x + 40, panel.y + 15), PartColour(36));
    // Without an animated frame there is no frame, and the text is shown at once.
    layOutWithInk(false);
    panel.Open(false);
    screen.ColorFill(kScreenColour, nullptr);
    panel.Draw(screen, sheets);
    EXPECT_EQ(PixelAt(screen, panel.x + 20, panel.y + 15), kInk);
    EXPECT_EQ(CountOther(screen, RECT{0, 0, 640, 480}, kScreenColour), 20 * 20);
    // Hidden, nothing is drawn.
    panel.hidden = true;
    screen.ColorFill(kScreenColour, nullptr);
    panel.Draw(screen, sheets);
    EXPECT_EQ(CountOther(screen, RECT{0, 0, 640, 480}, kScreenColour), 0);
}

TEST_F(DialogPanelTest, TheIconIsDrawnBesideTheTextForPartIdsOnly) {
    Layout(3, false);
    panel.Open(true);
    panel.icon = 100;
    panel.Draw(screen, sheets);
    EXPECT_TRUE(PartShownAt(100, panel.x + 24, panel.y + 18));
    screen.ColorFill(kScreenColour, nullptr);
    panel.icon = 227;
    panel.Draw(screen, sheets);
    EXPECT_EQ(CountOther(screen, RECT{0, 0, 640, 480}, kScreenColour), 0);
}

TEST_F(DialogPanelTest, GridLayoutsDrawTheirMapsOnceTheTilesAreInPlace) {
    struct Row {
        int32_t layout;
        POINT firstTile;  // relative to the panel
        int32_t topLeft, topRight, bottomLeft;
        int columns, rows;
    };
    const Row rows[] = {
        {6, {-30, -26}, 14, 15, 16, 35, 7},
        {51, {-2, -2}, 39, 42, 40, 29, 4},
        {3, {-2, -2}, 39, 42, 40, 29, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.layout);
        screen.ColorFill(kScreenColour, nullptr);
        Layout(row.layout);
        panel.Open(true);
        panel.Draw(screen, sheets);
        const LONG left = panel.x + row.firstTile.x, top = panel.y + row.firstTile.y;
        EXPECT_TRUE(PartShownAt(row.topLeft, left, top));
        EXPECT_TRUE(PartShownAt(row.topRight, left + 16 * (row.columns - 1), top));
        EXPECT_TRUE(PartShownAt(row.bottomLeft, left, top + 16 * (row.rows - 1)));
        EXPECT_EQ(PixelAt(screen, left + 16 * row.columns + 1, top + 1), kScreenColour);
    }
}

TEST_F(DialogPanelTest, OpeningTilesComeInFromTheTopLeftAndSlideSideways) {
    CrtSrand(1);
    Layout(6);
    panel.Open(false);
    panel.Draw(screen, sheets);  // offset 1: only tiles with level >= -9 show
    const LONG left = panel.x - 30, top = panel.y - 26;
    // Tile (0, 0) has level -8: at offset 1 it shows, 8 pixels right of its place.
    EXPECT_TRUE(PartShownAt(14, left + 8, top));
    EXPECT_EQ(PixelAt(screen, left + 16 * 34 + 8, top + 16 * 6 + 8), kScreenColour) << "the far corner is not in yet";
}

TEST_F(DialogPanelTest, LayoutsWithoutASizeDrawNoFrame) {
    for (int32_t layout : {0, 99}) {
        SCOPED_TRACE(layout);
        Layout(layout);
        panel.Open(true);
        panel.Draw(screen, sheets);
        EXPECT_EQ(CountOther(screen, RECT{0, 0, 640, 480}, kScreenColour), 0);
    }
}

TEST_F(DialogPanelTest, MessageWindowsDrawTheirTopStripFadedAtTheFrameLevel) {
    Layout(1);
    panel.Open(true);  // fade level 8: whole
    panel.Draw(screen, sheets);
    EXPECT_TRUE(PartShownAt(90, panel.x - 11, panel.y - 10));
    EXPECT_TRUE(PartShownAt(91, panel.x + 5, panel.y - 10));
    EXPECT_TRUE(PartShownAt(91, panel.x + 5 + 16 * 22, panel.y - 10));
    EXPECT_TRUE(PartShownAt(92, panel.x + 5 + 16 * 23, panel.y - 10));
    // Closing fades it out a level a frame; at 0 nothing more is drawn.
    panel.Close(false);
    const RECT strip{panel.x - 11, panel.y - 10, panel.x + 5 + 16 * 24, panel.y + 78};
    const int whole = (strip.right - strip.left) * 88;
    int previous = whole;
    for (int level = 7; level >= 0; --level) {
        screen.ColorFill(kScreenColour, nullptr);
        panel.Draw(screen, sheets);
        panel.AnimateFrame();
        EXPECT_EQ(panel.frameFadeLevel, level);
        const int drawn = CountOther(screen, strip, kScreenColour);
        EXPECT_LT(drawn, previous) << level;
        previous = drawn;
    }
    EXPECT_EQ(previous, 0);
    EXPECT_EQ(panel.frameFadeStep, 0);
    EXPECT_EQ(panel.state, DialogPanel::kClosed);
}

TEST_F(DialogPanelTest, TheHelpStripFollowsThePenAndStaysWithinTheScreen) {
    struct Row {
        int32_t penX;
        int32_t pieces;  // after the first
    };
    for (const Row& row : {Row{0, 2}, Row{23, 2}, Row{24, 3}, Row{-100, 1}, Row{600, 27}, Row{2000000000, 27}}) {
        SCOPED_TRACE(row.penX);
        EXPECT_EQ(HelpStripLength(row.penX), row.pieces);
    }
    Layout(kHelpStripLayout);
    panel.Open(true);
    panel.savedPen = POINT{26, 0};  // three pieces after the first
    panel.Draw(screen, sheets);
    const LONG left = panel.x - 24, y = panel.y - 4;
    EXPECT_TRUE(PartShownAt(1, left, y));
    EXPECT_TRUE(PartShownAt(2, left + 24, y));
    EXPECT_TRUE(PartShownAt(2, left + 48, y));
    EXPECT_TRUE(PartShownAt(3, left + 72, y));
    EXPECT_EQ(PixelAt(screen, left + 97, y + 10), kScreenColour);
    // A pen far right: the strip ends at the screen's edge.
    screen.ColorFill(kScreenColour, nullptr);
    panel.savedPen = POINT{100000, 0};
    panel.Draw(screen, sheets);
    EXPECT_TRUE(PartShownAt(2, left + 24 * 19, y));
    EXPECT_EQ(PixelAt(screen, 639, y + 10), PartColour(2)) << "the last pieces hang over the edge";
}

// A page that waits has sent the pen home; its strip still spans the text written on it,
// until the text is cleared.
TEST_F(DialogPanelTest, TheHelpStripSpansTheTextWrittenUntilItIsCleared) {
    Layout(kHelpStripLayout);
    panel.Open(true);
    panel.NotePen(26);
    panel.NotePen(0);
    panel.savedPen = POINT{0, 0};
    panel.Draw(screen, sheets);
    const LONG left = panel.x - 24, y = panel.y - 4;
    EXPECT_TRUE(PartShownAt(3, left + 72, y)) << "three pieces after the first, as for the pen at 26";
    screen.ColorFill(kScreenColour, nullptr);
    panel.ClearPage();
    panel.Draw(screen, sheets);
    EXPECT_TRUE(PartShownAt(3, left + 48, y)) << "two pieces after the first, as for the pen at home";
    EXPECT_EQ(PixelAt(screen, left + 73, y + 10), kScreenColour);
}

TEST_F(DialogPanelTest, TheAdvanceButtonIsShownAndHitInLayoutsOneAndTwo) {
    Layout(2);
    panel.Open(true);
    EXPECT_FALSE(panel.HitAdvanceButton(POINT{560, 415})) << "not shown";
    panel.advanceButtonShown = true;
    EXPECT_TRUE(panel.HitAdvanceButton(POINT{560, 415}));
    EXPECT_TRUE(panel.HitAdvanceButton(POINT{555, 410}));
    EXPECT_FALSE(panel.HitAdvanceButton(POINT{571, 415}));
    panel.Draw(screen, sheets);
    EXPECT_NE(PixelAt(screen, 565, 420), PartColour(88)) << "only while the page waits";
    panel.pageWait = true;
    panel.Draw(screen, sheets);
    EXPECT_TRUE(PartShownAt(88, 555, 410));
    panel.SetAdvancePressed(true);
    panel.Draw(screen, sheets);
    EXPECT_TRUE(PartShownAt(89, 555, 410));
    panel.SetLayoutId(1);
    EXPECT_TRUE(panel.HitAdvanceButton(POINT{430, 411}));
    panel.SetLayoutId(3);
    EXPECT_FALSE(panel.HitAdvanceButton(POINT{430, 411}));
}

}  // namespace
