// The message log on the game object, without a display: what LOG puts into the pending
// script for each page of a series, where the pages go, and how the mouse, the wheel and
// the log strip page through them in mode 6.

#include <gtest/gtest.h>

#include <string>

#include "engine/script/recording_layout.h"
#include "game/game_app.h"
#include "tests/support/test_support.h"

namespace {

constexpr char kCapture[] = "<LOG 2><HOME><HELP 0><LOG 7>";
// The wheel's wParam: the delta in the high word.
constexpr uint32_t kWheelAway = 120u << 16;
constexpr uint32_t kWheelTowards = static_cast<uint32_t>(-120) << 16;

class MapLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.ResetCharacters();
        for (const char* page : {"DIARY00", "DIARY01", "DIARY02"}) {
            app.ScriptArchive().WriteString(page, std::string("text of ") + page);
        }
    }

    std::string TakePending() {
        std::string text = app.Pending().Str();
        app.Pending().Clear();
        return text;
    }
    PagedTextWindow& Window() { return app.LogStrip().window; }
    // Mode 6's frame; the frame itself clears the mouse's events afterwards.
    void Frame() {
        app.UpdateMapGraphics();
        MouseRecord& mouse = app.Mouse();
        mouse.down = mouse.up = mouse.wheel = 0;
    }
    // The frames the strip ignores the mouse for after a click.
    void WaitOutTheLock() {
        for (int i = 0; i < 8; ++i) Frame();
        ASSERT_FALSE(app.LogStrip().IsLocked());
    }
    void Press(uint32_t buttons) {
        app.Mouse().down = buttons;
        app.Mouse().keys = buttons;
    }

    ScopedWorkDir workDir;
    RecordingLayout layout;
    GameApp app{layout};
};

TEST_F(MapLogTest, OpeningASeriesShowsItsFirstPage) {
    app.OnLogTag(0, "DIARY");
    EXPECT_EQ(Window().pageCount, 2);
    EXPECT_EQ(Window().CurrentPage(), 0);
    EXPECT_TRUE(app.LogStrip().IsShown());
    EXPECT_TRUE(app.LogStrip().IsLocked());
    EXPECT_EQ(TakePending(),
              std::string("<STXT -1><LOCK 16><LAY 0 BG 0 0><LAY 1  0 0><TEXT 3>text of DIARY00") + kCapture);

    // The page names its picture; the next visit shows it with the page.
    app.OnLogTag(3, "GARDEN");
    EXPECT_EQ(TakePending(), "<LAY 0 GARDENBG 0 0><LAY 1 GARDEN 0 0>");
    app.OnLogTag(1, "");
    EXPECT_EQ(TakePending(), std::string("<LAY 0 BG 0 0><LAY 1  0 0><TEXT 3>text of DIARY01") + kCapture);
    app.OnLogTag(7, "");  // a page without a picture of its own keeps the one before
    EXPECT_EQ(Window().PageText(), "GARDEN");
    app.OnLogTag(-1, "");
    EXPECT_EQ(TakePending(), "<LAY 0 GARDENBG 0 0><LAY 1 GARDEN 0 0><TEXT 3>text of DIARY00<LOG 2><HOME><HELP 0>");
}

// A series with the entries S00, S01 and S02 has pages 0 and 1; moving on from page 1
// closes the log and jumps to S02.
TEST_F(MapLogTest, MovingOnFromTheLastPageJumpsToTheClosingEntry) {
    app.OnLogTag(0, "DIARY");
    app.OnLogTag(1, "");
    TakePending();
    EXPECT_TRUE(Window().IsLastPage());
    app.OnLogTag(1, "");
    EXPECT_EQ(TakePending(), "<LOCK 16><J DIARY02>");
    EXPECT_FALSE(app.LogStrip().IsShown());
    EXPECT_EQ(Window().CurrentPage(), 2);

    // LOG -2 closes from any page.
    app.OnLogTag(0, "DIARY");
    TakePending();
    app.OnLogTag(-2, "");
    EXPECT_EQ(TakePending(), "<LOCK 16><J DIARY02>");
}

TEST_F(MapLogTest, PageZeroHasNoPageBeforeAndLog4ShowsThePageAgain) {
    app.OnLogTag(0, "DIARY");
    TakePending();
    app.OnLogTag(-1, "");
    EXPECT_EQ(TakePending(), "");
    EXPECT_EQ(Window().CurrentPage(), 0);
    app.OnLogTag(4, "");
    EXPECT_EQ(TakePending(), "<LAY 0 BG 0 0><LAY 1  0 0><TEXT 3>text of DIARY00<LOG 6><HOME><HELP 0><LOG 7>");
    app.OnLogTag(9, "DIARY");
    app.OnLogTag(-3, "DIARY");
    EXPECT_EQ(TakePending(), "");
}

// Without its first entry a series has no pages: nothing opens, nothing is queued (a page
// count below zero would have no texts to hold). Its closing entry alone is a series of no
// pages whose only page is that entry.
TEST_F(MapLogTest, ASeriesWithoutItsFirstEntryOpensNothing) {
    app.ScriptArchive().WriteString("LONE01", "closing");
    app.OnLogTag(0, "LONE");
    EXPECT_EQ(TakePending(), "");
    EXPECT_FALSE(app.LogStrip().IsShown());
    EXPECT_EQ(Window().pageCount, 0);
    EXPECT_TRUE(Window().pageTexts.empty());

    app.ScriptArchive().WriteString("END00", "the end");
    app.OnLogTag(0, "END");
    EXPECT_EQ(Window().pageCount, 0);
    EXPECT_EQ(TakePending(), std::string("<STXT -1><LOCK 16><LAY 0 BG 0 0><LAY 1  0 0><TEXT 3>the end") + kCapture);
    app.OnLogTag(1, "");
    EXPECT_EQ(TakePending(), "<LOCK 16><J END00>");
}

TEST_F(MapLogTest, TheTextToggleShowsThePictureAloneThenAsksForThePageAgain) {
    app.OnLogTag(0, "DIARY");
    TakePending();
    app.OnLogTag(5, "");
    EXPECT_TRUE(Window().IsToggled());
    EXPECT_EQ(app.BackgroundLayer().fade.level, 0);
    EXPECT_EQ(app.BackgroundLayer().fade.step, 1);
    EXPECT_EQ(TakePending(), "");
    app.OnLogTag(5, "");
    EXPECT_FALSE(Window().IsToggled());
    EXPECT_EQ(TakePending(), "<LOG 4>");
}

// The wheel away from the player pages back (not before page 0), towards the player on;
// the sign of the whole wParam is the delta's.
TEST_F(MapLogTest, TheWheelPagesBothWays) {
    app.OnLogTag(0, "DIARY");
    TakePending();
    app.Mouse().wheel = kWheelTowards;
    Frame();  // the strip's lock after opening takes the mouse
    EXPECT_EQ(TakePending(), "");
    WaitOutTheLock();

    app.Mouse().wheel = kWheelAway;
    app.UpdateMapGraphics();
    EXPECT_EQ(app.Mouse().wheel, 0u);
    EXPECT_EQ(TakePending(), "");
    app.Mouse().wheel = kWheelTowards;
    Frame();
    EXPECT_EQ(TakePending(), "<LOG 1>");
    EXPECT_TRUE(app.LogStrip().IsLocked());
    app.OnLogTag(1, "");
    TakePending();
    WaitOutTheLock();
    app.Mouse().wheel = kWheelAway;
    Frame();
    EXPECT_EQ(TakePending(), "<LOG -1>");
}

// A left click pages on; a right click hides the text behind the page's picture and asks
// for nothing; then a click of either button brings the page back.
TEST_F(MapLogTest, ClicksPageOnOrShowThePictureAlone) {
    app.OnLogTag(0, "DIARY");
    TakePending();
    WaitOutTheLock();
    app.Mouse().x = 300;
    app.Mouse().y = 200;
    Press(MouseRecord::kLeft);
    Frame();
    EXPECT_EQ(TakePending(), "<LOG 1>");
    WaitOutTheLock();
    Press(MouseRecord::kRight);
    Frame();
    EXPECT_EQ(TakePending(), "");
    EXPECT_TRUE(Window().IsToggled());
    EXPECT_FALSE(app.LogStrip().active);
    EXPECT_EQ(app.BackgroundLayer().fade.step, 1);
    Press(MouseRecord::kRight);
    Frame();
    EXPECT_FALSE(Window().IsToggled());
    EXPECT_EQ(TakePending(), "<LOG 4>");
}

// The strip's buttons at (536 + 24 i, 456): close, back, forward, text.
TEST_F(MapLogTest, TheStripsButtonsPageAndClose) {
    app.OnLogTag(0, "DIARY");
    app.OnLogTag(1, "");
    TakePending();
    WaitOutTheLock();
    const struct {
        uint32_t x;
        std::string text;
    } presses[] = {{536 + 24 + 4, "<LOG -1>"}, {536 + 48 + 15, "<LOG 1>"}, {536 + 2, "<LOG -2>"}};
    for (const auto& press : presses) {
        app.Mouse().x = press.x;
        app.Mouse().y = 460;
        Press(MouseRecord::kLeft);
        Frame();
        EXPECT_EQ(TakePending(), press.text) << press.x;
        app.Mouse().up = MouseRecord::kLeft;
        app.Mouse().keys = 0;
        Frame();  // the release
        WaitOutTheLock();
    }
    // Between two buttons is off the strip: the click pages on as anywhere else.
    app.Mouse().x = 536 + 16;
    Press(MouseRecord::kLeft);
    Frame();
    EXPECT_EQ(TakePending(), "<LOG 1>");
}

// Mode 6 starts the log strip afresh and jumps to InitGraphic; the map's other modes start
// it afresh too.
TEST_F(MapLogTest, EnteringTheLogScreenJumpsToInitGraphic) {
    app.OnLogTag(0, "DIARY");
    TakePending();
    EXPECT_TRUE(app.EnterMapGraphics());
    EXPECT_EQ(TakePending(), "<J InitGraphic>");
    EXPECT_FALSE(app.LogStrip().IsShown());
    EXPECT_EQ(app.LogStrip().counter, 0);
    app.OnLogTag(0, "DIARY");
    app.EnterSite();
    EXPECT_FALSE(app.LogStrip().IsShown());
    app.OnLogTag(0, "DIARY");
    app.InitMap();
    EXPECT_FALSE(app.LogStrip().IsShown());
}

// LAY 4 addresses the log window's picture: its place and its fade.
TEST_F(MapLogTest, Lay4PlacesAndFadesTheLogPicture) {
    app.OnLayTag(4, ".", 10, 20, true, 1, -3, 2);
    EXPECT_EQ(Window().place.x, 10);
    EXPECT_EQ(Window().place.y, 20);
    EXPECT_EQ(Window().step, 1);
    EXPECT_EQ(Window().level, -3);
    EXPECT_EQ(Window().delay, 2);
    EXPECT_EQ(Window().delayReload, 2);
    app.OnLayTag(4, "", -1, 30, false, 0, 0, 0);
    EXPECT_EQ(Window().place.x, 10);
    EXPECT_EQ(Window().place.y, 30);
    EXPECT_EQ(Window().step, 1);
}

}  // namespace
