#include "game/scenes/title_menu_scene.h"

#include <cstdio>
#include <set>
#include <sstream>

#include "platform/crt_rand.h"
#include "tests/game/scenes/scene_fixture.h"

namespace {

constexpr char kNewGameText[] = "<CAL 0 0 30 0 0 0><J NewGame><MODE 3>";
constexpr char kSlotListText[] = "<STXT 1><HOME>スロットを選択してください。";
constexpr char kLoadQuestion[] = "このデータを読み込みます。<BR>よろしいですか？";
const MenuItemList::Ids kMainItems = {27, 26, 31, 28, 30, 47};
const MenuItemList::Ids kSlotItems = {32, 33, 34, 35, 36, 37};
const MenuItemList::Ids kYesNo = {45, 46, 0, 0, 0, 0};

class TitleMenuTest : public SceneTest {
protected:
    void SetUp() override {
        app.EnterTitleMenu();
        TakePending();
    }
    // One frame of the title with the mouse as set.
    void Frame() { app.UpdateTitleMenu(); }
    void Choose(int32_t id) {
        PressItem(id);
        Frame();
    }
    // A slot holding a game on the day of turn.
    void SaveGameOn(int32_t slot, int32_t turn) {
        app.Record().calendar.turn = turn;
        ASSERT_TRUE(app.Slots().SaveSlot(slot));
        app.Record().calendar.turn = 0;
    }
};

TEST_F(TitleMenuTest, EnteringShowsARandomTitleCharacterAndTheMainMenu) {
    std::set<char> letters;
    for (uint32_t seed = 1; seed <= 300 * 10007u; seed += 10007u) {
        CrtSrand(seed);
        const int r = CrtRand();
        CrtSrand(seed);
        app.Pending().Clear();
        app.Panel().pageWait = true;
        app.EnterTitleMenu();
        const char expected = "BCDFGHIJKL"[r * 5 / 16384];
        ASSERT_EQ(app.Pending().Str(), std::string("<LCHR CH_") + expected + "><J InitMenu>") << seed;
        letters.insert(expected);
    }
    EXPECT_EQ(letters.size(), 10u) << "every title character appears";
    EXPECT_FALSE(app.Panel().pageWait) << "the panel is cleared";
    EXPECT_EQ(PendingItems(), kMainItems);
    EXPECT_EQ(app.TitleStage(), TitleMenuScene::kMainMenu);
    EXPECT_FALSE(app.Ui().menuItemList.flag);
}

struct MainChoice {
    int32_t id;
    const char* text;  // what the choice appends
    int32_t pendingMode;
};

TEST_F(TitleMenuTest, MainMenuChoices) {
    const MainChoice choices[] = {
        {27, "<CAL 0 0 0 0>", kModePrologue},
        {30, "", kModeOptions},
        {47, "", kModeQuit},
    };
    for (const MainChoice& c : choices) {
        SCOPED_TRACE(c.id);
        app.EnterTitleMenu();
        TakePending();
        Choose(c.id);
        EXPECT_EQ(TakePending(), c.text);
        EXPECT_EQ(app.PendingMode(), c.pendingMode);
        EXPECT_EQ(app.TitleStage(), GameScene::kMenuFinished);
        EXPECT_FALSE(app.Ui().menuItemList.visible);
    }
}

// The new game's text plays for many frames with page waits in the title mode: the clicks
// that turn its pages choose nothing, even on the places where the items stood.
TEST_F(TitleMenuTest, NewGameEndsTheMenuSoPageClicksChooseNothing) {
    Choose(TitleMenuScene::kNewGame);
    const POINT quitPlace = ItemPoint(TitleMenuScene::kQuit);
    const POINT newGamePlace = ItemPoint(TitleMenuScene::kNewGame);
    SetMouse(newGamePlace, 0, MouseRecord::kLeft);  // the release of the choosing click
    Frame();
    EXPECT_EQ(Count(app.Pending().Str(), kNewGameText), 1);
    EXPECT_EQ(app.TitleStage(), GameScene::kMenuFinished);
    EXPECT_FALSE(app.Ui().menuItemList.visible);
    for (const POINT at : {quitPlace, newGamePlace}) {
        SetMouse(at, MouseRecord::kLeft);
        Frame();
        SetMouse(at, MouseRecord::kRight);
        Frame();
    }
    EXPECT_EQ(Count(app.Pending().Str(), kNewGameText), 1);
    EXPECT_EQ(app.PendingMode(), kModeNone);
}

// The release and a press of the right button on an item choose nothing; only the left
// press does, once.
TEST_F(TitleMenuTest, OnlyALeftPressChooses) {
    SettleMenu();
    SetMouse(ItemPoint(TitleMenuScene::kQuit), 0, MouseRecord::kLeft);
    Frame();
    SetMouse(ItemPoint(TitleMenuScene::kQuit), MouseRecord::kRight);
    Frame();
    EXPECT_EQ(app.PendingMode(), kModeNone);
    EXPECT_EQ(app.TitleStage(), TitleMenuScene::kMainMenu);
    Choose(TitleMenuScene::kQuit);
    EXPECT_EQ(app.PendingMode(), kModeQuit);
}

TEST_F(TitleMenuTest, ClicksWhileTheWipeCoversAreIgnored) {
    for (int32_t level = 0; level < ScreenWipe::kClear; ++level) {
        app.Ui().wipe.level = level;
        Choose(TitleMenuScene::kQuit);
        EXPECT_EQ(app.PendingMode(), kModeNone) << level;
    }
}

TEST_F(TitleMenuTest, ContinueWithoutAQuickSaveStartsANewGame) {
    Choose(TitleMenuScene::kContinue);
    EXPECT_EQ(TakePending(), kNewGameText);
    EXPECT_EQ(app.PendingMode(), kModeNone);
    EXPECT_EQ(app.TitleStage(), GameScene::kMenuFinished);
}

TEST_F(TitleMenuTest, ContinueLoadsTheQuickSaveAndGoesToTheMap) {
    SaveGameOn(0, 12);
    Choose(TitleMenuScene::kContinue);
    EXPECT_EQ(app.Record().calendar.turn, 12);
    EXPECT_EQ(app.PendingMode(), kModeMap);
    EXPECT_EQ(app.Pending().Str().find("NewGame"), std::string::npos);
}

TEST_F(TitleMenuTest, SlotListAsksBeforeLoadingAndRightClicksStepBack) {
    SaveGameOn(2, 9);
    Choose(TitleMenuScene::kLoad);
    EXPECT_EQ(TakePending(), kSlotListText);
    EXPECT_EQ(app.TitleStage(), TitleMenuScene::kSlotList);
    EXPECT_EQ(PendingItems(), kSlotItems);

    Choose(33);
    EXPECT_EQ(TakePending(), "<HOME>" + app.Slots().SaveSlotCaption(2, false) + kLoadQuestion);
    EXPECT_EQ(app.TitleStage(), 33);
    EXPECT_EQ(app.TitlePreviousStage(), TitleMenuScene::kSlotList);
    EXPECT_EQ(PendingItems(), kYesNo);

    PressRightOffItems();
    Frame();
    EXPECT_EQ(TakePending(), kSlotListText) << "back to the slot list";
    EXPECT_EQ(app.TitleStage(), TitleMenuScene::kSlotList);

    app.Panel().pageWait = true;
    PressRightOffItems();
    Frame();
    EXPECT_EQ(TakePending(), "<J InitMenu>") << "back to the main menu";
    EXPECT_EQ(app.TitleStage(), TitleMenuScene::kMainMenu);
    EXPECT_TRUE(app.Panel().pageWait) << "the panel is not cleared on the way back";
    EXPECT_EQ(PendingItems(), kMainItems);
}

TEST_F(TitleMenuTest, ConfirmingLoadsTheSlotOrStartsANewGameOrGoesBack) {
    SaveGameOn(2, 9);
    Choose(TitleMenuScene::kLoad);
    Choose(33);
    Choose(kMenuYes);
    EXPECT_EQ(app.Record().calendar.turn, 9);
    EXPECT_EQ(app.PendingMode(), kModeMap);

    app.EnterTitleMenu();
    Choose(TitleMenuScene::kLoad);
    Choose(35);  // slot 4, never saved
    TakePending();
    Choose(kMenuYes);
    EXPECT_EQ(TakePending(), kNewGameText);

    app.EnterTitleMenu();
    Choose(TitleMenuScene::kLoad);
    Choose(33);
    TakePending();
    Choose(kMenuNo);
    EXPECT_EQ(TakePending(), "<J InitMenu>");
    EXPECT_EQ(app.TitleStage(), TitleMenuScene::kMainMenu);
}

// A game saved in a slot, written again by Python's archive writer with one more variable
// that unpacks to 100 MiB: a file of about a hundred kilobytes holding more than a game
// can. The slot list shows its day, read from its record alone, and confirming it starts a
// new game, as for any slot that cannot be loaded.
TEST_F(TitleMenuTest, ASlotHoldingMoreThanAGameCanShowsItsDayAndStartsANewGame) {
    SaveGameOn(2, 9);
    const std::string slot = workDir.File("Save2.TDA");
    const std::string tool = SourcePath("tests/support/archive_codec.py");
    const std::string entries = workDir.File("entries");
    ASSERT_EQ(RunProgram({"mkdir", entries}).exitCode, 0);
    const ProgramResult listed = RunProgram({"python3", tool, "read", slot, entries});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    std::vector<std::string> write = {"python3", tool, "write", slot};
    std::istringstream lines(listed.out);
    for (std::string name, flags, index;
         std::getline(lines, name, '\t') && std::getline(lines, flags, '\t') && std::getline(lines, index);) {
        // The writer does not run-length code: that step is left out.
        char hexFlags[16];
        std::snprintf(hexFlags, sizeof hexFlags, "%x", std::stoi(flags) & ~static_cast<int>(FlagRle));
        write.push_back(name + "=" + hexFlags + ":0:" + entries + "/" + index);
    }
    ProgramResult written = RunProgram(write);
    ASSERT_EQ(written.exitCode, 0) << written.err;
    ASSERT_TRUE(app.Slots().LoadSlot(2)) << "the game as Python wrote it again loads";
    write.push_back("HUGE=10:0:zeros:" + std::to_string(100u << 20));
    written = RunProgram(write);
    ASSERT_EQ(written.exitCode, 0) << written.err;
    const std::string caption = app.Slots().SaveSlotCaption(2, false);
    EXPECT_EQ(caption.rfind("第２週", 0), 0u) << "the day of turn 9, from the record";

    Choose(TitleMenuScene::kLoad);
    TakePending();
    Choose(33);
    EXPECT_EQ(TakePending(), "<HOME>" + caption + kLoadQuestion);
    Choose(kMenuYes);
    EXPECT_EQ(TakePending(), kNewGameText);
    EXPECT_EQ(app.VariableStore().FindEntry("HUGE"), nullptr);
}

}  // namespace
