// The sound bank on SDL's dummy audio driver with WAV entries written by Python's wave
// module: the eight rotating slots, the failure rules, and the silent bank without
// DirectSound.

#include <gtest/gtest.h>

#include <string>

#include "engine/sound/sound_effect_bank.h"
#include "tests/support/audio_log_watch.h"
#include "tests/support/wave_files.h"

namespace {

HWND Window() { return reinterpret_cast<HWND>(1); }

class SoundBankTest : public ::testing::Test {
protected:
    void SetUp() override {
        AddWave("SHORT.WAV", ToneWave{0.05, 22050, 1, 16, 880});
        AddWave("LONG.WAV", ToneWave{3.0, 11025, 2, 8, 220});
        const std::string noData = std::string("RIFF\x04\0\0\0WAVE", 12);
        archive_.WriteBytes("NODATA.WAV", noData.data(), static_cast<int32_t>(noData.size()));
    }

    void AddWave(const std::string& name, const ToneWave& wave) {
        TempDir dir;
        ASSERT_TRUE(WriteWaveFile(dir.File("x.wav"), wave));
        std::string bytes;
        ASSERT_TRUE(ReadFileBytes(dir.File("x.wav"), bytes));
        archive_.WriteBytes(name, bytes.data(), static_cast<int32_t>(bytes.size()));
    }

    ArchiveFile archive_;
    SoundEffectBank bank_;
};

TEST_F(SoundBankTest, LoadsRotateThroughEightSlotsAndTheNinthReplacesTheFirst) {
    ASSERT_TRUE(bank_.CreateDirectSound(Window()));
    EXPECT_EQ(bank_.SlotIndex(), 0);
    const int order[] = {1, 2, 3, 4, 5, 6, 7, 0};
    ASSERT_TRUE(bank_.PlayEntry(archive_, "LONG.WAV"));
    ASSERT_EQ(bank_.SlotIndex(), 1);
    ASSERT_TRUE(bank_.PlayCurrent(0));
    DWORD status = 0;
    bank_.Slot(1).Buffer()->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING);
    for (int i = 1; i < 8; ++i) {
        ASSERT_TRUE(bank_.PlayEntry(archive_, "SHORT.WAV"));
        EXPECT_EQ(bank_.SlotIndex(), order[i]);
    }
    const WAVEFORMATEX& f = bank_.Slot(1).Format();
    EXPECT_EQ(f.nChannels, 2);
    EXPECT_EQ(f.nSamplesPerSec, 11025u);
    EXPECT_EQ(f.wBitsPerSample, 8);
    EXPECT_EQ(f.cbSize, 0);
    AudioLogWatch log;
    ASSERT_TRUE(bank_.PlayEntry(archive_, "SHORT.WAV"));  // slot 1 again, while LONG plays
    EXPECT_EQ(bank_.SlotIndex(), 1);
    EXPECT_TRUE(log.Has("ds stop "));
    EXPECT_TRUE(log.Has("ds release "));
    EXPECT_EQ(bank_.Slot(1).Format().nChannels, 1);
}

TEST_F(SoundBankTest, AFailedLoadStillAdvancesAndMayEmptyTheSlot) {
    ASSERT_TRUE(bank_.CreateDirectSound(Window()));
    ASSERT_TRUE(bank_.PlayEntry(archive_, "SHORT.WAV"));
    EXPECT_FALSE(bank_.PlayEntry(archive_, "MISSING.WAV"));
    EXPECT_EQ(bank_.SlotIndex(), 2);
    EXPECT_FALSE(bank_.PlayCurrent(0)) << "a slot never filled has no buffer";
    EXPECT_FALSE(bank_.PlayEntry(archive_, "NODATA.WAV"));
    EXPECT_EQ(bank_.SlotIndex(), 3);
    // Eight loads later slot 1 comes round again: a load that fails after parsing keeps
    // nothing of the old sound, one that fails before keeps it.
    for (int i = 0; i < 6; ++i) bank_.PlayEntry(archive_, "SHORT.WAV");
    ASSERT_EQ(bank_.SlotIndex(), 1);
    ASSERT_NE(bank_.Slot(1).Buffer(), nullptr);
}

// The SE tag's bytes take the next slot as a named entry does, so effects sound together:
// eight at once, the ninth replacing the oldest.
TEST_F(SoundBankTest, PlayWaveTakesTheNextSlotAsPlayEntryDoes) {
    ASSERT_TRUE(bank_.CreateDirectSound(Window()));
    GrowBuffer* wave = nullptr;
    ASSERT_TRUE(archive_.GetEntryData("LONG.WAV", &wave));
    AudioLogWatch log;
    ASSERT_TRUE(bank_.PlayEntry(archive_, "LONG.WAV"));
    ASSERT_TRUE(bank_.PlayCurrent(0));
    for (int i = 2; i <= 8; ++i) {
        ASSERT_TRUE(bank_.PlayWave(*wave));
        EXPECT_EQ(bank_.SlotIndex(), i % 8);
        ASSERT_TRUE(bank_.PlayCurrent(0));
    }
    for (int slot = 0; slot < 8; ++slot) {
        DWORD status = 0;
        bank_.Slot(slot).Buffer()->GetStatus(&status);
        EXPECT_EQ(status, DSBSTATUS_PLAYING) << slot;
    }
    EXPECT_EQ(log.Count("ds play "), 8);
    EXPECT_FALSE(log.Has("ds stop ")) << "no effect cut another off";
    ASSERT_TRUE(bank_.PlayWave(*wave));  // the ninth: slot 1 again, while its sound plays
    EXPECT_EQ(bank_.SlotIndex(), 1);
    EXPECT_EQ(log.Count("ds stop "), 1);
}

// A WAV that cannot be parsed still advances the index and leaves that slot's old sound.
TEST_F(SoundBankTest, AWaveThatFailsToParseAdvancesAndKeepsTheSlotsSound) {
    ASSERT_TRUE(bank_.CreateDirectSound(Window()));
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(bank_.PlayEntry(archive_, "SHORT.WAV"));
    ASSERT_EQ(bank_.SlotIndex(), 0);
    GrowBuffer* noData = nullptr;
    ASSERT_TRUE(archive_.GetEntryData("NODATA.WAV", &noData));
    const IDirectSoundBuffer* before = bank_.Slot(1).Buffer();
    EXPECT_FALSE(bank_.PlayWave(*noData));
    EXPECT_EQ(bank_.SlotIndex(), 1);
    EXPECT_EQ(bank_.Slot(1).Buffer(), before);
    EXPECT_EQ(bank_.Slot(1).Format().nSamplesPerSec, 22050u);
    AudioLogWatch log;
    ASSERT_TRUE(bank_.PlayCurrent(0));
    EXPECT_TRUE(log.WaitFor("ds end "));
    GrowBuffer none;  // no bytes at all
    EXPECT_FALSE(bank_.PlayWave(none));
    EXPECT_EQ(bank_.SlotIndex(), 2);
    EXPECT_NE(bank_.Slot(2).Buffer(), nullptr);
}

TEST_F(SoundBankTest, WithoutDirectSoundEveryLoadFailsAndNothingPlays) {
    EXPECT_FALSE(bank_.PlayEntry(archive_, "SHORT.WAV"));
    EXPECT_EQ(bank_.SlotIndex(), 1);
    EXPECT_FALSE(bank_.PlayCurrent(0));
    EXPECT_EQ(bank_.SetCooperativeLevel(Window(), DSSCL_NORMAL), -1);
}

}  // namespace
