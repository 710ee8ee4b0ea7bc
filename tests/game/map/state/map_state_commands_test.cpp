/*
 * Tests the map's state commands by running short tag scripts through a script engine and checking
 * what they leave in the saved record and the map characters. The fixture wires one
 * `MapStateCommands` to the engine, the record and the characters it writes. `Run` feeds each
 * script to the engine and drains it. The checks then read the record's events, message lists and
 * current site, and the characters' positions, plans, topics and visibility. Each test works on
 * state left by its own earlier `Run` calls, so the order of calls within a test matters.
 */
#include "game/map/state/map_state_commands.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/script/recording_layout.h"
#include "engine/script/script_engine.h"
#include "tests/support/test_support.h"

namespace {

// A headless script engine that runs the map's state commands, as kovtool does.
class MapStateCommandsTest : public ::testing::Test {
protected:
    // The characters are reset before the commands are registered, so every test starts from the
    // same character state. Registering is what lets the engine dispatch these tags at all.
    MapStateCommandsTest() {
        characters.ResetAll();
        engine.Commands().Register(commands);
    }
    void Run(const std::string& text) {
        engine.Pending().Assign(text);
        // Runs in rounds until the pending text is used up. The cap of 100 rounds ends the loop
        // even if a script never drains.
        for (int i = 0; i < 100 && !engine.Pending().Empty(); ++i) engine.Run(500.0, kStatusEndOfText);
    }
    std::vector<int> Messages(int list) {
        const MessageList& m = record.messageLists[static_cast<size_t>(list)];
        // Only the first `count` numbers are live, so the copy stops there rather than taking the
        // whole array.
        return std::vector<int>(m.numbers.begin(), m.numbers.begin() + m.count);
    }
    std::vector<int32_t> Sites(int c, int plan, int phase) {
        std::vector<int32_t> sites;
        // Collects the site of each candidate in one character's plan for one phase, in stored
        // order.
        for (const PlanCandidate& candidate : characters[c].plans[plan][phase]) sites.push_back(candidate.site);
        return sites;
    }

    RecordingLayout layout;
    ScriptEngine engine{layout};
    SavedGameRecord record;
    MapCharacters characters;
    // Declared after the engine, record and characters because it takes references to them at
    // construction.
    MapStateCommands commands{engine, record, characters};
};

TEST_F(MapStateCommandsTest, AeveDefinesTheEventAndKeepsItsInfoText) {
    Run("<AEVE B_07 4 AC~ 12 3 . unused A_01 A_02 \"\" \"情報 です\">");
    // The id `B_07` addresses entry 107. The checks below show which argument fills each field,
    // and that the word `unused` is skipped.
    const EventEntry& e = record.events.entries[107];
    EXPECT_EQ(e.site, 4);
    EXPECT_EQ(e.weekdayMask, 0xFA);
    EXPECT_EQ(e.phaseMask, 0x03);
    EXPECT_EQ(e.reload, 3);
    EXPECT_EQ(e.kind, 2);  // '.' - ','
    // Named prerequisites become their entry numbers. An empty string gives -1, and a missing
    // fourth prerequisite stays negative.
    EXPECT_EQ(e.prerequisites[0], 1);
    EXPECT_EQ(e.prerequisites[1], 2);
    EXPECT_EQ(e.prerequisites[2], -1);
    EXPECT_LT(e.prerequisites[3], 0);
    std::string info;
    ASSERT_TRUE(engine.GetStr("INFO.B_07", info));
    EXPECT_EQ(info, "情報 です");

    // An id that addresses nothing defines nothing and stores no info text.
    Run("<AEVE F_00 4 A 1 0 . a b c d INFO>");
    // With no arguments at all, the command must not store info under an empty id, which the check
    // for `INFO.` proves.
    Run("<AEVE>");
    EXPECT_FALSE(engine.GetStr("INFO.F_00", info));
    EXPECT_FALSE(engine.GetStr("INFO.", info));
}

TEST_F(MapStateCommandsTest, SeventActivatesByDefaultRemovesAndCompletes) {
    // `SEVENT` with only an id activates the event. `A_04` lists `A_03` as a prerequisite.
    Run("<AEVE A_03 1 * * 0 .><AEVE A_04 1 * * 0 . x A_03><SEVENT A_03>");
    EXPECT_EQ(record.events.activeCount, 1);
    EXPECT_EQ(record.events.active[0], 3);
    // Mode 2 completes `A_03`. It counts one completion and takes the event off the active list,
    // and `A_04` is then the only active event.
    Run("<SEVENT A_03 2>");
    EXPECT_EQ(record.events.entries[3].doneCount, 1);
    EXPECT_EQ(record.events.activeCount, 1);
    EXPECT_EQ(record.events.active[0], 4);
    // Mode 0 removes the event from the active list.
    Run("<SEVE A_04 0>");
    EXPECT_EQ(record.events.activeCount, 0);
}

TEST_F(MapStateCommandsTest, SproAddsAndRemovesTheNumberAfterAShortPrefix) {
    const struct {
        std::string script;
        std::vector<int> listA;
    } cases[] = {
        {"<SPRO A PRO12 1>", {12}},
        {"<SPRO A PRO12>", {12}},      // present already
        {"<SPRO A PRO13>", {12, 13}},  // add defaults to 1
        {"<SPRO A PRO12 0>", {13}},
        {"<SPRO A PRO12 0>", {13}},
        {"<SPRO A 12 1>", {13}},  // the prefix takes all of "12": no number
        {"<SPRO A PROX9 1>", {13}},
        {"<SPRO A \"P 7\" 1>", {13, 7}},
        {"<SPRO A PRO300>", {13, 7, 44}},
        {"<SPRO A PRO-1>", {13, 7, 44, 255}},
        {"<SPRO A PRO99999999999999>", {13, 7, 44, 255}},  // held to INT_MAX: low byte 255
        {"<SPRO F PRO20>", {13, 7, 44, 255}},
        {"<SPRO a PRO20>", {13, 7, 44, 255}},
        {"<SPRO>", {13, 7, 44, 255}},
    };
    // Each case runs on the list the previous case left, so the cases must stay in this order.
    // Numbers keep only their low byte: 300 gives 44, and -1 gives 255.
    for (const auto& c : cases) {
        Run(c.script);
        EXPECT_EQ(Messages(0), c.listA) << c.script;
    }
    // Seventeen adds (0 to 16) into list E, which is index 4. The list holds 16, so the last add,
    // 16, is dropped and 15 ends it.
    for (int n = 0; n < 17; ++n) Run("<SPRO E PRO" + std::to_string(n) + ">");
    EXPECT_EQ(Messages(4).size(), 16u);
    EXPECT_EQ(Messages(4).back(), 15);
    // Removing the front entry shifts the rest up, so 1 becomes first and the size falls to 15.
    Run("<SPRO E PRO0 0>");
    EXPECT_EQ(Messages(4).front(), 1);
    EXPECT_EQ(Messages(4).size(), 15u);
}

TEST_F(MapStateCommandsTest, SiteCountsFromOneAndStopsAtEighteen) {
    const struct {
        std::string script;
        int32_t site;
    } cases[] = {
        {"<SITE 5>", 4},   {"<SITE 0>", 0},  {"<SITE 1>", 0}, {"<SITE 18>", 17},         {"<SITE 19>", 17},
        {"<SITE 25>", 17}, {"<SITE -9>", 0}, {"<SITE>", 0},   {"<SITE 2147483647>", 17},
    };
    for (const auto& c : cases) {
        // The site is set to 9 before each case, so a command that left it alone would show 9.
        // That proves `<SITE>` without a number sets 0 instead of doing nothing.
        record.currentSite = 9;
        Run(c.script);
        EXPECT_EQ(record.currentSite, c.site) << c.script;
    }
}

TEST_F(MapStateCommandsTest, CharacterCommandsReadTheirArgumentsWithTheirDefaults) {
    // `<CSET B>` with no arguments still sets step 1 and position 0. `CWAL` truncates 3240.9 to
    // 3240.
    Run("<CSET A 129600 64800 3><CSET B><CWAL C 3240.9 -64800><CSET Q 1 1 1>");
    EXPECT_EQ(characters[0].screenX, 368);
    EXPECT_EQ(characters[0].screenY, 200);
    EXPECT_EQ(characters[0].frame, 3);
    EXPECT_EQ(characters[1].step, 1);
    EXPECT_EQ(characters[1].posA, 0);
    EXPECT_EQ(characters[2].targetA, 3240);
    EXPECT_EQ(characters[2].targetB, -64800);
    EXPECT_EQ(characters[2].posA, 0);

    Run("<CSTY A0 1 3/0 L1 L2 L3><CSTY B1 3 \"1/19\"><CSTY C0 0 5><CSTY C0 4 5><CSTY C0>");
    EXPECT_EQ(Sites(0, 0, 0), (std::vector<int32_t>{2, -1, -3, -3}));
    EXPECT_EQ(LabelText(characters[0].plans[0][0][1].first), "L3");
    EXPECT_EQ(LabelText(characters[0].plans[0][0][1].second), "");
    EXPECT_EQ(Sites(1, 1, 2), (std::vector<int32_t>{0, 18, -3, -3}));
    // The last `<CSTY C0>`, with no phase, clears all three phases of plan 0 to -1 sites, undoing
    // the two before it.
    for (int p = 0; p < 3; ++p) EXPECT_EQ(Sites(2, 0, p), (std::vector<int32_t>{-1, -1, -1, -1})) << p;

    // `CLOO ABC D` points A, B and C at D (3). `<CLOO C>` without a target resets C to -1.
    Run("<CLOO ABC D><CLOO C><CTOP D T1 H1><CTOP D T2><CHID BD>");
    EXPECT_EQ(characters[0].lookTarget, 3);
    EXPECT_EQ(characters[1].lookTarget, 3);
    EXPECT_EQ(characters[2].lookTarget, -1);
    EXPECT_EQ(LabelText(characters[3].topics[0].help), "H1");
    EXPECT_EQ(LabelText(characters[3].topics[1].topic), "T2");
    EXPECT_EQ(characters[1].step, -1);
    EXPECT_EQ(characters[3].step, -1);
    EXPECT_EQ(characters[0].step, 1);
    // `CHID` with no letters hides all 16 characters, where `CHID BD` hid only B and D.
    Run("<CHID>");
    for (int c = 0; c < 16; ++c) EXPECT_EQ(characters[c].step, -1) << c;
}

}  // namespace
