// MCI CD audio from a music-disc folder (tracks written by Python's wave module) on SDL's
// dummy audio driver: the command strings and their replies, errors for everything else,
// and MM_MCINOTIFY for a track that ends by itself against one that a command halted.

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "platform/audio/drive_type.h"
#include "platform/audio/mci.h"
#include "platform/audio/music_disc.h"
#include "tests/support/audio_log_watch.h"
#include "tests/support/wave_files.h"
#include "tests/support/window_fixture.h"

namespace {

class MciTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // An empty file named kov001 at the disc root; the drive test expects HasMusicDiscMarker
        // to hold for this folder.
        ASSERT_TRUE(WriteFileBytes(disc_.File("kov001"), ""));
        ASSERT_EQ(mkdir(disc_.File("MUSIC").c_str(), 0777), 0);
        // One second of tone, the track that the replies measure as 00:01:00 in minutes, seconds
        // and 75ths of a second.
        ASSERT_TRUE(WriteWaveFile(disc_.File("Track02.wav"), ToneWave{1.0, 22050, 2, 16, 440}));
        // A track in a subfolder, with different letter case in its name and extension; 0.2 s is
        // 15 frames of 1/75 s, hence the reply 00:00:15.
        ASSERT_TRUE(WriteWaveFile(disc_.File("MUSIC/track03.WAV"), ToneWave{0.2, 11025, 1, 8, 300}));
        // FindDiscTracks still lists this as track 4, yet asking for its length gives
        // MCIERR_OUTOFRANGE.
        ASSERT_TRUE(WriteWaveFile(disc_.File("Track04.ogg"), ToneWave{0.0, 22050, 1, 16, 0}));  // no frames, wrong name
        window = CreateRecordedWindow();
    }
    void TearDown() override {
        // Closes the alias in case a test left it open; a test that already closed it gets an
        // error, which is ignored.
        Send("close bgm");
        WindowTest::TearDown();
    }

    MCIERROR Send(const std::string& command, std::string* reply = nullptr) {
        // Prefilled so a test can tell whether mciSendStringA wrote a reply at all.
        char buffer[256] = "untouched";
        const MCIERROR e = mciSendStringA(command.c_str(), buffer, sizeof buffer, window);
        if (reply) *reply = buffer;
        return e;
    }
    void OpenDisc() {
        // A fatal assertion here returns only from OpenDisc, not from the calling test, so each
        // test calls this first and later commands then fail on their own if the open failed.
        ASSERT_EQ(Send("open cdaudio!D: alias bgm"), 0u);
        ASSERT_EQ(Send("set bgm time format tmsf"), 0u);
    }
    // Dispatches messages until a notification arrives or the deadline passes.
    std::vector<WPARAM> WaitForNotify(double seconds = 10.0) {
        // With the default 10 s this polls 1001 times, 10 ms apart, stopping at the first
        // MM_MCINOTIFY; on timeout the result is empty.
        for (int i = 0; i <= static_cast<int>(seconds * 100); ++i) {
            DispatchAll();
            if (!Received(MM_MCINOTIFY).empty()) break;
            usleep(10000);
        }
        std::vector<WPARAM> flags;
        // Returns every notification received so far, not just the first, so a duplicate shows in
        // the count.
        for (const ReceivedMessage& m : Received(MM_MCINOTIFY)) flags.push_back(m.wParam);
        return flags;
    }

    TempDir disc_;
    // Members are built in declaration order, so disc_ must stay above this line; the variable
    // points drive D: at the temporary folder.
    ScopedEnv drive_{"KOV_CDROM_D", disc_.Path()};
};

TEST_F(MciTest, TheDriveIsACdRomAndTheDiscListsItsTracks) {
    EXPECT_EQ(GetDriveTypeA("D:"), DRIVE_CDROM);
    // Lower case and a trailing backslash name the same root; a path below the root, as in D:\x,
    // gives DRIVE_NO_ROOT_DIR.
    EXPECT_EQ(GetDriveTypeA("d:\\"), DRIVE_CDROM);
    EXPECT_EQ(GetDriveTypeA("C:"), DRIVE_FIXED);
    EXPECT_EQ(GetDriveTypeA("E:"), DRIVE_NO_ROOT_DIR);
    EXPECT_EQ(GetDriveTypeA("D:\\x"), DRIVE_NO_ROOT_DIR);
    EXPECT_TRUE(HasMusicDiscMarker(disc_.Path()));
    const std::vector<DiscTrack> tracks = FindDiscTracks(disc_.Path());
    ASSERT_EQ(tracks.size(), 3u);
    EXPECT_EQ(tracks[0].number, 2);
    EXPECT_EQ(tracks[1].relative, "MUSIC/track03.WAV");
    EXPECT_EQ(tracks[2].number, 4);
}

TEST_F(MciTest, CommandsAndTheirReplies) {
    struct Case {
        const char* command;
        MCIERROR error;
        const char* reply;  // null: the buffer stays as it was
    };
    // The rows run in order against one device, so each depends on the state the rows above left:
    // nothing is open until the fourth row, play needs the tmsf time format set first, and the
    // last rows close it.
    const Case cases[] = {
        {"status bgm length track 2", MCIERR_INVALID_DEVICE_NAME, nullptr},
        {"open cdaudio!E: alias bgm", MCIERR_INVALID_DEVICE_NAME, nullptr},
        {"open cdaudio! alias bgm", MCIERR_INVALID_DEVICE_NAME, nullptr},
        {"open cdaudio!D: alias bgm", 0, ""},
        {"open cdaudio!D: alias bgm", MCIERR_DUPLICATE_ALIAS, nullptr},
        {"STATUS BGM LENGTH TRACK 2", 0, "00:01:00"},
        {"status bgm length track 3", 0, "00:00:15"},
        {"status bgm length track 4", MCIERR_OUTOFRANGE, nullptr},
        {"status bgm length track 5", MCIERR_OUTOFRANGE, nullptr},
        {"status bgm length track x", MCIERR_BAD_INTEGER, nullptr},
        {"status bgm position", MCIERR_UNRECOGNIZED_KEYWORD, nullptr},
        {"play bgm from 2:0:0:0 to 2:00:01:00", MCIERR_BAD_TIME_FORMAT, nullptr},
        {"set bgm time format milliseconds", MCIERR_BAD_TIME_FORMAT, nullptr},
        {"set bgm time format tmsf", 0, ""},
        {"play bgm from 2:0:0:0 to 3:00:00:10", MCIERR_OUTOFRANGE, nullptr},
        {"play bgm from 2:0:0:0 to 2:00:01:01", MCIERR_OUTOFRANGE, nullptr},
        {"play bgm from 2:0:60:0", MCIERR_OUTOFRANGE, nullptr},
        {"play bgm from 2:0:0:75", MCIERR_OUTOFRANGE, nullptr},
        {"play bgm from 2:0:1:0 to 2:0:1:0", MCIERR_OUTOFRANGE, nullptr},
        {"play bgm from 2:0:0:0 to 2:", MCIERR_BAD_INTEGER, nullptr},
        {"play bgm to 2:0:1:0", MCIERR_MISSING_PARAMETER, nullptr},
        {"play bgm from 2:0:0:0 to 2:00:01:00 wait", MCIERR_UNRECOGNIZED_KEYWORD, nullptr},
        {"play bgm from 2:0:0:0 to 2:00:01:00", 0, ""},
        {"stop bgm", 0, ""},
        {"pause bgm", MCIERR_UNRECOGNIZED_COMMAND, nullptr},
        {"", MCIERR_UNRECOGNIZED_COMMAND, nullptr},
        {"close other", MCIERR_INVALID_DEVICE_NAME, nullptr},
        {"close bgm", 0, ""},
        {"stop bgm", MCIERR_INVALID_DEVICE_NAME, nullptr},
    };
    for (const Case& c : cases) {
        // A new watch for each row, so the log line is looked for per command.
        AudioLogWatch log;
        std::string reply;
        EXPECT_EQ(Send(c.command, &reply), c.error) << c.command;
        // A failed command must leave the buffer as it was, while a successful one without data
        // writes an empty string.
        EXPECT_EQ(reply, c.reply ? c.reply : "untouched") << c.command;
        // For example, the row for track 3 must log: mci send "status bgm length track 3" 0
        // "00:00:15"; a failing row logs empty quotes.
        const std::string expected = "mci send \"" + std::string(c.command) + "\" " + std::to_string(c.error) + " \"" +
                                     (c.reply ? c.reply : "") + "\"";
        EXPECT_TRUE(log.Has(expected)) << expected;
    }
}

TEST_F(MciTest, AReplyThatDoesNotFitIsAnError) {
    OpenDisc();
    char small[4] = "abc";
    // The reply 00:01:00 needs 9 bytes with its terminator, more than 4, so the call fails and the
    // buffer must stay "abc".
    EXPECT_EQ(mciSendStringA("status bgm length track 2", small, sizeof small, window), MCIERR_PARAM_OVERFLOW);
    EXPECT_STREQ(small, "abc");
}

TEST_F(MciTest, ATrackThatEndsByItselfNotifiesSuccess) {
    OpenDisc();
    AudioLogWatch log;
    // 15 frames at 75 per second is 200 ms, the whole of the 0.2 s track 3.
    ASSERT_EQ(Send("play bgm from 3:0:0:0 to 3:00:00:15 notify"), 0u);
    bool logged = false;
    for (const std::string& line : log.Lines()) {
        // The rfind at position 0 checks only the prefix; the play is logged with the track
        // number, its path relative to the disc and its span from 0 to 200 ms.
        logged |= line.rfind("mci play ", 0) == 0 && line.ends_with(" 3 \"MUSIC/track03.WAV\" 0 200");
    }
    EXPECT_TRUE(logged);
    const std::vector<WPARAM> flags = WaitForNotify();
    ASSERT_EQ(flags.size(), 1u);
    EXPECT_EQ(flags[0], MCI_NOTIFY_SUCCESSFUL);
    EXPECT_TRUE(log.Has("mci end "));
    // 1 is the value of MCI_NOTIFY_SUCCESSFUL.
    EXPECT_TRUE(log.Has("mci notify 1 "));
}

TEST_F(MciTest, AnEndPositionBeforeTheTrackEndCountsAsItsEnd) {
    OpenDisc();
    AudioLogWatch log;
    // 10 frames is about 133 ms of a one-second track; reaching that end point counts as ending by
    // itself.
    ASSERT_EQ(Send("play bgm from 2:0:0:0 to 2:00:00:10 notify"), 0u);
    const std::vector<WPARAM> flags = WaitForNotify();
    ASSERT_EQ(flags.size(), 1u);
    EXPECT_EQ(flags[0], MCI_NOTIFY_SUCCESSFUL);
}

TEST_F(MciTest, AHaltedPlayIsAbortedOrSupersededAndNeverEnds) {
    OpenDisc();
    AudioLogWatch log;
    ASSERT_EQ(Send("play bgm from 2:0:0:0 to 2:00:01:00 notify"), 0u);
    // The second play with notify supersedes the first, which must then notify
    // MCI_NOTIFY_SUPERSEDED.
    ASSERT_EQ(Send("play bgm from 2:0:0:0 to 2:00:01:00 notify"), 0u);
    ASSERT_EQ(Send("stop bgm"), 0u);
    // Without notify this play and the close after it add no notification, so exactly two are
    // expected, in the order their plays were halted.
    ASSERT_EQ(Send("play bgm from 2:0:0:0 to 2:00:01:00"), 0u);
    ASSERT_EQ(Send("close bgm"), 0u);
    // A single dispatch suffices: the halted plays' notifications are expected to be queued by the
    // time the commands return.
    DispatchAll();
    std::vector<WPARAM> flags;
    for (const ReceivedMessage& m : Received(MM_MCINOTIFY)) flags.push_back(m.wParam);
    EXPECT_EQ(flags, (std::vector<WPARAM>{MCI_NOTIFY_SUPERSEDED, MCI_NOTIFY_ABORTED}));
    EXPECT_FALSE(log.Has("mci end "));
}

// Stops that land just before, at and after a short track's end: each play notifies once,
// either as ended or as aborted.
TEST_F(MciTest, AStopAtTheTrackEndNotifiesExactlyOnce) {
    OpenDisc();
    // Twelve delays, 150 to 260 ms, around the 200 ms end of track 3.
    for (int delayMs = 150; delayMs <= 260; delayMs += 10) {
        ClearReceived();
        ASSERT_EQ(Send("play bgm from 3:0:0:0 notify"), 0u);
        usleep(static_cast<useconds_t>(delayMs) * 1000);
        ASSERT_EQ(Send("stop bgm"), 0u);
        const std::vector<WPARAM> flags = WaitForNotify();
        ASSERT_EQ(flags.size(), 1u) << delayMs << " ms";
        EXPECT_TRUE(flags[0] == MCI_NOTIFY_SUCCESSFUL || flags[0] == MCI_NOTIFY_ABORTED) << flags[0];
        // A second dispatch after the wait catches a late duplicate that would make the count 2.
        DispatchAll();
        EXPECT_EQ(Received(MM_MCINOTIFY).size(), 1u) << delayMs << " ms";
    }
}

TEST(MciWithoutDevice, OpenReportsNoDriver) {
    TempDir disc;
    ScopedEnv drive("KOV_CDROM_D", disc.Path());
    // A death test runs the body in a child process, so setting SDL_AUDIODRIVER there leaves the
    // other tests' audio alone; exit code 0 means the expected error came back.
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "bogus", 1);
            std::exit(
                mciSendStringA("open cdaudio!D: alias bgm", nullptr, 0, nullptr) == MCIERR_CANNOT_LOAD_DRIVER ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
