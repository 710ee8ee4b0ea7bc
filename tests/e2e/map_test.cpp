// The map in the real game through the test-input harness: the demonstration's new game
// enters the map, which shows the phase's town under the calendar frame with its characters
// (checked against ImageMagick's composition of the demonstration pictures); a script
// entering a site starts the meeting scheduled there; a game saved on the map loads back
// the same day.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_sandbox.h"

namespace {

// The frames the input needs: the title settles, the tour starts a new game and the map
// settles after its set-up.
const std::string kToTheMap = "0 settle 600\n+1 script <J MapTour>\n+2 settle 900\n";

class MapInTheGame : public ::testing::Test {
protected:
    void Play(const std::string& input) {
        const ProgramResult r = game.Play(input);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        trace = game.Trace();
    }
    // The last frame line before the jump to a label, and after it.
    const TraceFrame* LastFrameIn(int mode) const {
        for (auto it = trace.frames.rbegin(); it != trace.frames.rend(); ++it) {
            if (it->mode == mode) return &*it;
        }
        return nullptr;
    }
    bool Jumped(const std::string& label) const {
        for (const TraceJump& jump : trace.jumps) {
            if (jump.label == label && jump.found) return true;
        }
        return false;
    }

    GameSandbox game;
    GameTrace trace;
};

TEST_F(MapInTheGame, EnteringTheMapShowsTheDaysTownUnderTheCalendarFrame) {
    Play(kToTheMap + "+0 shot map.bmp\n+0 quit\n");
    const TraceFrame* map = LastFrameIn(3);
    ASSERT_NE(map, nullptr) << "the map was entered";
    EXPECT_EQ(map->fields.at("mapdays"), 1);
    EXPECT_EQ(map->fields.at("page"), -1);
    EXPECT_EQ(map->fields.at("area"), -1);
    EXPECT_EQ(map->fields.at("phase"), 0);
    EXPECT_EQ(map->fields.at("day"), 9) << "the new game's first day, the tenth";
    EXPECT_TRUE(Jumped("InitMap"));
    EXPECT_TRUE(Jumped("MapDaytime"));
    const std::string expected = game.File("expected.bmp");
    // The three characters the map stands on it, in their first cells (frame 0 of their
    // rows), at the screen points of their positions.
    const std::string sheet = game.Picture("TPCHAR.BMP");
    ASSERT_TRUE(ComposeOverlays(game.Picture("MDBS_A.BMP"),
                                {{game.Picture("FR01.BMP"), 0, 0, 640, 480, 0, 0},
                                 {sheet, 0, 0, 48, 64, 176, 120},
                                 {sheet, 0, 64, 48, 64, 264, 168},
                                 {sheet, 0, 128, 48, 64, 456, 168}},
                                expected));
    // Below the date, above the status icons.
    EXPECT_EQ(DifferingPixelsIn(game.File("map.bmp"), expected, 0, 64, 640, 352), 0);
}

TEST_F(MapInTheGame, AScriptEnteringASiteStartsTheMeetingScheduledThere) {
    // The meeting's page waits for a click; then InitEvent leads back to the map.
    Play(kToTheMap + "+1 script <SITE 7><MODE 50>\n+2 settle 600\n+0 shot site.bmp\n"
                     "+1 click left 320 400\n+2 settle 600\n+0 vars vars.txt\n+0 quit\n");
    const std::map<std::string, ScriptVariable> vars = ReadScriptVariables(game.File("vars.txt"));
    ASSERT_TRUE(vars.count("MET_C")) << "the third character waits at the harbour";
    EXPECT_EQ(vars.at("MET_C").text, "1");
    EXPECT_TRUE(Jumped("A_02"));
    EXPECT_TRUE(Jumped("InitEvent"));
    const TraceFrame* site = LastFrameIn(50);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->fields.at("site"), 6);
    // The harbour's wallpaper with its name at the top right, above the message panel.
    const std::string expected = game.File("expected.bmp");
    ASSERT_TRUE(ComposeOverlays(game.Picture("WP_A.BMP"), {{game.Picture("IF07.BMP"), 0, 0, 640, 56, 0, 0}}, expected));
    EXPECT_EQ(DifferingPixelsIn(game.File("site.bmp"), expected, 0, 64, 640, 272), 0);
    EXPECT_EQ(DifferingPixelsIn(game.File("site.bmp"), expected, 432, 8, 200, 40), 0) << "the site's name";
    // Back on the map after the meeting: a second map day.
    ASSERT_EQ(trace.frames.back().mode, 3);
    EXPECT_EQ(trace.frames.back().fields.at("mapdays"), 2);
}

TEST_F(MapInTheGame, AGameSavedOnTheMapLoadsBackTheSameDay) {
    Play(kToTheMap + "+1 script <SGAM 3>\n"
                     "+2 script <SD 2><SITE 9>\n"
                     "+4 vars later.txt\n"
                     "+5 script <LGAM 3>\n"
                     "+8 vars loaded.txt\n"
                     "+9 quit\n");
    const std::map<std::string, ScriptVariable> later = ReadScriptVariables(game.File("later.txt"));
    const std::map<std::string, ScriptVariable> loaded = ReadScriptVariables(game.File("loaded.txt"));
    EXPECT_EQ(later.at("TURN").text, "2");
    EXPECT_EQ(loaded.at("TURN").text, "0");
    EXPECT_EQ(loaded.at("_").text, "1");
    const TraceFrame& last = trace.frames.back();
    EXPECT_EQ(last.fields.at("turn"), 0);
    EXPECT_EQ(last.fields.at("day"), 9);
    EXPECT_EQ(last.fields.at("mapdays"), 1);
    EXPECT_EQ(last.fields.at("site"), 0);
}

}  // namespace
