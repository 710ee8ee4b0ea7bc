// The CD player and fader on a music-disc folder (tracks written by Python's wave module):
// the fade sequence and the mixer values it gives, looping, playlists, the faults mended
// (fade steps of 0 or more, playlist counts, a failed status, a track of no length) and the
// mixer's volumes put back at the end.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

#include "engine/sound/cd_audio_fader.h"
#include "platform/audio/mixer.h"
#include "tests/support/audio_log_watch.h"
#include "tests/support/wave_files.h"

namespace {

// The compact-disc line's two values as the virtual mixer holds them.
std::array<DWORD, 2> CdVolume() {
    HMIXER mixer = nullptr;
    std::array<DWORD, 2> out{};
    // out starts zeroed, so a failed open or query returns {0, 0}.
    if (mixerOpen(&mixer, 0, 0, 0, MIXER_OBJECTF_MIXER) != 0) return out;
    MIXERCONTROLDETAILS_UNSIGNED v[2];
    MIXERCONTROLDETAILS d;
    d.cbStruct = sizeof d;
    d.dwControlID = 2;
    d.cChannels = 2;
    d.cbDetails = sizeof v[0];
    d.paDetails = v;
    if (mixerGetControlDetailsA(reinterpret_cast<HMIXEROBJ>(mixer), &d, MIXER_OBJECTF_HMIXER) == 0)
        out = {v[0].dwValue, v[1].dwValue};
    mixerClose(mixer);
    return out;
}

class FaderTest : public ::testing::Test {
protected:
    // The disc folder holds the KOV001 file and tracks 2, 3 and 5; track 5 is built with 0.0 as
    // its first field and serves as the track of no length. Tracks 4 and 7 are absent.
    void SetUp() override {
        ASSERT_TRUE(WriteFileBytes(disc_.File("KOV001"), ""));
        ASSERT_TRUE(WriteWaveFile(disc_.File("Track02.wav"), ToneWave{2.0, 11025, 1, 16, 440}));
        ASSERT_TRUE(WriteWaveFile(disc_.File("Track03.wav"), ToneWave{2.0, 11025, 1, 16, 660}));
        ASSERT_TRUE(WriteWaveFile(disc_.File("Track05.wav"), ToneWave{0.0, 11025, 1, 16, 0}));
    }

    int Plays(const AudioLogWatch& log) const { return log.Count("mci play "); }

    TempDir disc_;
    // Points drive E at the disc folder for the fixture's lifetime.
    ScopedEnv drive_{"KOV_CDROM_E", disc_.Path()};
};

TEST_F(FaderTest, FindsTheMusicDiscOnTheFirstCdRomDriveHoldingIt) {
    TempDir other;
    ScopedEnv plain("KOV_CDROM_D", other.Path());
    CdAudioFader fader;
    EXPECT_EQ(fader.Drive(), "E:");
    // With false, D: is returned, the earlier drive, even though it holds no KOV001.
    EXPECT_EQ(fader.FindMusicDisc(false), "D:");
}

TEST_F(FaderTest, AChangeFadesOutInFortyTicksThenPlaysAtFullVolume) {
    CdAudioFader fader;
    // MixerVolume only changes controls it has saved, so the save must come first for CdVolume to
    // move.
    ASSERT_TRUE(fader.Mixer().SaveVolumes());
    AudioLogWatch log;
    fader.FadeTick();
    EXPECT_EQ(fader.LastMixerVolume(), 0) << "silent until the first track";
    EXPECT_EQ(CdVolume(), (std::array<DWORD, 2>{0, 0}));
    // The first track still waits for a fade: from volume 0 the first tick ends it.
    ASSERT_TRUE(fader.Play(2, 0, false));
    fader.FadeTick();
    EXPECT_EQ(Plays(log), 1);
    EXPECT_EQ(fader.Volume(), CdAudioFader::kFullVolume);
    EXPECT_EQ(CdVolume(), (std::array<DWORD, 2>{65535, 65535}));
    ASSERT_TRUE(fader.Play(3, 1, false));
    for (int tick = 1; tick <= 39; ++tick) {
        fader.FadeTick();
        // Each tick lowers the volume by 1639, so it stays above zero through tick 39 and passes
        // zero on the fortieth.
        const int32_t volume = CdAudioFader::kFullVolume - 1639 * tick;
        ASSERT_EQ(fader.Volume(), volume) << tick;
        // The line value is (65535 * (volume >> 1)) >> 15. For example, volume 32768 gives 65535 *
        // 16384 >> 15 = 32767.
        const DWORD expected = static_cast<DWORD>((65535ull * (static_cast<uint32_t>(volume) >> 1)) >> 15);
        ASSERT_EQ(CdVolume()[0], expected) << tick;
    }
    EXPECT_EQ(Plays(log), 1);
    // The fortieth tick ends the fade, stops bgm and sends the waiting play at full volume.
    fader.FadeTick();
    EXPECT_EQ(Plays(log), 2);
    EXPECT_TRUE(log.Has("mci send \"stop bgm\" 0"));
    EXPECT_EQ(fader.Volume(), CdAudioFader::kFullVolume);
    EXPECT_EQ(fader.CurrentStep(), 0);
    EXPECT_EQ(CdVolume(), (std::array<DWORD, 2>{65535, 65535}));
    // Start offset 1 becomes second 1 of track 3, and the end is the track's two-second length.
    // Without looping, no notify is asked for.
    EXPECT_EQ(fader.LastPlayCommand(), "play bgm from 3:0:1:0 to 3:00:02:00");
}

TEST_F(FaderTest, TheCurrentTrackGoesOnAndAStopLeavesTheLineSilent) {
    CdAudioFader fader;
    fader.Mixer().SaveVolumes();
    // A step of -65536 takes any volume to zero in one tick.
    fader.SetFadeStep(-65536);
    fader.Play(2, 0, true);
    fader.FadeTick();
    AudioLogWatch log;
    // A second request for the playing track, even with another start, starts no fade and keeps
    // the looping flag of the first request.
    EXPECT_TRUE(fader.Play(2, 30, false));
    EXPECT_EQ(fader.CurrentStep(), 0) << "the same track: nothing happens";
    EXPECT_TRUE(fader.Looping());
    fader.Stop();
    fader.FadeTick();
    EXPECT_EQ(Plays(log), 0);
    EXPECT_EQ(fader.Volume(), 0);
    EXPECT_EQ(CdVolume(), (std::array<DWORD, 2>{0, 0}));
}

TEST_F(FaderTest, FadeStepsOfZeroOrMoreAreIgnoredAndTheLargestEndsInOneTick) {
    CdAudioFader fader;
    fader.SetFadeStep(0);
    // Zero and positive steps fall back to the default, while INT32_MIN below is kept.
    EXPECT_EQ(fader.FadeStep(), CdAudioFader::kDefaultFadeStep);
    fader.SetFadeStep(5000);
    EXPECT_EQ(fader.FadeStep(), CdAudioFader::kDefaultFadeStep);
    fader.SetFadeStep(INT32_MIN);
    fader.Play(2, 0, false);
    fader.FadeTick();
    fader.Play(3, 0, false);
    fader.FadeTick();  // full volume plus the most negative step must not overflow
    EXPECT_EQ(fader.Volume(), CdAudioFader::kFullVolume);
    EXPECT_EQ(fader.CurrentTrack(), 3);
}

TEST_F(FaderTest, PlaylistCountsAreKeptWithinTheListAndTheSource) {
    CdAudioFader fader;
    const std::vector<int8_t> tracks(200, 3);
    // The count stays 50 although the source gives only two entries; just those two are copied and
    // the rest stay zero.
    fader.SetPlaylist(std::span<const int8_t>(tracks.data(), 2), 50, true);
    EXPECT_EQ(fader.PlaylistCount(), 50);
    EXPECT_EQ(fader.Playlist()[1], 3);
    EXPECT_EQ(fader.Playlist()[2], 0) << "no more than the source holds";
    fader.SetPlaylist(tracks, 150, true);
    EXPECT_EQ(fader.PlaylistCount(), 16);
    EXPECT_EQ(fader.Playlist()[99], 3);
    // A negative count is stored as given, and PlayRandom then has nothing to play.
    fader.SetPlaylist(tracks, -5, false);
    EXPECT_EQ(fader.PlaylistCount(), -5);
    EXPECT_FALSE(fader.PlayRandom());
}

TEST_F(FaderTest, ALoopingTrackRestartsFromItsBeginningAndAPlaylistOfOneRepeats) {
    CdAudioFader fader;
    fader.SetFadeStep(-65536);
    fader.Play(2, 1, true);
    fader.FadeTick();
    EXPECT_EQ(fader.LastPlayCommand(), "play bgm from 2:0:1:0 to 2:00:02:00 notify");
    // A successful end of a looping track replays it from its beginning, not from the first start
    // offset.
    EXPECT_TRUE(fader.OnNotify(MCI_NOTIFY_SUCCESSFUL));
    EXPECT_EQ(fader.LastPlayCommand(), "play bgm from 2:0:0:0 to 2:00:02:00 notify");
    EXPECT_EQ(fader.CurrentTrack(), 2);
    AudioLogWatch log;
    // Aborted and superseded ends replay nothing.
    EXPECT_FALSE(fader.OnNotify(MCI_NOTIFY_ABORTED));
    EXPECT_FALSE(fader.OnNotify(MCI_NOTIFY_SUPERSEDED));
    EXPECT_EQ(Plays(log), 0);
    const int8_t one[] = {3};
    // A single looping entry switches to track 3 after the fade, and its successful end plays
    // track 3 again; that makes two plays.
    fader.SetPlaylist(one, 1, true);
    fader.FadeTick();  // to volume 0
    fader.FadeTick();  // past it: the fade has ended
    EXPECT_EQ(fader.CurrentTrack(), 3);
    EXPECT_TRUE(fader.OnNotify(MCI_NOTIFY_SUCCESSFUL));
    EXPECT_EQ(Plays(log), 2);
    EXPECT_EQ(fader.CurrentTrack(), 3);
}

// Stopped (the music mode's next track, shown without playing), the track fades out; when it
// ends before the fade has, nothing is played again: there is no track 0.
TEST_F(FaderTest, ATrackEndingWhileAStopFadesItOutPlaysNothing) {
    CdAudioFader fader;
    fader.SetFadeStep(-65536);
    fader.Play(2, 0, true);
    fader.FadeTick();
    // A slower step keeps the stop's fade running when the track's end arrives.
    fader.SetFadeStep(-16384);
    fader.Stop();
    AudioLogWatch log;
    EXPECT_TRUE(fader.OnNotify(MCI_NOTIFY_SUCCESSFUL));
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("track 0"), std::string::npos) << line;
    EXPECT_EQ(Plays(log), 0);
    EXPECT_EQ(fader.CurrentTrack(), 0);
}

TEST_F(FaderTest, NoPlayIsSentWithoutALengthAndATrackOfNoLengthIsRefused) {
    CdAudioFader fader;
    AudioLogWatch log;
    // Track 7 has no file and track 5 has no length, so both are refused before any play command.
    EXPECT_FALSE(fader.PlayTrack(7, 0, true));
    EXPECT_FALSE(fader.PlayTrack(5, 0, true));
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("mci send \"play"), std::string::npos) << line;
    fader.Play(5, 0, true);
    fader.FadeTick();
    fader.FadeTick();
    EXPECT_EQ(Plays(log), 0);
}

TEST_F(FaderTest, TheSavedVolumesAreBackAfterTheEndAlsoAfterAFadeToSilence) {
    {
        CdAudioFader fader;
        fader.Mixer().SaveVolumes();
        fader.FadeTick();
        ASSERT_EQ(CdVolume(), (std::array<DWORD, 2>{0, 0}));
    }
    // The destructor puts back the saved values even though the line was left at zero.
    EXPECT_EQ(CdVolume(), (std::array<DWORD, 2>{65535, 65535}));
}

TEST(FaderWithoutDisc, PlaysFailButTheFadeStillTimesTheSwitch) {
    // With scanning off no drive is found, so the open is still sent after the two ticks but no
    // play follows.
    ScopedEnv none("KOV_CDROM_SCAN", "0");
    CdAudioFader fader;
    EXPECT_EQ(fader.Drive(), "");
    fader.Play(2, 0, false);
    AudioLogWatch log;
    for (int i = 0; i < 2; ++i) fader.FadeTick();
    EXPECT_TRUE(log.Has("mci send \"open cdaudio! alias bgm\" 263"));
    EXPECT_FALSE(log.Has("mci play "));
}

}  // namespace
