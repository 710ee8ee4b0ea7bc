// The game's sound from outside: kov in a copy of the demonstration game folder with the
// demonstration music disc as drive D:, the audio log, and SDL's disk audio driver. A start
// label plays a sound effect through the SE tag, or a track of the disc through CDDA; its
// tones are found in the samples written. The test input ends each run after a number of
// frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "tests/support/wave_files.h"

namespace {

namespace fs = std::filesystem;

const std::string kDemo = std::string(KOV_BINARY_DIR) + "/content/demo";

std::vector<std::string> LogEvents(const std::string& path) {
    std::string text;
    std::vector<std::string> events;
    if (!ReadFileBytes(path, text)) return events;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find('\n', pos);
        const std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        const size_t blank = line.find(' ');
        if (blank != std::string::npos) events.push_back(line.substr(blank + 1));
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    return events;
}

bool HasPrefix(const std::vector<std::string>& events, const std::string& prefix) {
    for (const std::string& e : events) {
        if (e.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

// The events that start with prefix, in order.
std::vector<std::string> WithPrefix(const std::vector<std::string>& events, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& e : events) {
        if (e.rfind(prefix, 0) == 0) found.push_back(e);
    }
    return found;
}

// The buffer number of a "ds EVENT N ..." line.
std::string BufferOf(const std::string& event) {
    const size_t number = event.find(' ', 3) + 1;
    const size_t end = event.find(' ', number);
    return event.substr(number, end == std::string::npos ? std::string::npos : end - number);
}

class KovSound : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"KOV.TDA", "Save.TDA"}) fs::copy_file(kDemo + "/game/" + name, game_.File(name));
        // One label of our own: the chime, through the SE tag reading the main archive.
        fs::create_directories(labels_.Path());
        ASSERT_TRUE(WriteFileBytes(labels_.File("SoundCheck"), "<SE KOV.TDA?SE03.WAV>"));
        ASSERT_TRUE(WriteFileBytes(labels_.File("MusicCheck"), "<CDDA 2>"));
        // The bell of a new day (1.2 seconds), then a short tick through the SE tag; and
        // nine bells through the SE tag, one after the other in one step.
        ASSERT_TRUE(WriteFileBytes(labels_.File("TwoEffects"), "<SND SE06.WAV><SE KOV.TDA?SE01.WAV>"));
        std::string nine;
        for (int i = 0; i < 9; ++i) nine += "<SE KOV.TDA?SE06.WAV>";
        ASSERT_TRUE(WriteFileBytes(labels_.File("NineEffects"), nine));
        ASSERT_EQ(
            RunProgram({BuiltProgram("kovtool"), "tda", "pack", labels_.Path(), game_.File("Script.TDA")}).exitCode, 0);
    }

    // Runs kov for 80 frames (two seconds at its pace, long enough for the chime to end),
    // then closes its window through the test input; 60 seconds at the most.
    ProgramResult Run(const std::vector<std::string>& extraEnv, const std::string& startLabel = "SoundCheck") const {
        if (!WriteFileBytes(game_.File("input.txt"), "80 quit\n")) return ProgramResult{};
        std::vector<std::string> env = {"KOV_TEST_INPUT=" + game_.File("input.txt"),
                                        "SDL_VIDEODRIVER=dummy",
                                        "XDG_CONFIG_HOME=" + home_.Path(),
                                        "XDG_RUNTIME_DIR=" + home_.Path(),
                                        "XDG_DATA_HOME=" + home_.Path(),
                                        "KOV_CDROM_D=" + kDemo + "/musicdisc",
                                        "KOV_AUDIO_LOG=" + game_.File("audio.log"),
                                        "KOV_TEST_START_LABEL=" + startLabel};
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        return RunProgram({"timeout", "-k", "10", "60", BuiltProgram("kov")}, "", env, game_.Path());
    }

    TempDir game_;
    TempDir labels_;
    TempDir home_;
};

TEST_F(KovSound, TheStartLabelsEffectSoundsAndTheMixerIsPutBack) {
    const std::string output = game_.File("out.raw");
    const ProgramResult r = Run({"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + output});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> events = LogEvents(game_.File("audio.log"));
    ASSERT_FALSE(events.empty());
    EXPECT_TRUE(HasPrefix(events, "mixer get 2 65535 65535")) << "the CD volumes are saved at start";
    EXPECT_TRUE(HasPrefix(events, "ds create 0"));
    EXPECT_TRUE(HasPrefix(events, "ds level 1 0"));
    EXPECT_TRUE(HasPrefix(events, "ds buffer 1 0 1 1 22050 44100 2 16 "));
    EXPECT_TRUE(HasPrefix(events, "ds play 1 0 0"));
    EXPECT_TRUE(HasPrefix(events, "ds end 1"));
    EXPECT_TRUE(HasPrefix(events, "mixer set 2 0 0")) << "the CD line is silent until a track starts";
    // The end: the CD device stopped, the volumes put back, the device closed.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[events.size() - 1].rfind("mci send \"close bgm\"", 0), 0u) << events.back();
    EXPECT_TRUE(HasPrefix(std::vector<std::string>(events.end() - 6, events.end()), "mixer set 2 65535 65535"));
    // The chime's two notes are in what the audio driver was given.
    EXPECT_GT(StrongestToneShare(output, 880.0), 0.5);
    EXPECT_GT(StrongestToneShare(output, 1320.0), 0.5);
}

TEST_F(KovSound, CddaPlaysTheDiscsTrackFromItsFile) {
    const std::string output = game_.File("out.raw");
    const ProgramResult r = Run({"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + output}, "MusicCheck");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> events = LogEvents(game_.File("audio.log"));
    EXPECT_TRUE(HasPrefix(events, "mci play 1 2 \"Track02.ogg\" 0 ")) << "the track, from its start";
    EXPECT_TRUE(HasPrefix(events, "mixer set 2 65535 65535")) << "at full volume";
    // Track 2 opens with E4 and G4 (the two seconds of the run hold its first notes); D4,
    // which the track never plays (track 5 opens with it), is not there.
    EXPECT_GT(StrongestToneShare(output, 329.63), 0.5);
    EXPECT_GT(StrongestToneShare(output, 392.0), 0.5);
    EXPECT_LT(StrongestToneShare(output, 293.66), 0.15);
}

// Effects do not cut each other off: the SE tag's effect goes into the next of the eight
// slots, as SND's does, so the bell still sounds when the tick starts.
TEST_F(KovSound, AnEffectOfTheSeTagLeavesTheOneBeforeSounding) {
    const ProgramResult r = Run({"SDL_AUDIODRIVER=dummy"}, "TwoEffects");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> events = LogEvents(game_.File("audio.log"));
    const std::vector<std::string> plays = WithPrefix(events, "ds play ");
    ASSERT_EQ(plays.size(), 2u) << r.err;
    const std::string bell = BufferOf(plays[0]);
    const auto tick = std::find(events.begin(), events.end(), plays[1]);
    EXPECT_EQ(std::find(events.begin(), tick, "ds stop " + bell), tick) << "the bell was stopped before the tick";
    EXPECT_EQ(std::find(events.begin(), tick, "ds release " + bell), tick);
    EXPECT_NE(BufferOf(plays[1]), bell);
}

// Nine effects in a row: eight sound at once; the ninth replaces the first, the only one
// stopped before its end.
TEST_F(KovSound, NineEffectsInARowSoundEightAtOnce) {
    const ProgramResult r = Run({"SDL_AUDIODRIVER=dummy"}, "NineEffects");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> events = LogEvents(game_.File("audio.log"));
    const std::vector<std::string> plays = WithPrefix(events, "ds play ");
    ASSERT_EQ(plays.size(), 9u) << r.err;
    const auto ninth = std::find(events.begin(), events.end(), plays[8]);
    const std::vector<std::string> stops = WithPrefix(std::vector<std::string>(events.begin(), ninth), "ds stop ");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(BufferOf(stops[0]), BufferOf(plays[0]));
}

TEST_F(KovSound, WithoutAnAudioDeviceTheGameRunsSilently) {
    const ProgramResult r = Run({"SDL_AUDIODRIVER=bogus"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> events = LogEvents(game_.File("audio.log"));
    EXPECT_TRUE(HasPrefix(events, "ds create 0x88780078"));
    EXPECT_FALSE(HasPrefix(events, "ds play"));
}

}  // namespace
