#include "game/game_app.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <type_traits>

#include "engine/script/recording_layout.h"
#include "tests/support/game_fixture.h"

namespace {

static_assert(std::is_final_v<GameApp>);
// One engine and one adventure part, whichever scene reaches them.
static_assert(std::is_base_of_v<GameEngine, MapModule> && std::is_base_of_v<AdventureScene, ScheduleScene>);

bool FileExists(const std::string& name) {
    struct stat info{};
    return stat(name.c_str(), &info) == 0;
}

class GameAppTest : public ::testing::Test {
protected:
    ScopedWorkDir workDir;
    RecordingLayout layout;
};

TEST_F(GameAppTest, ReadsTheSettingsAtConstructionAndWritesThemAtDestruction) {
    {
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
    SystemSaveData later;
    EXPECT_EQ(later.data.frameInterval, 55);
    EXPECT_EQ(later.common.seenEvents[3], 1);
}

TEST_F(GameAppTest, WritesTheDefaultSettingsWhenThereWereNone) {
    { GameApp app(layout); }
    ASSERT_TRUE(FileExists(kSettingsFileName));
    SystemSaveData later;
    EXPECT_TRUE(later.Load());
    EXPECT_EQ(later.data.frameInterval, SettingsBlock{}.frameInterval);
}

TEST_F(GameAppTest, EachHookRunsItsFinalBody) {
    GameApp app(layout);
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

}  // namespace
