/*
 * Tests MapCharacters' setters, placement and random draws on characters that SetUp has reset.
 * Letters A to P address the sixteen characters, and any other letter addresses nobody. Float
 * coordinates are clamped into int32 map units. Plans hold up to four candidate sites per phase,
 * and PlaceCharacters turns the drawn sites into the occupants array. Draws come from the CRT
 * generator, so several tests count the calls made between two CrtSrand seeds.
 */
#include "game/map/state/map_characters.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/crt_rand.h"
#include "tests/support/test_support.h"

namespace {

using Labels = std::array<std::string, kLabelsPerPlanPhase>;

// Collects the site of each of the four candidates of one plan phase, in slot order.
std::vector<int32_t> Sites(const MapCharacter& c, int plan, int phase) {
    std::vector<int32_t> sites;
    for (const PlanCandidate& candidate : c.plans[static_cast<size_t>(plan)][static_cast<size_t>(phase)]) {
        sites.push_back(candidate.site);
    }
    return sites;
}

class MapCharactersTest : public ::testing::Test {
protected:
    void SetUp() override { characters.ResetAll(); }
    MapCharacters characters;
};

TEST_F(MapCharactersTest, ResetLeavesEveryCharacterStandingInItsOwnRowWithEmptyPlans) {
    characters[3].posA = 64800;
    characters[3].level = 5;
    characters[3].lookTarget = 2;
    characters.SetLabels(3, "CLICK", "HOVER");
    characters.AddTopic("D", "T1", "H1");
    characters.pointedCharacter = 3;
    characters.ResetAll();
    EXPECT_EQ(characters.pointedCharacter, -1);
    for (int32_t c = 0; c < kMapCharacterCount; ++c) {
        const MapCharacter& r = characters[c];
        EXPECT_EQ(r.row, c);
        EXPECT_EQ(r.moveDir, -1);
        EXPECT_EQ(r.lookTarget, -1);
        // After a reset every candidate is -1 (nowhere). A candidate that is missing from a parsed
        // list is -3 instead.
        EXPECT_EQ(Sites(r, 2, 1), (std::vector<int32_t>{-1, -1, -1, -1}));
        EXPECT_TRUE(r.topics[0].Empty());
        EXPECT_EQ(LabelText(r.clickLabel), "");
    }
    // The fade and the position stay; the screen point follows the position.
    EXPECT_EQ(characters[3].level, 5);
    // A position of (64800, 0) gives 320: the sum times 24 divided by 64800 is 24, plus 296. The
    // same form gives 368 for the (129600, 64800) placement below.
    EXPECT_EQ(characters[3].screenX, 320);
    EXPECT_EQ(characters[3].screenY, 200);
}

TEST_F(MapCharactersTest, PlacingAndWalkingWorkInMapUnitsAndClampFloats) {
    characters.Place("A", 129600, 64800, 0);
    EXPECT_EQ(characters[0].screenX, 368);
    EXPECT_EQ(characters[0].screenY, 200);
    // Place sets step 1 and points the target at the new position, so the character stands where
    // it was placed.
    EXPECT_EQ(characters[0].step, 1);
    EXPECT_EQ(characters[0].targetA, 129600);

    characters.Place("B", 1.9, -2.9, 4);
    // Floats are truncated toward zero: 1.9 becomes 1 and -2.9 becomes -2.
    EXPECT_EQ(characters[1].posA, 1);
    EXPECT_EQ(characters[1].posB, -2);
    EXPECT_EQ(characters[1].frame, 4);

    // No float is undefined as a map unit: NaN is 0, others are held to the int32 range, and
    // the screen point wraps in 32 bits.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    characters.Place("C", nan, 1e300, 0);
    EXPECT_EQ(characters[2].posA, 0);
    EXPECT_EQ(characters[2].posB, INT_MAX);
    characters.Place("D", -1e300, INFINITY, 0);
    EXPECT_EQ(characters[3].posA, INT_MIN);
    EXPECT_EQ(characters[3].posB, INT_MAX);
    EXPECT_EQ(characters[3].screenX, ScreenXOf(INT_MIN, INT_MAX));
    // The sum INT_MAX + 1 wraps to 0x80000000 in unsigned arithmetic, is multiplied by 24 with
    // wrapping, and is cast back to signed before the division.
    EXPECT_EQ(ScreenXOf(INT_MAX, 1), static_cast<int32_t>(0x80000000u * 24u) / 64800 + 296);

    // WalkTo only sets the target (64800.5 becomes 64800 and NaN becomes 0). The position stays at
    // 0.
    characters.WalkTo("E", 64800.5, nan);
    EXPECT_EQ(characters[4].targetA, 64800);
    EXPECT_EQ(characters[4].targetB, 0);
    EXPECT_EQ(characters[4].posA, 0);
    EXPECT_EQ(characters[4].step, 1);

    // A fully shown character dissolves from its old cell when the cell changes.
    characters[5].level = 8;
    characters[5].frame = 2;
    characters.Place("F", 0, 0, 7);
    EXPECT_EQ(characters[5].frame, 7);
    EXPECT_EQ(characters[5].previousFrame, 2);
    EXPECT_EQ(characters[5].crossFade, 8);
}

TEST_F(MapCharactersTest, LettersOutsideAToPAddressNobody) {
    // SaveBlock covers every saved field, so any change made by an unaddressed letter shows up.
    auto snapshot = [&] { return characters.SaveBlock(); };
    const std::string unchanged = snapshot();
    // Covers a letter past P, lowercase, an empty string, '@' just below 'A', and a string whose
    // first byte is above 0x7F.
    for (const char* letter : {"Q", "a", "", "@", "\x82\xA0"}) {
        characters.Place(letter, 5, 5, 1);
        characters.WalkTo(letter, 5, 5);
        characters.SetPlan(letter, 0, "3", Labels{});
        characters.AddTopic(letter, "T", "H");
        EXPECT_EQ(snapshot(), unchanged) << letter;
    }
    characters.SetLabels(16, "X", "Y");
    characters.SetLabels(-1, "X", "Y");
    characters.RemoveTopic(16, 0);
    EXPECT_EQ(snapshot(), unchanged);
}

TEST_F(MapCharactersTest, HideAndFaceTakeSeveralLettersOrAll) {
    // Q addresses nobody, so only A and C get step -1. An empty string then addresses all sixteen.
    characters.FadeOut("AQC");
    EXPECT_EQ(characters[0].step, -1);
    EXPECT_EQ(characters[1].step, 0);
    EXPECT_EQ(characters[2].step, -1);
    characters.FadeOut("");
    for (int32_t c = 0; c < kMapCharacterCount; ++c) EXPECT_EQ(characters[c].step, -1);

    characters.Face("AB", "C");
    EXPECT_EQ(characters[0].lookTarget, 2);
    EXPECT_EQ(characters[1].lookTarget, 2);
    EXPECT_EQ(characters[2].lookTarget, -1);
    // Q is the one past the sixteen (nobody to face); any other target clears it.
    characters.Face("A", "Q");
    EXPECT_EQ(characters[0].lookTarget, 16);
    // An empty list of looking characters means all of them, and Z is no valid target, so every
    // lookTarget becomes -1.
    characters.Face("", "Z");
    for (int32_t c = 0; c < kMapCharacterCount; ++c) EXPECT_EQ(characters[c].lookTarget, -1);
}

TEST_F(MapCharactersTest, PlansReadTheirSitesCountedFromOne) {
    const struct {
        std::string sites;
        std::vector<int32_t> candidates;
    } cases[] = {
        {"3/0", {2, -1, -3, -3}},
        {"1/19/5/7", {0, 18, 4, 6}},
        {" 4 / 5", {3, -3, -3, -3}},  // a blank before '/' ends the list
        {"x", {-3, -3, -3, -3}},
        {"", {-3, -3, -3, -3}},
        {"99999999999/-99999999999/-2147483648", {INT_MAX - 1, INT_MIN, INT_MIN, -3}},
    };
    // The eight labels fill the four candidates as first and second pairs, and each is cut to
    // eight bytes, so "LONGLABEL9" becomes "LONGLABE".
    Labels labels = {"L1", "L2", "L3", "L4", "L5", "L6", "L7", "LONGLABEL9"};
    for (const auto& c : cases) {
        // "A1" means character A, plan 1, and the phase argument is 2.
        characters.SetPlan("A1", 2, c.sites, labels);
        EXPECT_EQ(Sites(characters[0], 1, 2), c.candidates) << c.sites;
    }
    const PhasePlan& plan = characters[0].plans[1][2];
    EXPECT_EQ(LabelText(plan[0].first), "L1");
    EXPECT_EQ(LabelText(plan[0].second), "L2");
    EXPECT_EQ(LabelText(plan[3].first), "L7");
    EXPECT_EQ(LabelText(plan[3].second), "LONGLABE");

    // The plan digit: none or below '0' is plan 0, above 2 is nothing.
    characters.SetPlan("B", 0, "2", labels);
    EXPECT_EQ(Sites(characters[1], 0, 0)[0], 1);
    characters.SetPlan("B/", 1, "3", labels);
    EXPECT_EQ(Sites(characters[1], 0, 1)[0], 2);
    // Plan digit 3 is out of range, so nothing is written and plan 0, phase 0 keeps site 1 from
    // "B".
    characters.SetPlan("B3", 0, "4", labels);
    EXPECT_EQ(Sites(characters[1], 0, 0)[0], 1);
    for (int32_t k = 1; k < kPlanCount; ++k) EXPECT_EQ(Sites(characters[1], k, 0)[0], -1);
}

TEST_F(MapCharactersTest, TopicsFillTheFirstFreeSlotAndCloseUpWhenRemoved) {
    // Seven adds fill the six slots, and the seventh is dropped.
    for (int i = 0; i < 7; ++i) characters.AddTopic("C", "T" + std::to_string(i), "H" + std::to_string(i));
    auto topics = [&] {
        std::vector<std::string> names;
        for (const CharacterTopic& t : characters[2].topics)
            names.push_back(LabelText(t.topic) + "/" + LabelText(t.help));
        return names;
    };
    EXPECT_EQ(topics(), (std::vector<std::string>{"T0/H0", "T1/H1", "T2/H2", "T3/H3", "T4/H4", "T5/H5"}));
    // Removing a topic shifts the later ones up and leaves an empty slot, shown as "/", at the
    // end.
    characters.RemoveTopic(2, 1);
    EXPECT_EQ(topics(), (std::vector<std::string>{"T0/H0", "T2/H2", "T3/H3", "T4/H4", "T5/H5", "/"}));
    characters.RemoveTopic(2, 4);
    EXPECT_EQ(topics(), (std::vector<std::string>{"T0/H0", "T2/H2", "T3/H3", "T4/H4", "/", "/"}));
    characters.AddTopic("C", "NEW", "HELP");
    EXPECT_EQ(topics()[4], "NEW/HELP");
    // A negative index removes nothing.
    characters.RemoveTopic(2, -1);
    EXPECT_EQ(topics()[4], "NEW/HELP");
}

TEST_F(MapCharactersTest, PlacementMeetsEachCharacterOnItsDrawnSiteAndContestsShared) {
    const Labels labels{};
    characters.SetPlan("A0", 0, "4", labels);  // site index 3
    characters.SetPlan("B1", 0, "4", labels);  // the same site: contested
    characters.SetPlan("C2", 0, "4", labels);  // a third claimant is turned away too
    characters.SetPlan("D2", 0, "10", labels);
    characters.SetPlan("E0", 0, "0", labels);   // drawn nowhere: not met
    characters.SetPlan("F0", 1, "12", labels);  // another phase
    characters.PlaceCharacters(0);
    std::vector<int32_t> expected(kSiteCount, -1);
    expected[3] = -2;
    // D is character 3 on plan 2, so site "10" (index 9) holds 2 * 16 + 3 = 35. Site 3 has three
    // claimants and holds -2.
    expected[9] = 2 * 16 + 3;
    EXPECT_EQ(std::vector<int32_t>(characters.occupants.begin(), characters.occupants.end()), expected);

    characters.PlaceCharacters(1);
    std::vector<int32_t> later(kSiteCount, -1);
    // F is character 5 on plan 0, with site "12" in phase 1, so index 11 holds 5.
    later[11] = 5;
    EXPECT_EQ(std::vector<int32_t>(characters.occupants.begin(), characters.occupants.end()), later);

    // A phase outside the day changes nothing and draws nothing.
    CrtSrand(77);
    const int expectedNext = CrtRand();
    CrtSrand(77);
    for (int32_t phase : {3, -1, INT_MIN}) characters.PlaceCharacters(phase);
    EXPECT_EQ(std::vector<int32_t>(characters.occupants.begin(), characters.occupants.end()), later);
    EXPECT_EQ(CrtRand(), expectedNext);
}

// Sixteen reset characters have four "nowhere" candidates in every plan: one draw per plan
// picks nowhere, no plan is eligible, and no plan choice is drawn.
TEST_F(MapCharactersTest, PlacementDrawsOncePerPlanWithCandidatesAndOncePerEligibleCharacter) {
    // Counts the draws PlaceCharacters used. It finds where the two values that follow the
    // placement appear in a fresh sequence from the same seed, and a pair is matched so one chance
    // repeat is not mistaken for the spot. If n draws were used, the match comes at i = n.
    auto drawsOf = [&](uint32_t seed) {
        CrtSrand(seed);
        characters.PlaceCharacters(0);
        const std::pair<int, int> next{CrtRand(), CrtRand()};
        CrtSrand(seed);
        std::pair<int, int> window{-1, CrtRand()};
        for (int i = 0; i < 200; ++i) {
            window = {window.second, CrtRand()};
            if (window == next) return i;
        }
        return -1;
    };
    // 48 is 16 characters times three plans, one draw each.
    EXPECT_EQ(drawsOf(5), 48);
    // One character with one candidate in one plan: its three plans draw, then its choice.
    characters.SetPlan("A1", 0, "6", Labels{});
    EXPECT_EQ(drawsOf(5), 49);
    // Site "6" is index 5, and A on plan 1 is stored as 1 * 16 + 0 = 16.
    EXPECT_EQ(characters.occupants[5], 16);
}

TEST_F(MapCharactersTest, PickSiteDrawsAmongTheCandidatesGiven) {
    // "2/3/0" gives candidates 1, 2 and -1, and the fourth, which is not given, stays -3 and is
    // never drawn.
    characters.SetPlan("A0", 0, "2/3/0", Labels{});
    std::vector<int> seen(4, 0);
    CrtSrand(1);
    for (int draw = 0; draw < 400; ++draw) {
        const int32_t site = characters.PickSite(characters[0], 0, 0);
        ASSERT_TRUE(site >= -1 && site <= 2) << site;
        ++seen[static_cast<size_t>(site + 1)];
        // PickSite also records its result in pick for that plan.
        EXPECT_EQ(characters[0].pick[0], site);
    }
    EXPECT_GT(seen[0], 0);  // nowhere
    EXPECT_EQ(seen[1], 0);  // site 0 is no candidate
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[3], 0);
    // Candidates not given are not drawn: with none, no draw and -1.
    characters.SetPlan("B0", 0, "", Labels{});
    CrtSrand(9);
    const int first = CrtRand();
    CrtSrand(9);
    EXPECT_EQ(characters.PickSite(characters[1], 0, 0), -1);
    EXPECT_EQ(CrtRand(), first);
}

}  // namespace
