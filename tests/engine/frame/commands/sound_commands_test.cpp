// The sound and music commands on a real engine: BGM's playlist from its numbers, CDDA's
// track or silence, MXFV's fade step, and SND, which plays an effect only when it loaded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/audio_log_watch.h"
#include "tests/support/frame_engine.h"
#include "tests/support/test_support.h"
#include "tests/support/wave_files.h"

namespace {

// Each test gets its own work directory and engine, but the cases inside one test share that
// engine, so the fader state left by one case is what the next case starts from.
class SoundCommandsTest : public ::testing::Test {
protected:
    // Copies the first PlaylistCount() entries into a vector so a whole playlist compares in one
    // EXPECT_EQ; when the count is -1, as after CDDA, the loop does not run and the result is
    // empty.
    std::vector<int> Playlist() {
        const CdAudioFader& fader = engine.CdFader();
        std::vector<int> tracks;
        for (int32_t i = 0; i < fader.PlaylistCount(); ++i) tracks.push_back(fader.Playlist()[i]);
        return tracks;
    }

    ScopedWorkDir workDir;
    FrameEngine engine;
};

TEST_F(SoundCommandsTest, BgmMakesALoopingPlaylistOfItsPositiveNumbers) {
    struct Case {
        const char* script;
        std::vector<int> tracks;
    };
    // Worked cases: a word repeats the number before it (4 abc 6 gives 4, 4, 6); 0x0A and 011 are
    // read as hexadecimal 10 and octal 9; 258 keeps its low byte, 2, and 200 becomes the signed
    // byte 200 - 256 = -56; of eighteen numbers only the first sixteen are kept.
    const Case cases[] = {
        {"<BGM 5 0 7>", {5, 7}},
        {"<BGM>", {}},
        {"<BGM -3 0>", {}},
        {"<BGM abc 3>", {3}},  // no number before the word: it counts 0 and is skipped
        {"<BGM 4 abc 6>", {4, 4, 6}},
        {"<BGM 0x0A 011>", {10, 9}},
        {"<BGM 258 200>", {2, -56}},  // the low byte, as the signed byte of the list
        {"<BGM 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18>", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // A non-looping track is started first, so every case has music playing for the BGM
        // command to fade out.
        engine.CdFader().Play(9, 0, false);
        engine.RunText(c.script);
        EXPECT_EQ(Playlist(), c.tracks);
        EXPECT_EQ(engine.CdFader().PlaylistCount(), static_cast<int32_t>(c.tracks.size()));
        EXPECT_TRUE(engine.CdFader().Looping());
        EXPECT_EQ(engine.CdFader().CurrentStep(), engine.CdFader().FadeStep()) << "the old music fades out";
    }
}

TEST_F(SoundCommandsTest, CddaPlaysATrackOrFadesToSilence) {
    CdAudioFader& fader = engine.CdFader();
    // CDDA right after a BGM playlist shows that a single track replaces the playlist; with one
    // argument it loops.
    engine.RunText("<BGM 5 7><CDDA 3>");
    EXPECT_EQ(fader.CurrentTrack(), 3);
    EXPECT_TRUE(fader.Looping());
    EXPECT_EQ(fader.PlaylistCount(), -1) << "a track replaces the playlist";
    // A second argument of 0 plays the track without looping.
    engine.RunText("<CDDA 4 0>");
    EXPECT_EQ(fader.CurrentTrack(), 4);
    EXPECT_FALSE(fader.Looping());
    // With no arguments the track becomes 0 and the fade-out starts, which is how silence is
    // reached.
    engine.RunText("<CDDA>");
    EXPECT_EQ(fader.CurrentTrack(), 0);
    EXPECT_EQ(fader.CurrentStep(), fader.FadeStep());
}

TEST_F(SoundCommandsTest, MxfvSetsTheFadeStepAndWithoutOneFadesInAFrame) {
    CdAudioFader& fader = engine.CdFader();
    // Only a negative step is accepted; 100 leaves the earlier -4096 in place, and a bare MXFV
    // sets -65536.
    engine.RunText("<MXFV -4096>");
    EXPECT_EQ(fader.FadeStep(), -4096);
    engine.RunText("<MXFV 100>");
    EXPECT_EQ(fader.FadeStep(), -4096) << "a step that does not fade is ignored";
    engine.RunText("<MXFV>");
    EXPECT_EQ(fader.FadeStep(), -65536);
    // A track is started and faded for one tick under the -65536 step set just above, to show how
    // large that step is.
    fader.Play(2, 0, false);
    fader.FadeTick();
    EXPECT_EQ(fader.Volume(), CdAudioFader::kFullVolume) << "the fade ended within its first frame";
}

TEST_F(SoundCommandsTest, SndPlaysTheEffectOnceAndNothingWhenItDoesNotLoad) {
    TempDir dir;
    ASSERT_TRUE(WriteWaveFile(dir.File("tone.wav"), ToneWave{0.05, 22050, 1, 16, 880}));
    std::string wave;
    ASSERT_TRUE(ReadFileBytes(dir.File("tone.wav"), wave));
    engine.MainArchive().WriteBytes("SE05.WAV", wave.data(), static_cast<int32_t>(wave.size()));
    // SND needs a sound device in the bank before anything can play, so one is created before the
    // loop.
    ASSERT_TRUE(engine.SoundBank().CreateDirectSound(reinterpret_cast<HWND>(1)));

    // Every slot holds the effect, so a failed load would find a sound to play.
    for (int i = 0; i < SoundEffectBank::kSlots; ++i) {
        // A new watch on each pass means the expected count of one is that pass's play alone.
        AudioLogWatch log;
        engine.RunText("<SND SE05.WAV>");
        EXPECT_EQ(log.Count("ds play "), 1) << i;
    }
    AudioLogWatch log;
    // The missing file and the bare SND are run after every slot has been filled, so either one
    // would find a loaded effect if it played from a stale slot; the slot index is still checked,
    // and no play may be logged.
    engine.RunText("<SND MISSING.WAV><SND>");
    EXPECT_EQ(engine.SoundBank().SlotIndex(), 2);
    EXPECT_EQ(log.Count("ds play "), 0);
}

}  // namespace
