// The demonstration game played from its title to its endings through the test-input
// harness, each run by its own fixed input: the days spent alone end in the quiet ending;
// talks with five people on the days and in the phases their episodes ask for end with them
// seeing the player off. Each run checks the pictures on screen by their signature patches,
// the modes in the order a player meets them, that no jump missed its label, and at the end
// that the title is back and the settings record the ending as seen. A game saved midway
// and loaded from the title goes on with its day and statistics.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/play_input.h"

namespace {

// The title's items: 27, 26, 31, 28, 30, 47.
const std::string kNewGame = MenuItem(1, 6);
const std::string kLoad = MenuItem(3, 6);
// The map's bar: west, east, save, next phase, next day, title.
const std::string kWest = BarPlace(0);
const std::string kEast = BarPlace(1);
const std::string kSave = BarPlace(2);
const std::string kNextPhase = BarPlace(3);
const std::string kNextDay = BarPlace(4);
const std::string kYes = MenuItem(0, 2);
// The new game's pages before the map.
constexpr int kIntroPages = 3;
// Days of the story: from the eleventh to the thirty-first day of its month.
constexpr int kDays = 21;

// Where each person is met: the half of the town, the place's item in that half's choice
// (four places and "back"), and the talk's item at the place (its menu of three or four).
struct Person {
    const char* letter;
    const char* background;
    const std::string* half;
    int place;
    int talkItems;
};
const Person kHiyori = {"B", "BG01", &kWest, 0, 3};
const Person kShizuku = {"F", "BG02", &kWest, 1, 3};
const Person kKanade = {"H", "BG04", &kWest, 3, 4};
const Person kMinori = {"C", "BG05", &kEast, 0, 2};
const Person kRin = {"I", "BG07", &kEast, 2, 4};

// A visit: to the person's place, one talk (its pages), and leaving, which passes a phase.
void Visit(PlayInput& input, const Person& p, int pages) {
    input.Click(*p.half).Click(MenuItem(p.place, 5)).Click(MenuItem(0, p.talkItems)).TurnPages(pages)
        .Click(MenuItem(p.talkItems == 4 ? 2 : p.talkItems - 1, p.talkItems)).TurnPages(1);
}

class DemoPlaythrough : public ::testing::Test {
protected:
    void Play(const std::string& input) {
        const ProgramResult r = game.Play(input);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        for (const TraceJump& j : game.Trace().jumps) EXPECT_TRUE(j.found) << "a jump to a missing label: " << j.label;
    }
    void ExpectPicture(const std::string& shot, const std::string& picture) {
        EXPECT_EQ(PixelColour(game.File(shot), 620, 44), PixelColour(game.Picture(picture), 620, 44))
            << shot << " shows " << picture;
    }
    // The settings record's event-seen bytes ("Save.TDA", entry "common", from byte 2)
    // hold the events of the run and nothing else.
    void ExpectSeen(const std::vector<int>& events) {
        const ProgramResult r = RunProgram({BuiltProgram("kovtool"), "tda", "cat", game.File("Save.TDA"), "common"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_EQ(r.out.size(), 66u);
        for (int n = 0; n < 64; ++n) {
            const bool expected = std::find(events.begin(), events.end(), n) != events.end();
            EXPECT_EQ(r.out[2 + n] != 0, expected) << "event " << n;
        }
    }

    GameSandbox game;
};

TEST_F(DemoPlaythrough, DaysSpentAloneEndQuietly) {
    PlayInput input;
    input.Output("shot title.bmp").Click(kNewGame).TurnPages(kIntroPages).Output("shot map.bmp");
    for (int day = 0; day < kDays; ++day) input.Click(kNextDay);
    input.Output("shot over.bmp").TurnPages(1).Output("shot ending.bmp").TurnPages(4).Output("shot back.bmp");
    Play(input.Quit());
    const GameTrace trace = game.Trace();
    const std::vector<int> modes = ModeSequence(trace);
    ASSERT_GE(modes.size(), 4u);
    EXPECT_EQ(modes.front(), 2);
    EXPECT_EQ(modes[1], 3);
    EXPECT_EQ(modes[modes.size() - 2], 5) << "the ending";
    EXPECT_EQ(modes.back(), 2) << "the title again";
    EXPECT_TRUE(Jumped(trace, "CalendarOver"));
    EXPECT_TRUE(Jumped(trace, "InitEnding0"));
    ExpectPicture("title.bmp", "TITLE.BMP");
    ExpectPicture("map.bmp", "MAP00.BMP");
    ExpectPicture("over.bmp", "MAP00.BMP");
    ExpectPicture("ending.bmp", "ED00.BMP");
    ExpectPicture("back.bmp", "TITLE.BMP");
    ExpectSeen({11});
}

TEST_F(DemoPlaythrough, TalksWithEveryoneEndWithFriendsAtTheStation) {
    PlayInput input;
    input.Click(kNewGame).TurnPages(kIntroPages);
    // Day one: three first talks; day two: two first talks and a second; day three: three
    // second talks; day four: the last second talk, and a save on the map.
    Visit(input, kHiyori, 3);
    Visit(input, kShizuku, 2);
    Visit(input, kKanade, 2);
    Visit(input, kMinori, 2);
    Visit(input, kRin, 2);
    Visit(input, kHiyori, 3);
    Visit(input, kShizuku, 2);
    Visit(input, kKanade, 2);
    Visit(input, kMinori, 2);
    Visit(input, kRin, 2);
    input.Output("shot saved.bmp").Click(kSave).Output("vars saved.txt");
    for (int day = 3; day < kDays; ++day) input.Click(kNextDay);
    input.TurnPages(1).Output("shot ending.bmp").TurnPages(5).Output("shot back.bmp");
    Play(input.Quit());
    const GameTrace trace = game.Trace();
    for (const char* episode : {"Hiyori1", "Hiyori2", "Shizuku1", "Shizuku2", "Kanade1", "Kanade2", "Minori1",
                                "Minori2", "Rin1", "Rin2"}) {
        EXPECT_TRUE(Jumped(trace, episode)) << episode;
    }
    EXPECT_TRUE(Jumped(trace, "InitEnding4"));
    const std::vector<int> modes = ModeSequence(trace);
    EXPECT_EQ(modes.back(), 2) << "the title again";
    ExpectPicture("ending.bmp", "ED04.BMP");
    ExpectPicture("back.bmp", "TITLE.BMP");
    ExpectSeen({15});
    const auto saved = ReadScriptVariables(game.File("saved.txt"));
    for (const char* stat : {"RSN", "INT", "ATR", "NBL", "SEN"}) {
        EXPECT_GT(std::stoi(saved.at(stat).text), 24) << stat;
    }

    // The game saved on its fourth day comes back from the title with that day and the
    // statistics it had.
    Play(PlayInput().Click(kLoad).Click(MenuItem(0, 6)).Click(kYes).Output("vars loaded.txt").Quit());
    const auto loaded = ReadScriptVariables(game.File("loaded.txt"));
    for (const char* name : {"TURN", "PHASE", "DAY", "MONTH", "RSN", "INT", "ATR", "NBL", "SEN", "EP_B", "EP_I"}) {
        EXPECT_EQ(loaded.at(name).text, saved.at(name).text) << name;
    }
}

}  // namespace
