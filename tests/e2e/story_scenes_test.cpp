// The later scenes as a player meets them in the demonstration game, through the
// test-input harness: help asked for at a place leads to the schedule and back a day
// later; a private event offered and taken or refused; the end of the calendar plays an
// ending and returns to the title, after which the extras show the thumbnail of what was
// seen; the music mode plays a track of the disc (the audio log shows its file).

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/game_sandbox.h"

namespace {

const std::string kDemo = std::string(KOV_BINARY_DIR) + "/content/demo";

// The lines of the audio log without their times.
std::vector<std::string> AudioEvents(const std::string& path) {
    std::string text;
    std::vector<std::string> events;
    if (!ReadFileBytes(path, text)) return events;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const size_t blank = line.find(' ');
        if (blank != std::string::npos) events.push_back(line.substr(blank + 1));
    }
    return events;
}

// The centre of the map bar's first button (the west of the town).
const std::string kWest = "40 466";
// The centre of item index (0 first) of a scene menu of count items, which ends at (560, 400).
std::string Item(int index, int count) { return "600 " + std::to_string(400 - (count - 1 - index) * 32 + 16); }
const std::string kAside = "320 200";

// Steps of play, each followed by a wait until the game rests.
class Play {
public:
    Play() { text_ << "0 settle 600\n"; }
    Play& Press(const std::string& at) { return Step("click left " + at); }
    // A press, and a shot some frames later while the scene it starts still moves.
    Play& PressAndShoot(const std::string& at, int frames, const std::string& file) {
        text_ << "+3 click left " << at << "\n+" << 3 + frames << " shot " << file << "\n+" << 4 + frames
              << " settle 1500\n";
        return *this;
    }
    Play& Label(const std::string& label) { return Step("script <J " + label + ">"); }
    Play& Script(const std::string& text) { return Step("script " + text); }
    Play& Pages(int n) {
        for (int i = 0; i < n; ++i) Press(kAside);
        return *this;
    }
    // On the frame the game came to rest, as the player then sees it.
    Play& Shot(const std::string& file) { return Output("shot " + file); }
    Play& Vars(const std::string& file) { return Output("vars " + file); }
    // From the title to the map of the first day.
    Play& NewGame() { return Press(Item(1, 6)).Pages(4); }
    std::string End() {
        text_ << "+3 quit\n";
        return text_.str();
    }

private:
    Play& Step(const std::string& line) {
        text_ << "+3 " << line << "\n+4 settle 1500\n";
        return *this;
    }
    Play& Output(const std::string& line) {
        text_ << "+0 " << line << "\n";
        return *this;
    }
    std::ostringstream text_;
};

class StoryScenes : public ::testing::Test {
protected:
    void Run(const std::string& input, const std::vector<std::string>& env = {}) {
        const ProgramResult r = game.Play(input, {}, env);
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    long Pixel(const std::string& file, int x, int y) { return PixelColour(game.File(file), x, y); }
    long PicturePixel(const std::string& picture, int x, int y) { return PixelColour(game.Picture(picture), x, y); }

    GameSandbox game;
};

// At the library the player offers help: the schedule plays over the library, eight
// seconds of its animation, its outcome, and the map of the next day.
TEST_F(StoryScenes, HelpAtAPlaceLeadsToTheScheduleAndTheNextDay) {
    Run(Play()
            .NewGame()
            .Vars("before.txt")
            .Press(kWest)
            .Press(Item(1, 5))
            .Press(Item(1, 3))
            .PressAndShoot(Item(0, 2), 100, "schedule.bmp")
            .Shot("outcome.bmp")
            .Pages(1)
            .Shot("back.bmp")
            .Vars("after.txt")
            .End());
    const GameTrace trace = game.Trace();
    EXPECT_EQ(trace.ModeSequence(), (std::vector<int>{2, 3, 12, 3, 11, 3, 1, 13, 3}));
    EXPECT_TRUE(trace.FoundLabel("ConfirmAssistance.BG02"));
    EXPECT_TRUE(trace.FoundLabel("InitSchedule.0")) << "the morning's help has no animation of its own";
    EXPECT_TRUE(trace.FoundLabel("ExitSchedule.0") || trace.FoundLabel("ExitSchedule.1"));
    // The frame around the middle of the library, and the animation's frame inside it.
    EXPECT_TRUE(game.ShowsPicture("schedule.bmp", "BG02.BMP"));
    EXPECT_EQ(Pixel("schedule.bmp", 130, 98), PicturePixel("ANBASE.BMP", 10, 10));
    EXPECT_EQ(Pixel("schedule.bmp", 164, 172), PicturePixel("AN_00.BMP", 20, 60));
    EXPECT_EQ(Pixel("schedule.bmp", 60, 60), PicturePixel("BG02.BMP", 60, 60)) << "the place around the frame";
    EXPECT_TRUE(game.ShowsTown("back.bmp", 'A'));
    // The schedule takes five cycles of two 800 ms frames: 320 frames of 25 ms at least.
    int64_t first = -1, last = -1;
    for (const TraceFrame& f : trace.frames) {
        if (f.mode != 13) continue;
        if (first < 0) first = f.frame;
        last = f.frame;
    }
    EXPECT_GE(last - first, 320);
    const auto before = ReadScriptVariables(game.File("before.txt"));
    const auto after = ReadScriptVariables(game.File("after.txt"));
    EXPECT_EQ(before.at("DAY").text, "10");
    EXPECT_EQ(after.at("DAY").text, "11") << "the next day";
    EXPECT_EQ(after.at("MONTH").text, "8");
    EXPECT_EQ(after.at("PHASE").text, "0");
}

// Talents that fit an event (TEC at level 1 the lowest): at the shopping street the
// person offers the TEC family's event. Taken, it is left for the day and the event screen
// follows; refused, the place's menu comes back and leaving goes to the map of the next phase.
TEST_F(StoryScenes, APrivateEventOfferedTakenAndRefused) {
    const std::string talents = "<GETP><EVAL TEC=30><EVAL EXP=50><EVAL FEL=50><SETP>";
    for (const bool take : {true, false}) {
        SCOPED_TRACE(take);
        Play play;
        play.NewGame()
            .Script(talents)
            .Press(kWest)
            .Press(Item(0, 5))
            .Press(Item(1, 3))
            .Pages(1)
            .Shot("offer.bmp")
            .Press(Item(take ? 0 : 1, 2))
            .Shot("answered.bmp");
        if (!take) play.Press(Item(2, 3)).Pages(1).Shot("left.bmp");
        Run(play.End());
        const GameTrace trace = game.Trace();
        EXPECT_TRUE(trace.FoundLabel("PrivateEvent_Check"));
        EXPECT_TRUE(trace.FoundLabel("PrivateEvent_TEC"));
        EXPECT_TRUE(game.ShowsPicture("offer.bmp", "PE_TEC.BMP"));
        if (take) {
            EXPECT_EQ(trace.ModeSequence(), (std::vector<int>{2, 3, 12, 3, 11, 3, 1, 14, 1, 6}));
            EXPECT_FALSE(trace.FoundLabel("PrivateEvent_Cancel"));
        } else {
            EXPECT_EQ(trace.ModeSequence(), (std::vector<int>{2, 3, 12, 3, 11, 3, 1, 14, 1, 3}));
            EXPECT_TRUE(trace.FoundLabel("PrivateEvent_Cancel"));
            EXPECT_TRUE(game.ShowsPicture("answered.bmp", "BG01.BMP"));
            EXPECT_TRUE(trace.FoundLabel("ExitAdventure.BG01")) << "the restored menu's leave";
            EXPECT_TRUE(game.ShowsTown("left.bmp", 'B'));
        }
    }
}

// Days pass on the map until the three weeks are over: the ending the statistics reach
// plays (the demonstration's new game reaches ending 0), marks its event seen, and the
// title follows; the extras then show that event's thumbnail, and only that one, and the
// gallery its picture.
TEST_F(StoryScenes, TheEndOfTheCalendarPlaysAnEndingAndTheExtrasShowWhatWasSeen) {
    const std::string extras = "extras.bmp";
    Run(Play().Press(Item(4, 6)).Press(Item(2, 3)).Shot("extras0.bmp").End());
    Play play;
    play.NewGame();
    constexpr int kPhases = 3 * 21;  // the story's three weeks
    for (int i = 0; i < kPhases; ++i) play.Label("MapNext");
    play.Shot("over.bmp").Pages(1).Shot("ending.bmp").Pages(4).Shot("title.bmp");
    play.Press(Item(4, 6)).Press(Item(2, 3)).Shot(extras);
    play.Label("AppendixBack").Press(Item(4, 6)).Press(Item(0, 3)).Shot("gallery.bmp");
    Run(play.End());
    const GameTrace trace = game.Trace();
    const std::vector<int> modes = trace.ModeSequence();
    ASSERT_GE(modes.size(), 4u);
    EXPECT_EQ(std::vector<int>(modes.end() - 8, modes.end()), (std::vector<int>{3, 5, 2, 9, 7, 2, 9, 15}));
    EXPECT_TRUE(trace.FoundLabel("CalendarOver"));
    EXPECT_TRUE(trace.FoundLabel("InitEnding0"));
    EXPECT_TRUE(game.ShowsPicture("ending.bmp", "ED00.BMP"));
    EXPECT_TRUE(game.ShowsPicture("title.bmp", "TITLE.BMP"));
    EXPECT_TRUE(game.ShowsPicture(extras, "APPENDIX.BMP"));
    // Event 11 (the first ending's) is cell 10 of the grid; event 12's cell stays empty.
    const int x11 = 12 + 104 * 4 + 48, x12 = 12 + 104 * 5 + 48, y = 80 + 80 * 1 + 26;
    EXPECT_EQ(Pixel("extras0.bmp", x11, y), PicturePixel("APPENDIX.BMP", x11, y)) << "not seen yet";
    EXPECT_EQ(Pixel(extras, x11, y), PicturePixel("SN11.BMP", 48, 26));
    EXPECT_EQ(Pixel(extras, x12, y), PicturePixel("APPENDIX.BMP", x12, y));
    // The options now lead to the gallery, which shows the one picture seen.
    EXPECT_TRUE(game.ShowsPicture("gallery.bmp", "EV11.BMP"));
}

// From the extras to the music mode: the next track is shown without playing, then
// played from the disc's file; coming back to the mode keeps the track.
TEST_F(StoryScenes, TheMusicModePlaysTheTrackChosen) {
    Run(Play()
            .Press(Item(4, 6))
            .Press(Item(2, 3))
            .Label("AppendixMusic")
            .Shot("music.bmp")
            .Script("<EXEC 73>")
            .Script("<EXEC 72>")
            .Shot("playing.bmp")
            .Script("<EXEC 18>")
            .Label("AppendixMusic")
            .Script("<EXEC 75>")
            .End(),
        {"KOV_CDROM_D=" + kDemo + "/musicdisc", "KOV_AUDIO_LOG=" + game.File("audio.log")});
    const GameTrace trace = game.Trace();
    EXPECT_EQ(trace.ModeSequence(), (std::vector<int>{2, 9, 7, 20, 7, 20}));
    EXPECT_TRUE(trace.FoundLabel("InitMusic"));
    EXPECT_TRUE(trace.FoundLabel("CDDA03"));
    EXPECT_TRUE(trace.FoundLabel("CDDA04"));
    EXPECT_TRUE(game.ShowsPicture("music.bmp", "MUSIC.BMP"));
    std::vector<std::string> plays;
    for (const std::string& e : AudioEvents(game.File("audio.log"))) {
        if (e.rfind("mci play ", 0) == 0) plays.push_back(e);
    }
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].rfind("mci play 1 3 \"Track03.flac\" 0 ", 0), 0u) << plays[0];
    EXPECT_EQ(plays[1].rfind("mci play 1 4 \"Track04.wav\" 0 ", 0), 0u) << plays[1];
}

}  // namespace
