/*
 * Tests the game object end to end: GameApp must be final, its settings are read when it is built
 * and written when it is destroyed, each engine hook runs its final body, quitting closes the
 * window, and script tags reach the calendar, world, hot spots, characters, CD fader, timers and
 * mouse variables. Each test gets a fresh working folder, so settings files never pass between
 * tests. Script tests assign text to the pending buffer, then call TextWindow::Run at most 100
 * times until the end-of-text status bit comes back, so a stuck script fails rather than hangs.
 */
#include "game/game_app.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <type_traits>

#include "engine/script/recording_layout.h"
#include "tests/support/game_fixture.h"

namespace {

static_assert(std::is_final_v<GameApp>);
// One engine and one adventure part, whichever scene reaches them.
static_assert(std::is_base_of_v<GameEngine, MapModule> && std::is_base_of_v<AdventureScene, ScheduleScene>);

// Any entry that stat can reach counts, whatever its kind.
bool FileExists(const std::string& name) {
    struct stat info {};
    return stat(name.c_str(), &info) == 0;
}

// workDir is declared first so the temporary folder is already current when the layout and each
// test's GameApp are created.
class GameAppTest : public ::testing::Test {
protected:
    ScopedWorkDir workDir;
    RecordingLayout layout;
};

TEST_F(GameAppTest, ReadsTheSettingsAtConstructionAndWritesThemAtDestruction) {
    {
        // The test relies on this object storing its values when its scope closes, before the app
        // reads them.
        SystemSaveData earlier;
        earlier.data.frameInterval = 40;
        earlier.common.seenEvents[3] = 1;
    }
    {
        GameApp app(layout);
        EXPECT_EQ(app.Settings().data.frameInterval, 40);
        EXPECT_EQ(app.Settings().common.seenEvents[3], 1);
        app.Settings().data.frameInterval = 55;
    }
    // Built only after the app is destroyed, so it sees what the app wrote: the changed interval
    // and the untouched event flag.
    SystemSaveData later;
    EXPECT_EQ(later.data.frameInterval, 55);
    EXPECT_EQ(later.common.seenEvents[3], 1);
}

TEST_F(GameAppTest, WritesTheDefaultSettingsWhenThereWereNone) {
    { GameApp app(layout); }
    // With no earlier settings, destruction alone must create the file and fill it with
    // SettingsBlock's defaults.
    ASSERT_TRUE(FileExists(kSettingsFileName));
    SystemSaveData later;
    EXPECT_TRUE(later.Load());
    EXPECT_EQ(later.data.frameInterval, SettingsBlock{}.frameInterval);
}

TEST_F(GameAppTest, EachHookRunsItsFinalBody) {
    GameApp app(layout);
    // The calls go through the base reference so that GameApp's final overrides are the ones
    // tested.
    GameEngine& engine = app;
    // The schedule scene's body, the week map's, GameEngine's own and a map module hook's.
    EXPECT_TRUE(engine.OnPrepTag());
    EXPECT_TRUE(engine.OnImapTag(0, 0, "", 0));
    EXPECT_EQ(engine.CountUnlockedPictures(0), 0);
    EXPECT_TRUE(engine.SaveCharacters(app.VariableStore()));
    EXPECT_NE(app.VariableStore().FindEntry("_characters_"), nullptr);
}

// Mode 8 closes the main window, which ends the message loop.
TEST_F(GameAppTest, EnterQuitClosesTheMainWindow) {
    GameApp app(layout);
    ASSERT_TRUE(app.CreateMainWindow(nullptr, 640, 480, 0, 0));
    EXPECT_TRUE(app.EnterQuit());
    MSG message{};
    bool quit = false;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) quit = quit || message.message == WM_QUIT;
    EXPECT_TRUE(quit);
}

TEST_F(GameAppTest, StoryCommandsOfTheScriptReachTheCalendar) {
    GameApp app(layout);
    // The script is expected to leave DAY at 31, MONTH at 7 and the record's previous calendar
    // phase at -1.
    app.Pending().Assign("<CAL 0 0 30 0 0 0>");
    for (int i = 0; i < 100; ++i) {
        if (app.TextWindow::Run(500.0, kStatusEndOfText) & kStatusEndOfText) break;
    }
    int32_t day = 0, month = 0;
    EXPECT_TRUE(app.GetInt("DAY", day));
    EXPECT_TRUE(app.GetInt("MONTH", month));
    EXPECT_EQ(day, 31);
    EXPECT_EQ(month, 7);
    EXPECT_EQ(app.Record().previousCalendar.phase, -1);
}

TEST_F(GameAppTest, WorldCommandsReachTheWorldAndItsNeighbours) {
    GameApp app(layout);
    app.Pending().Assign("<ISET 3 1 0 2><A 5 1 2 3 4 Go Look><CA C Hello There><CDTR 3 7><TE 0 1 -1 Tick>");
    for (int i = 0; i < 100; ++i) {
        if (app.TextWindow::Run(500.0, kStatusEndOfText) & kStatusEndOfText) break;
    }
    // The last ISET argument, 2, is expected to appear as z = 2 * 64800.
    EXPECT_EQ(app.World().Objects()[3].now.z, 2 * 64800);
    const HotSpot& spot = app.HotSpots().Spots()[5];
    EXPECT_EQ(spot.rect.right, 3);
    EXPECT_EQ(spot.clickLabel, "Go");
    EXPECT_EQ(spot.hoverLabel, "Look");
    const auto& label = app.Characters()[2].clickLabel;
    // The label is a fixed char array, so strnlen stops at its size even when no terminator is
    // stored.
    EXPECT_EQ(std::string(label.data(), strnlen(label.data(), label.size())), "Hello");
    EXPECT_EQ(app.CdFader().FirstTrack(), 3);
    EXPECT_EQ(app.CdFader().LastTrack(), 7);
    // The frame's world events run the timer's text at once; the pending text follows.
    app.Pending().Assign("rest");
    static_cast<GameEngine&>(app).RunWorldEvents();
    EXPECT_EQ(app.Pending().Str(), "rest");
    int32_t count = 0;
    EXPECT_TRUE(app.GetInt("TECount", count));
    EXPECT_EQ(count, 1);
    // A bare <A> is expected to clear spot 5, setting left to -1, and to set the click cooldown to
    // -8.
    app.Pending().Assign("<A>");
    app.TextWindow::Run(500.0, kStatusEndOfText);
    EXPECT_EQ(app.HotSpots().Spots()[5].rect.left, -1);
    EXPECT_EQ(app.HotSpots().clickCooldown, -8);
}

// GCUR reads the frame's mouse, but a press on a button of the shown menu is the menu's:
// the world's scripts do not see it go down.
TEST_F(GameAppTest, TheWorldsCursorLeavesAPressOnAMenuButtonToTheMenu) {
    GameApp app(layout);
    MenuItemList& menu = app.Ui().menuItemList;
    menu.SetItems({45, 46, 0, 0, 0, 0});
    // The menu is stepped until it is fully shown, with at most 30 steps, so the presses below
    // meet live buttons.
    for (int i = 0; i < 30 && menu.state < MenuItemList::kFullyShown; ++i) menu.Step();
    ASSERT_EQ(menu.state, MenuItemList::kFullyShown);
    const auto pressAt = [&app](uint32_t x, uint32_t y) {
        app.Mouse().x = x;
        app.Mouse().y = y;
        app.Mouse().down = MouseRecord::kLeft | MouseRecord::kRight;
        app.Pending().Assign("<GCUR>");
        for (int i = 0; i < 10 && !(app.TextWindow::Run(500.0, kStatusEndOfText) & kStatusEndOfText); ++i) {
        }
        // -1 stays if CD was never set.
        int32_t down = -1;
        EXPECT_TRUE(app.GetInt("CD", down));
        return down;
    };
    // Over item 45's button the left bit goes to the menu and only the right bit reaches CD; away
    // from the menu both bits do.
    EXPECT_EQ(pressAt(600, 380), static_cast<int32_t>(MouseRecord::kRight)) << "on the button of 45";
    EXPECT_EQ(pressAt(300, 380), static_cast<int32_t>(MouseRecord::kLeft | MouseRecord::kRight));
}

}  // namespace
