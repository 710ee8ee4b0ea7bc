// A track really sounds: MCI plays a music-disc track on SDL's disk audio driver, and the
// tone of the track is found in the samples the driver wrote.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/mci.h"
#include "tests/support/audio_log_watch.h"
#include "tests/support/wave_files.h"

TEST(DiskAudio, ATrackPlayedThroughMciReachesTheDevice) {
    TempDir disc;
    ASSERT_TRUE(WriteFileBytes(disc.File("KOV001"), ""));
    ASSERT_TRUE(WriteWaveFile(disc.File("Track02.wav"), ToneWave{0.5, 22050, 2, 16, 523.25}));
    const std::string output = disc.File("out.raw");
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "disk", 1);
            setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
            setenv("KOV_CDROM_D", disc.Path().c_str(), 1);
            AudioLogWatch log;
            bool ok = mciSendStringA("open cdaudio!D: alias bgm", nullptr, 0, nullptr) == 0 &&
                      mciSendStringA("set bgm time format tmsf", nullptr, 0, nullptr) == 0 &&
                      mciSendStringA("play bgm from 2:0:0:0", nullptr, 0, nullptr) == 0 && log.WaitFor("mci end ");
            ok = mciSendStringA("close bgm", nullptr, 0, nullptr) == 0 && ok;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_GT(StrongestToneShare(output, 523.25), 0.8);
    EXPECT_LT(StrongestToneShare(output, 700.0), 0.1);
}
