// The demonstration game played from its title to its endings through the test-input
// harness, each run by its own fixed input: the days spent alone end in the quiet ending;
// talks with five people on the days and in the phases their episodes ask for end with them
// seeing the player off; the shrine's legend ends with the moon flute. Each run checks the
// pictures on screen by their signature patches, the modes in the order a player meets
// them, that no jump missed its label, and at the end that the title is back and the
// settings record the events seen. A game saved midway and loaded from the title goes on
// with its day and statistics. The park opens the garden of the object world and leaving
// closes it.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <set>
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
const std::string kOptions = MenuItem(4, 6);
// The extras' player strip (previous, stop, play, next at the bottom right) and bar (music,
// back to the title); the music mode's bar (previous, play, next, back to the extras).
const std::string kStripPlay = "592 464";
const std::string kMusicBack = BarPlace(3);
const std::string kExtrasBack = BarPlace(1);
const std::string kDemo = std::string(KOV_BINARY_DIR) + "/content/demo";

std::string ThumbnailOf(int event) {
    std::string name = "SN00.BMP";
    name[2] = static_cast<char>('0' + event / 10);
    name[3] = static_cast<char>('0' + event % 10);
    return name;
}
// One click aside on the map before the first click on its bar: the first bar click after
// a text may only take the text off the panel.
constexpr int kIntroPages = 1;
// Days of the story: from the tenth to the thirtieth of August; the festival is on the 31st.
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
const Person kKotoha = {"J", "BG08", &kEast, 3, 4};
const Person kRin = {"I", "BG07", &kEast, 2, 4};
const Person kYume = {"G", "BG03", &kWest, 2, 4};

// A visit: to the person's place, one talk (its pages), and leaving, which passes a phase.
void Visit(PlayInput& input, const Person& p, int pages) {
    input.ClickBar(*p.half)
        .Click(MenuItem(p.place, 5))
        .Click(MenuItem(0, p.talkItems))
        .TurnPages(pages)
        .Click(MenuItem(p.talkItems == 4 ? 2 : p.talkItems - 1, p.talkItems))
        .TurnPages(1 + 1);
}

// Visits in their order, each with the pages of its talk.
struct Talk {
    const Person& person;
    int pages;
};
void VisitAll(PlayInput& input, std::initializer_list<Talk> talks) {
    for (const Talk& t : talks) Visit(input, t.person, t.pages);
}

class DemoPlaythrough : public ::testing::Test {
protected:
    void Play(const std::string& input, const std::vector<std::string>& env = {}) {
        const ProgramResult r = game.Play(input, {}, env);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // Every jump finds its label, but for IF's branch not given (an empty label) and the
        // labels the scenes jump to only to be sure they are absent.
        const std::set<std::string> absent = {"", "InitEnding", "InitViewer"};
        for (const TraceJump& j : game.Trace().jumps) {
            EXPECT_TRUE(j.found || absent.count(j.label)) << "a jump to a missing label: " << j.label;
        }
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
    for (int day = 0; day < kDays; ++day) input.ClickBar(kNextDay);
    input.Output("shot over.bmp").TurnPages(1).Output("shot ending.bmp").TurnPages(4).Output("shot back.bmp");
    Play(input.Quit());
    const GameTrace trace = game.Trace();
    const std::vector<int> modes = trace.ModeSequence();
    ASSERT_GE(modes.size(), 4u);
    EXPECT_EQ(modes.front(), 2);
    EXPECT_EQ(modes[1], 3);
    EXPECT_EQ(modes[modes.size() - 2], 5) << "the ending";
    EXPECT_EQ(modes.back(), 2) << "the title again";
    EXPECT_TRUE(trace.FoundLabel("CalendarOver"));
    EXPECT_TRUE(trace.FoundLabel("InitEnding0"));
    EXPECT_TRUE(game.ShowsPicture("title.bmp", "TITLE.BMP"));
    EXPECT_TRUE(game.ShowsTown("map.bmp", 'A'));
    EXPECT_TRUE(game.ShowsPicture("ending.bmp", "ED00.BMP"));
    EXPECT_TRUE(game.ShowsPicture("back.bmp", "TITLE.BMP"));
    ExpectSeen({11});
}

TEST_F(DemoPlaythrough, TalksWithEveryoneEndWithFriendsAtTheStation) {
    PlayInput input;
    input.Click(kNewGame).TurnPages(kIntroPages);
    // Day one: three first talks; day two: two first talks and a second; day three: three
    // second talks; day four: the last second talk, and a save on the map.
    VisitAll(input, {{kHiyori, 3},
                     {kShizuku, 2},
                     {kKanade, 2},
                     {kKotoha, 2},
                     {kRin, 2},
                     {kHiyori, 3},
                     {kShizuku, 2},
                     {kKanade, 2},
                     {kKotoha, 2},
                     {kRin, 2}});
    // The fourth day's evening: the shopping street's third episode, with its picture.
    Visit(input, kHiyori, 4);
    input.Output("shot saved.bmp").ClickBar(kSave).Output("vars saved.txt");
    for (int day = 3; day < kDays; ++day) input.ClickBar(kNextDay);
    input.TurnPages(1).Output("shot ending.bmp").TurnPages(5).Output("shot back.bmp");
    // The extras (options, then おまけ): the player strip's play, the music mode (音楽 on the
    // bar) and back; then, in the options, the gallery (画廊).
    input.Click(kOptions).Click(MenuItem(2, 3)).Output("shot extras.bmp").Click(kAside).Click(kStripPlay);
    input.ClickBar(BarPlace(0)).Output("shot music.bmp").ClickBar(kMusicBack);
    input.ClickBar(kExtrasBack).Click(kOptions).Click(MenuItem(0, 3)).Output("shot gallery.bmp");
    Play(input.Quit(), {"KOV_CDROM_D=" + kDemo + "/musicdisc", "KOV_AUDIO_LOG=" + game.File("audio.log")});
    const GameTrace trace = game.Trace();
    for (const char* episode : {"Hiyori1", "Hiyori2", "Hiyori3", "Shizuku1", "Shizuku2", "Kanade1", "Kanade2",
                                "Kotoha1", "Kotoha2", "Rin1", "Rin2"}) {
        EXPECT_TRUE(trace.FoundLabel(episode)) << episode;
    }
    EXPECT_TRUE(trace.FoundLabel("InitEnding4"));
    const std::vector<int> modes = trace.ModeSequence();
    const auto ending = std::find(modes.begin(), modes.end(), 5);
    ASSERT_NE(ending, modes.end());
    EXPECT_EQ(std::vector<int>(ending, modes.end()), (std::vector<int>{5, 2, 9, 7, 20, 7, 2, 9, 15}))
        << "the ending, the title, the extras and their music mode, the gallery";
    EXPECT_TRUE(game.ShowsPicture("ending.bmp", "ED04.BMP"));
    EXPECT_TRUE(game.ShowsPicture("back.bmp", "TITLE.BMP"));
    ExpectSeen({1, 15});
    // The extras show the thumbnails of what was seen, cell n - 1 for event n, and only those.
    EXPECT_TRUE(game.ShowsPicture("extras.bmp", "APPENDIX.BMP"));
    for (int event : {1, 2, 15}) {
        const int cell = event - 1, x = 12 + 104 * (cell % 6) + 48, y = 80 + 80 * (cell / 6) + 26;
        const bool seen = event != 2;
        EXPECT_EQ(PixelColour(game.File("extras.bmp"), x, y),
                  seen ? PixelColour(game.Picture(ThumbnailOf(event)), 48, 26)
                       : PixelColour(game.Picture("APPENDIX.BMP"), x, y))
            << "event " << event;
    }
    EXPECT_TRUE(game.ShowsPicture("music.bmp", "MUSIC.BMP"));
    std::string log;
    ASSERT_TRUE(ReadFileBytes(game.File("audio.log"), log));
    const bool played = log.find(" mci play 1 2 \"Track02.ogg\" ") != std::string::npos;
    EXPECT_TRUE(played) << "the extras' player plays the disc's first track: " << log;
    EXPECT_TRUE(game.ShowsPicture("gallery.bmp", "EV01.BMP"));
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

// The legend: the beach's three episodes, the shrine's three (the last one at night, after
// the beach's last), the park's walk and the school's first two raise sensitivity, pride and
// dreams far enough for the moon flute's ending.
TEST_F(DemoPlaythrough, TheShrinesLegendEndsWithTheMoonFlute) {
    PlayInput input;
    input.Click(kNewGame).TurnPages(kIntroPages);
    // Day one: the park in the morning, the beach, the shrine; day two: the beach, the
    // shrine, the school; day three: the school, the beach's evening, the shrine's night.
    VisitAll(input, {{kYume, 3},
                     {kRin, 2},
                     {kKotoha, 2},
                     {kRin, 2},
                     {kKotoha, 2},
                     {kKanade, 2},
                     {kKanade, 2},
                     {kRin, 3},
                     {kKotoha, 3}});
    for (int day = 3; day < kDays; ++day) input.ClickBar(kNextDay);
    input.TurnPages(1).Output("shot ending.bmp").TurnPages(5).Output("shot back.bmp");
    Play(input.Quit());
    const GameTrace trace = game.Trace();
    for (const char* episode :
         {"Yume1", "Rin1", "Rin2", "Rin3", "Kotoha1", "Kotoha2", "Kotoha3", "Kanade1", "Kanade2"}) {
        EXPECT_TRUE(trace.FoundLabel(episode)) << episode;
    }
    EXPECT_TRUE(trace.FoundLabel("InitEnding1"));
    const std::vector<int> modes = trace.ModeSequence();
    ASSERT_GE(modes.size(), 2u);
    EXPECT_EQ(std::vector<int>(modes.end() - 2, modes.end()), (std::vector<int>{5, 2})) << "the ending, the title";
    EXPECT_TRUE(game.ShowsPicture("ending.bmp", "ED01.BMP"));
    EXPECT_TRUE(game.ShowsPicture("back.bmp", "TITLE.BMP"));
    ExpectSeen({3, 7, 8, 12});
}

// At the shopping street, 相談 with ひより: her answer, the private event offered and taken,
// its two pages; the event raises the lowest talent and passes the phase.
void PrivateEvent(PlayInput& input) {
    input.ClickBar(kWest).Click(MenuItem(0, 5)).Click(MenuItem(1, 3)).TurnPages(1).Click(kYes).TurnPages(2);
}
// At a place with dates (the school, the shrine): 約束 for the next morning, taken; the
// visit passes the phase.
void ArrangeDate(PlayInput& input, const Person& p) {
    input.ClickBar(*p.half).Click(MenuItem(p.place, 5)).Click(MenuItem(1, 4)).Click(kYes).TurnPages(1);
}

// Twelve private events raise the three talents above 40 (each event the lowest), while the
// school's, library's and shopping street's people are left alone: the town's teacher.
TEST_F(DemoPlaythrough, TalentsWithoutFriendsEndWithTheTownsTeacher) {
    PlayInput input;
    input.Click(kNewGame).TurnPages(kIntroPages);
    for (int event = 0; event < 12; ++event) PrivateEvent(input);
    input.Output("vars talents.txt");
    for (int day = 4; day < kDays; ++day) input.ClickBar(kNextDay);
    input.TurnPages(1).Output("shot ending.bmp").TurnPages(5).Output("shot back.bmp");
    Play(input.Quit());
    const GameTrace trace = game.Trace();
    for (const char* label : {"PrivateLogTEC", "PrivateLogEXP", "PrivateLogFEL", "InitEnding3"}) {
        EXPECT_TRUE(trace.FoundLabel(label)) << label;
    }
    const auto talents = ReadScriptVariables(game.File("talents.txt"));
    for (const char* talent : {"TEC", "EXP", "FEL"}) EXPECT_GT(std::stoi(talents.at(talent).text), 40) << talent;
    EXPECT_TRUE(game.ShowsPicture("ending.bmp", "ED03.BMP"));
    EXPECT_TRUE(game.ShowsPicture("back.bmp", "TITLE.BMP"));
    ExpectSeen({14});
}

// The same talents with the shopping street's, the library's and the school's three
// episodes, the shrine's first two and dates at the school and twice at the shrine (each the
// next morning) raise reason, intellect, charm and nobility above 36 too: the moonlit promise.
TEST_F(DemoPlaythrough, TalentsAndFriendsEndWithTheMoonlitPromise) {
    PlayInput input;
    input.Click(kNewGame).TurnPages(kIntroPages);
    // Days one and two: the first two episodes of the shopping street and the library, the
    // school's first, the shrine's first.
    VisitAll(input, {{kHiyori, 3}, {kShizuku, 2}, {kKanade, 2}, {kHiyori, 3}, {kShizuku, 2}, {kKotoha, 2}});
    // Day three: a date at the school, then the third episodes of the afternoon and the evening.
    ArrangeDate(input, kKanade);
    VisitAll(input, {{kHiyori, 3}, {kShizuku, 2}});
    // Day four: the date in the morning, the shrine's second episode, a date there.
    input.Output("shot date.bmp").TurnPages(3);
    Visit(input, kKotoha, 2);
    ArrangeDate(input, kKotoha);
    // Day five: that date, another, a private event; day six: the second date, then eleven
    // more events until the ninth day's end.
    input.TurnPages(3);
    ArrangeDate(input, kKotoha);
    PrivateEvent(input);
    input.TurnPages(3);
    for (int event = 0; event < 11; ++event) PrivateEvent(input);
    input.Output("vars before.txt");
    for (int day = 9; day < kDays; ++day) input.ClickBar(kNextDay);
    input.TurnPages(1).Output("shot ending.bmp").TurnPages(5).Output("shot back.bmp");
    Play(input.Quit());
    const GameTrace trace = game.Trace();
    for (const char* label : {"Hiyori3", "Shizuku3", "Kanade1", "Kotoha2", "DateH", "DateJ", "InitEnding2"}) {
        EXPECT_TRUE(trace.FoundLabel(label)) << label;
    }
    EXPECT_TRUE(game.ShowsPicture("date.bmp", "BG04.BMP")) << "the date at the school";
    const auto before = ReadScriptVariables(game.File("before.txt"));
    for (const char* talent : {"TEC", "EXP", "FEL"}) EXPECT_GT(std::stoi(before.at(talent).text), 40) << talent;
    for (const char* stat : {"RSN", "INT", "ATR", "NBL"}) EXPECT_GT(std::stoi(before.at(stat).text), 36) << stat;
    EXPECT_TRUE(game.ShowsPicture("ending.bmp", "ED02.BMP"));
    EXPECT_TRUE(game.ShowsPicture("back.bmp", "TITLE.BMP"));
    ExpectSeen({1, 2, 13});
}

// The park's second talk opens the garden of the object world over the park; the next talk
// and leaving close it, and the town comes back without it.
TEST_F(DemoPlaythrough, TheParkOpensTheGardenAndLeavingClosesIt) {
    PlayInput input;
    input.Click(kNewGame).TurnPages(kIntroPages);
    Visit(input, kYume, 3);
    input.ClickBar(*kYume.half).Click(MenuItem(kYume.place, 5)).Click(MenuItem(0, kYume.talkItems)).TurnPages(1);
    input.Output("shot garden.bmp").Click(MenuItem(0, kYume.talkItems)).Output("shot closed.bmp").TurnPages(1);
    input.Click(MenuItem(2, kYume.talkItems)).TurnPages(2).Output("shot town.bmp");
    Play(input.Quit());
    const GameTrace trace = game.Trace();
    EXPECT_TRUE(trace.FoundLabel("Yume1"));
    EXPECT_TRUE(trace.FoundLabel("YumeChat"));
    EXPECT_TRUE(trace.FoundLabel("GardenEvents"));
    // The garden's lawn stands over the park's picture (at sunset: the first visit took the
    // morning) above the text panel; closed, the park's picture is back there but for its
    // person.
    const std::string park = game.Picture("BG03_B.BMP");
    const long garden = DifferingPixelsIn(game.File("garden.bmp"), park, 40, 60, 560, 280);
    EXPECT_GT(garden, 40000L) << "the garden is drawn";
    EXPECT_LT(DifferingPixelsIn(game.File("closed.bmp"), park, 40, 60, 560, 280), garden / 2) << "the garden has gone";
    EXPECT_EQ(trace.ModeSequence().back(), 3);
    EXPECT_TRUE(game.ShowsTown("town.bmp", 'C'));
}

}  // namespace
