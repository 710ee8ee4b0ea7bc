/*
 * Checks the options menu and the prologue through the shared fixture. Each test's SetUp sets the
 * panel's page wait and then enters the scene, so a test can check that entering cleared it. The
 * tests press items by their ids on the settled menu, run one update, and read the pending mode,
 * the scene state and the queued script.
 */
#include "game/scenes/options_scene.h"
#include "game/scenes/prologue_scene.h"
#include "tests/game/scenes/scene_fixture.h"

namespace {

class OptionsTest : public SceneTest {
protected:
    // The page wait is set before entering so the clearing on entry can be seen.
    void SetUp() override {
        app.Panel().pageWait = true;
        app.EnterOptions();
    }
    // Settles the menu, presses the item and runs one options update.
    void Choose(int32_t id) {
        PressItem(id);
        app.UpdateOptions();
    }
};

TEST_F(OptionsTest, EnteringClearsThePanelAndShowsTheMenu) {
    EXPECT_EQ(TakePending(), "<J InitOption>");
    EXPECT_FALSE(app.Panel().pageWait);
    // The three items are followed by three empty slots.
    EXPECT_EQ(PendingItems(), (MenuItemList::Ids{68, 47, 69, 0, 0, 0}));
    EXPECT_EQ(app.OptionsState(), OptionsScene::kActive);
}

struct OptionsChoice {
    // The other choices use an item id.
    int32_t id;  // kBack: a right press off the items
    int32_t pendingMode;
};

TEST_F(OptionsTest, ChoicesLeadToTheTitleAndTheExtras) {
    for (const OptionsChoice c : {OptionsChoice{47, kModeTitleMenu}, OptionsChoice{GameScene::kBack, kModeTitleMenu},
                                  OptionsChoice{69, kModeExtras}}) {
        SCOPED_TRACE(c.id);
        // Re-entering resets the scene after the previous choice finished it.
        app.EnterOptions();
        if (c.id == GameScene::kBack) {
            SettleMenu();
            PressRightOffItems();
            app.UpdateOptions();
        } else {
            Choose(c.id);
        }
        EXPECT_EQ(app.PendingMode(), c.pendingMode);
        EXPECT_EQ(app.OptionsState(), GameScene::kMenuFinished);
    }
}

// No picture of the first gallery has been seen yet: the gallery is not entered. The menu
// goes while the message waits, so a second press queues nothing; the mode comes again.
TEST_F(OptionsTest, TheGalleryWithoutPicturesIsNotYetAvailable) {
    TakePending();
    SettleMenu();
    // The points are taken before the choice, since the menu is hidden after it.
    const POINT gallery = ItemPoint(68), extras = ItemPoint(69);
    // Nothing is seen in a fresh game, so the gallery is refused with a message.
    Choose(68);
    EXPECT_EQ(TakePending(), "<HOME>まだ利用できません。<P><MODE 9>");
    EXPECT_EQ(app.PendingMode(), kModeNone);
    EXPECT_EQ(app.OptionsState(), GameScene::kMenuFinished);
    EXPECT_FALSE(app.Ui().menuItemList.visible);
    // Presses where the gallery and extras items stood find no menu and queue nothing.
    for (const POINT at : {gallery, extras}) {
        SettleMenu();
        SetMouse(at, MouseRecord::kLeft);
        app.UpdateOptions();
    }
    EXPECT_EQ(TakePending(), "");
    EXPECT_EQ(app.PendingMode(), kModeNone);
    app.EnterOptions();
    EXPECT_EQ(app.OptionsState(), OptionsScene::kActive);
}

TEST_F(OptionsTest, NothingWhileTheWipeCoversOrWithoutAButton) {
    // Any level but kClear stops the choice.
    app.Ui().wipe.level = 3;
    Choose(47);
    app.Ui().wipe.level = ScreenWipe::kClear;
    // With the wipe clear but no button event, still nothing is chosen.
    NoButtons();
    app.UpdateOptions();
    EXPECT_EQ(app.PendingMode(), kModeNone);
}

class PrologueTest : public SceneTest {
protected:
    void SetUp() override {
        app.Panel().pageWait = true;
        app.EnterPrologue();
        // The test gives the menu its own six items, so the presses below find them shown.
        app.Ui().menuItemList.SetItems({27, 26, 31, 28, 30, 47});
    }
};

TEST_F(PrologueTest, EnteringClearsThePanelAndRunsThePrologue) {
    EXPECT_EQ(TakePending(), "<J InitPrologue>");
    EXPECT_FALSE(app.Panel().pageWait);
    EXPECT_EQ(app.PrologueState(), PrologueScene::kActive);
}

TEST_F(PrologueTest, OnlyALeftPressOnItem47ReturnsToTheTitle) {
    // A left press on another item, a right press on item 47 and a right press off the items all
    // leave the mode unchanged.
    PressItem(26);
    app.UpdatePrologue();
    SetMouse(ItemPoint(47), MouseRecord::kRight);
    app.UpdatePrologue();
    PressRightOffItems();
    app.UpdatePrologue();
    EXPECT_EQ(app.PendingMode(), kModeNone);

    PressItem(47);
    app.UpdatePrologue();
    EXPECT_EQ(app.PendingMode(), kModeTitleMenu);
    // Returning to the title also starts the wipe at step -1.
    EXPECT_EQ(app.Ui().wipe.step, -1);
    EXPECT_EQ(app.PrologueState(), GameScene::kMenuFinished);
}

}  // namespace
