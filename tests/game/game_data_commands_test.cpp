// The game's data commands on the game object: ACMD names a command (nothing without a
// readable id), SCMD sets the command bar's places in the saved game as signed bytes,
// GETP and SETP copy the statistics to and from their variables (a missing variable keeps
// its statistic), VGET tells the object world's view and IS3D the display's path.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/recording_layout.h"
#include "game/game_app.h"
#include "tests/support/test_support.h"

namespace {

class GameDataCommandsTest : public ::testing::Test {
protected:
    void RunText(std::string_view text) {
        app.Pending().Assign(text);
        for (int i = 0; i < 100 && !(app.TextWindow::Run(500.0, kStatusEndOfText) & kStatusEndOfText); ++i) {
        }
    }
    int32_t Int(const char* name) {
        int32_t value = -999;
        EXPECT_TRUE(app.GetInt(name, value)) << name;
        return value;
    }

    ScopedWorkDir workDir;
    RecordingLayout layout;
    GameApp app{layout};
};

TEST_F(GameDataCommandsTest, AcmdNamesACommandAndWithoutAReadableIdNothing) {
    GameCommands& commands = app.CommandIds();
    RunText("<ACMD 5 Talk><ACMD 63 'Last one'><ACMD 2>");
    EXPECT_EQ(commands.CommandName(5), "Talk");
    EXPECT_EQ(commands.CommandName(63), "Last one");
    EXPECT_EQ(commands.CommandName(2), "") << "no name: an empty one";
    // No id, a word for an id, or an id outside 1..64: no entry is written.
    const auto before = app.Record().commandNames;
    RunText("<ACMD><ACMD Look Look><ACMD 0 Zero><ACMD 65 High><ACMD -1 Low>");
    EXPECT_EQ(app.Record().commandNames, before);
}

TEST_F(GameDataCommandsTest, ScmdStoresTheBarsPlacesAsSignedBytesAndRebuildsTheBar) {
    const auto pendingIds = [&] {
        std::vector<int32_t> ids;
        for (const ButtonItem& item : app.Ui().commandBar.pending) ids.push_back(item.id);
        return ids;
    };
    RunText("<SCMD 1 2 257 -129 7>");
    const CommandBarIds stored{1, 2, 1, 127, 7, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(app.Record().commandBarIds, stored);
    EXPECT_EQ(pendingIds(), (std::vector<int32_t>{1, 2, 1, 127, 7, 0, 0, 0, 0, 0, 0, 0}));
    // Only negative ids close the bar and clear it; the stored set stays.
    RunText("<SCMD -1 -2>");
    EXPECT_EQ(app.Record().commandBarIds, stored);
    EXPECT_TRUE(app.Ui().commandBar.pending.empty());
    // No id at all brings the stored set back.
    RunText("<SCMD>");
    EXPECT_EQ(app.Record().commandBarIds, stored);
    EXPECT_EQ(pendingIds(), (std::vector<int32_t>{1, 2, 1, 127, 7, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(GameDataCommandsTest, GetpPublishesTheStatisticsUnderTheirNames) {
    const char* names[] = {"RSN", "INT", "ATR", "NBL", "SEN", "IDP", "DMS", "TEC", "FEL", "EXP"};
    for (int i = 0; i < kStatCount; ++i) app.Record().params[i] = 10 * i - 3;
    RunText("<GETP>");
    for (int i = 0; i < kStatCount; ++i) EXPECT_EQ(Int(names[i]), 10 * i - 3) << names[i];
}

TEST_F(GameDataCommandsTest, SetpTakesTheVariablesThatExist) {
    app.Record().params.fill(7);
    app.SetIntVariable("RSN", 40);
    app.SetStr("EXP", "12");
    app.SetStr("TEC", "many");
    RunText("<SETP>");
    EXPECT_EQ(app.Record().params[kStatRsn], 40);
    EXPECT_EQ(app.Record().params[kStatExp], 12);
    EXPECT_EQ(app.Record().params[kStatTec], 0) << "a text without a number reads 0";
    EXPECT_EQ(app.Record().params[kStatInt], 7) << "no variable: the statistic stays";

    RunText("<GETP><+ INT INT 5><SETP>");
    EXPECT_EQ(app.Record().params[kStatInt], 12);
}

TEST_F(GameDataCommandsTest, VgetPublishesTheWorldsViewRotation) {
    RunText("<VIEW 6><VGET>");
    EXPECT_EQ(Int("VIEW"), 2);
    RunText("<VROT -3><VGET>");
    EXPECT_EQ(Int("VIEW"), 3);
}

TEST_F(GameDataCommandsTest, Is3dTellsWhetherTheDisplayRunsTheDirect3DPath) {
    RunText("<IS3D>");
    EXPECT_EQ(Int("_"), 0);
}

}  // namespace
