#include "game/scenes/ending_scene.h"
#include "game/scenes/private_event_scene.h"

#include <climits>
#include <set>

#include "platform/crt_rand.h"
#include "tests/game/scenes/scene_fixture.h"

namespace {

StatArray Talents(int32_t tec, int32_t exp, int32_t fel) {
    StatArray p{};
    p[kStatTec] = tec;
    p[kStatExp] = exp;
    p[kStatFel] = fel;
    return p;
}

// The events the pick can settle on over many seeds, spread as the game's seeds from the
// time are (time x 1000 + 1).
std::set<int32_t> Picks(const StatArray& params, const std::array<int32_t, kPrivateFlagCount>& flags = {}) {
    std::set<int32_t> picks;
    for (uint32_t time = 1; time <= 64; ++time) {
        CrtSrand(time * 1000 + 1);
        picks.insert(PrivateEventScene::PickPrivateEvent(params, flags));
    }
    return picks;
}

TEST(PrivateEventPick, TheLowestTalentDecidesAndTiesGoByCoin) {
    struct Case {
        StatArray params;
        std::set<int32_t> events;
    };
    const Case cases[] = {
        {Talents(15, 45, 60), {0}},                                       // TEC is lowest, at level 0: no event
        {Talents(45, 45, 61), {2, 5}},                                    // TEC and EXP tie below 60: a coin
        {Talents(64, 64, 64), {3, 6, 9}},                                 // none below 60, but all at least 40
        {Talents(30, 50, 50), {1}},          {Talents(65, 70, 39), {7}},  // FEL is lowest, at level 1
        {Talents(62, 61, 60), {9}},   // the lowest is 60: all three at 40 still offer
        {Talents(100, 90, 80), {9}},  // levels beyond the table read its last entry
        {Talents(-45, 50, 50), {0}},  // below the table, its first
        {Talents(INT_MIN, INT_MAX, 0), {0}}, {Talents(300, 300, 300), {0}},  // nothing below the start of 256
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params[kStatTec]);
        EXPECT_EQ(Picks(c.params), c.events);
    }
}

TEST(PrivateEventPick, EventsDoneAreNotOfferedAgain) {
    std::array<int32_t, kPrivateFlagCount> flags{};
    flags[1] = 1;
    EXPECT_EQ(Picks(Talents(30, 50, 50), flags), std::set<int32_t>{0});
    flags[1] = -1;  // only a flag above 0 counts
    EXPECT_EQ(Picks(Talents(30, 50, 50), flags), std::set<int32_t>{1});
    flags[3] = 1;
    EXPECT_EQ(Picks(Talents(64, 64, 64), flags), (std::set<int32_t>{0, 6, 9}));
}

TEST(PrivateEventPick, Families) {
    const std::pair<int32_t, const char*> cases[] = {{0, ""},    {1, "TEC"}, {3, "TEC"}, {4, "EXP"}, {6, "EXP"},
                                                     {7, "FEL"}, {9, "FEL"}, {10, ""},   {-1, ""}};
    for (const auto& [event, family] : cases) EXPECT_EQ(PrivateEventScene::EventFamily(event), family) << event;
}

class PrivateEventTest : public SceneTest {
protected:
    // At place 0 (items 2, 61, 47), the check chosen.
    void CheckAt(const StatArray& params) {
        app.Record().params = params;
        app.Record().currentSite = 0;
        app.SetModeNow(kModeAdventure);
        app.EnterAdventure();
        TakePending();
        PressItem(AdventureScene::kPrivateEvent);
        app.UpdateAdventure();
        ASSERT_EQ(app.Mode(), kModePrivateEvent);
        EXPECT_EQ(TakePending(), "<J PrivateEvent_Check>");
        EXPECT_FALSE(app.Ui().menuItemList.flag);
    }
    void Frame() { app.UpdatePrivateEvent(); }
    // The offer of event 1 (TEC at level 1), shown.
    void Offer() {
        CheckAt(Talents(30, 50, 50));
        NoButtons();
        Frame();
        EXPECT_EQ(TakePending(), "<J PrivateEvent_TEC>");
        EXPECT_EQ(PendingItems(), (MenuItemList::Ids{45, 46}));
        EXPECT_EQ(app.PrivateEventStage(), PrivateEventScene::kOffered);
    }
};

TEST_F(PrivateEventTest, AnAcceptedEventIsLeftForTheDayAndTheEventScreenFollows) {
    Offer();
    PressItem(kMenuYes);
    Frame();
    EXPECT_EQ(app.Mode(), kModeAdventure);
    EXPECT_EQ(TakePending(), "<MODE 6>");
    EXPECT_EQ(app.Record().sceneWords[2], 1);
    EXPECT_FALSE(app.Ui().menuItemList.visible) << "the place's menu takes no click meanwhile";
    EXPECT_EQ(app.PrivateEventStage(), PrivateEventScene::kAnswered);
}

TEST_F(PrivateEventTest, ARefusedEventBringsThePlacesMenuBack) {
    for (const bool rightClick : {false, true}) {
        SCOPED_TRACE(rightClick);
        Offer();
        if (rightClick) {
            SettleMenu();
            PressRightOffItems();
        } else {
            PressItem(kMenuNo);
        }
        Frame();
        EXPECT_EQ(app.Mode(), kModeAdventure);
        EXPECT_EQ(TakePending(), "<J PrivateEvent_Cancel>");
        EXPECT_EQ(PendingItems(), (MenuItemList::Ids{2, 61, 47}));
        EXPECT_EQ(app.Record().sceneWords[2], 0);
    }
}

// With no layout saved before the offer, the place's own commands come back.
TEST_F(PrivateEventTest, ARefusalWithoutASavedLayoutShowsThePlacesCommands) {
    Offer();
    SettleMenu();
    app.Ui().menuItemList.saved = MenuItemList::PendingIds{};
    PressItem(kMenuNo);
    Frame();
    EXPECT_EQ(PendingItems(), (MenuItemList::Ids{2, 61, 47}));
    EXPECT_EQ(app.Ui().menuItemList.pending.count, 3);
}

TEST_F(PrivateEventTest, NoFittingEventShowsTheFailureThenThePlace) {
    CheckAt(Talents(10, 50, 50));
    NoButtons();
    Frame();
    EXPECT_EQ(TakePending(), "<J PrivateEvent_Failure>");
    EXPECT_EQ(app.Mode(), kModePrivateEvent);
    app.Pending().Append("still playing");
    Frame();
    EXPECT_EQ(app.Mode(), kModePrivateEvent) << "each stage waits for the script";
    TakePending();
    Frame();
    EXPECT_EQ(app.Mode(), kModeAdventure);
    EXPECT_EQ(TakePending(), "<HOME><J InitAdventure.BG01.CH_B>");
    EXPECT_EQ(PendingItems(), (MenuItemList::Ids{2, 61, 47}));
}

// Clicks while the offer's label still runs answer nothing.
TEST_F(PrivateEventTest, TheOfferWaitsForItsLabel) {
    Offer();
    app.Pending().Append("the offer's text");
    PressItem(kMenuYes);
    Frame();
    EXPECT_EQ(app.Mode(), kModePrivateEvent);
    EXPECT_EQ(app.Record().sceneWords[2], 0);
}

TEST(EndingChoice, TheStatisticsChooseOneOfFive) {
    struct Case {
        StatArray p;  // RSN INT ATR NBL SEN IDP DMS TEC FEL EXP
        int32_t ending;
    };
    const Case cases[] = {
        {{37, 37, 37, 37, 0, 0, 0, 41, 41, 41}, 2},
        {{37, 37, 37, 36, 0, 0, 0, 41, 41, 41}, 3},
        {{25, 0, 0, 0, 49, 33, 49, 30, 0, 0}, 1},
        {{25, 0, 0, 0, 49, 33, 48, 30, 0, 0}, 0},
        {{25, 25, 25, 25, 25, 0, 0, 0, 0, 0}, 4},
        {{25, 25, 25, 25, 24, 0, 0, 0, 0, 0}, 0},
        {{64, 64, 64, 64, 64, 64, 64, 40, 64, 64}, 1},  // a talent at 40 is not above it
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {{INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX}, 2},
        {{INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN}, 0},
    };
    for (const Case& c : cases) {
        const int32_t ending = EndingScene::EndingOf(c.p);
        EXPECT_EQ(ending, c.ending) << c.p[0] << " " << c.p[3] << " " << c.p[6] << " " << c.p[7];
        EXPECT_GE(ending, 0);
        EXPECT_LT(ending, EndingScene::kEndings);
    }
}

TEST_F(SceneTest, TheEndingPlaysTheLabelsOfItsNumber) {
    app.Record().params = StatArray{25, 25, 25, 25, 25, 0, 0, 0, 0, 0};
    app.EnterEnding();
    EXPECT_EQ(TakePending(), "<STGE 1><J InitEnding><J InitEnding4>");
    EXPECT_FALSE(app.Ui().menuItemList.flag);
}

// END marks every event whose variable is above 0; the others keep their mark.
TEST_F(SceneTest, EndMarksTheEventsSeen) {
    app.SetInt("EV00", 1);
    app.SetInt("EV05", 3);
    app.SetInt("EV10", 0);
    app.SetInt("EV11", -2);
    app.SetStr("EV12", "7");
    app.SetInt("EV63", 1);
    app.SetInt("EV64", 1);
    app.Settings().common.seenEvents[11] = 1;
    app.Pending().Append("<END>");
    app.RunScript(false);
    std::array<uint8_t, kSeenEventCount> expected{};
    expected[0] = expected[5] = expected[11] = expected[12] = expected[63] = 1;
    EXPECT_EQ(app.Settings().common.seenEvents, expected);
}

}  // namespace
