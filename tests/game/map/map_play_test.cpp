// The demonstration game's map played in the game object on SDL's dummy display, frame by
// frame: a new game enters the map, which shows the phase's town under the calendar frame
// with its characters (checked against ImageMagick's composition of the demonstration
// pictures); entering a site starts the meeting there; a game saved on the map loads back
// the same day.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/script/recording_layout.h"
#include "game/game_app.h"
#include "platform/ddraw/ddraw_screen.h"
#include "tests/support/game_sandbox.h"

namespace {

const std::string kDemoFolder = std::string(KOV_BINARY_DIR) + "/content/demo/game";

class MapPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* archive : {"KOV.TDA", "Script.TDA"}) {
            std::string bytes;
            ASSERT_TRUE(ReadFileBytes(kDemoFolder + "/" + archive, bytes)) << archive;
            ASSERT_TRUE(WriteFileBytes(workDir.File(archive), bytes));
        }
        const ProgramResult r =
            RunProgram({BuiltProgram("kovtool"), "tda", "extract", workDir.File("KOV.TDA"), pictures.Path()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        app = std::make_unique<GameApp>(layout);
        ASSERT_TRUE(app->CreateMainWindow(nullptr, 640, 480, 0, 0));
        ASSERT_TRUE(app->CreateDisplay(640, 480));
        DisplayBitDepth = static_cast<int>(app->DisplayPixelFormat().dwRGBBitCount);
        ASSERT_TRUE(app->OnInit());
    }
    void TearDown() override {
        if (app && app->Window()) DestroyWindow(app->Window());
        app.reset();
        ResetDisplayTestHooks();
    }

    // Frames until the game rests in the mode (at most 600).
    void SettleIn(int32_t mode) {
        for (int i = 0; i < 600; ++i) {
            app->Update();
            if (app->Mode() == mode && !app->Unsettled()) return;
        }
        FAIL() << "not settled in mode " << mode << ": " << (app->Unsettled() ? app->Unsettled() : "wrong mode");
    }
    // Frames until the variable exists (at most 600).
    void FramesUntilSet(const std::string& variable) {
        std::string value;
        for (int i = 0; i < 600 && !app->GetStr(variable, value); ++i) app->Update();
        ASSERT_TRUE(app->GetStr(variable, value)) << variable;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Update();
    }
    void RunScript(const std::string& text) {
        app->Pending().Append(text);
        for (int i = 0; i < 600 && !app->Pending().Empty(); ++i) app->Update();
        ASSERT_TRUE(app->Pending().Empty()) << app->Pending().Str();
    }
    std::string Shot(const std::string& name) {
        const std::string file = workDir.File(name);
        EXPECT_TRUE(app->BackBuffer().SaveBitmapFile(file));
        return file;
    }
    std::string Picture(const std::string& name) const { return pictures.File(name); }
    // The new game of the demonstration, on the map.
    void EnterTheMap() {
        RunScript("<CAL 0 0 30 0 0 0><J NewGame>");
        app->RequestMode(kModeMap);
        SettleIn(kModeMap);
    }

    ScopedWorkDir workDir;
    TempDir pictures;
    RecordingLayout layout;
    std::unique_ptr<GameApp> app;
};

TEST_F(MapPlayTest, EnteringTheMapShowsThePhasesTownUnderTheCalendarFrame) {
    EnterTheMap();
    EXPECT_EQ(app->Record().calendar.mapDays, 1);
    const std::string expected = workDir.File("expected.bmp");
    // The three characters the map stands on it, in their first cells (frame 0 of their rows).
    const std::string sheet = Picture("TPCHAR.BMP");
    ASSERT_TRUE(ComposeOverlays(Picture("MDBS_A.BMP"),
                                {{Picture("FR01.BMP"), 0, 0, 640, 480, 0, 0},
                                 {sheet, 0, 0, 48, 64, 176, 120},
                                 {sheet, 0, 64, 48, 64, 264, 168},
                                 {sheet, 0, 128, 48, 64, 456, 168}},
                                expected));
    // Below the date and away from the status icons.
    EXPECT_EQ(DifferingPixelsIn(Shot("map.bmp"), expected, 0, 64, 640, 352), 0);
}

// The meeting's label runs once the site's pictures are on their way; its event is
// completed, and after a while InitEvent returns to the map.
TEST_F(MapPlayTest, EnteringASiteStartsItsMeetingAndCompletesItsEvent) {
    EnterTheMap();
    SavedGameRecord& record = app->Record();
    ASSERT_EQ(record.currentSite, 0);
    ASSERT_EQ(app->Characters().occupants[0], 0) << "the first character waits at the first site";
    app->RequestMode(kModeEventStart);
    FramesUntilSet("MET_A");
    EXPECT_EQ(record.events.entries[0].doneCount, 1);
    Frames(30);
    ASSERT_EQ(app->Mode(), kModeEventStart);
    // The site's wallpaper with its name at the top right, above the message panel.
    const std::string expected = workDir.File("expected.bmp");
    ASSERT_TRUE(ComposeOverlays(Picture("WP_A.BMP"), {{Picture("IF01.BMP"), 0, 0, 640, 56, 0, 0}}, expected));
    EXPECT_EQ(DifferingPixelsIn(Shot("site.bmp"), expected, 0, 64, 640, 272), 0);
    EXPECT_EQ(DifferingPixelsIn(Shot("site.bmp"), expected, 432, 8, 200, 40), 0) << "the site's name";
    SettleIn(kModeMap);
    EXPECT_EQ(record.calendar.mapDays, 2) << "back on the map, set up again";

    // The story event that needs both first meetings waits for the second.
    const auto active = [&](int32_t index) {
        for (int32_t i = 0; i < record.events.activeCount; ++i) {
            if (record.events.active[static_cast<size_t>(i)] == index) return true;
        }
        return false;
    };
    EXPECT_FALSE(active(101));
    // The second character met under its first plan (it draws one of two).
    app->Characters().occupants[1] = 1;
    record.currentSite = 1;
    app->RequestMode(kModeEventStart);
    FramesUntilSet("MET_B");
    EXPECT_TRUE(active(101)) << "B_01 is available once A_00 and A_01 are done";
}

TEST_F(MapPlayTest, AGameSavedOnTheMapLoadsBackTheSameDay) {
    EnterTheMap();
    const SiteOccupants saved = app->Characters().occupants;
    RunScript("<SGAM 3>");
    int32_t result = 0;
    ASSERT_TRUE(app->GetInt("_", result));
    EXPECT_EQ(result, 1);

    RunScript("<SD 3><SITE 9><SEVENT A_00 0>");
    app->InitMap();
    RunScript("");  // InitMap's jump drops whatever follows it
    EXPECT_EQ(app->Record().calendar.turn, 3);

    RunScript("<LGAM 3>");
    const SavedGameRecord& record = app->Record();
    EXPECT_EQ(record.calendar.turn, 0);
    EXPECT_EQ(record.calendar.day, 9) << "the new game's first day, the tenth";
    EXPECT_EQ(record.calendar.mapDays, 1);
    EXPECT_EQ(record.currentSite, 0);
    EXPECT_EQ(record.events.activeCount, 5);
    app->InitMap();
    EXPECT_EQ(app->Characters().occupants, saved) << "the first entry after the load shows the saved day";
    EXPECT_EQ(app->Characters()[0].posA, -345600);
}

}  // namespace
