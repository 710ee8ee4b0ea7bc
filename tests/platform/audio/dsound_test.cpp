// DirectSound over SDL_mixer on SDL's dummy audio driver: buffer formats and sizes, the one
// locked area, the CRC of the filled samples in the audio log (checked with Python's zlib),
// a sound that ends by itself against one that is stopped, and the silent "no driver" case.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/dsound.h"
#include "tests/support/audio_log_watch.h"
#include "tests/support/test_support.h"

namespace {

// nBlockAlign is bytes per frame and nAvgBytesPerSec follows from it; stereo 16-bit at 44100 gives
// 4 and 176400. Tests that need a bad format overwrite a field afterwards.
WAVEFORMATEX Pcm(WORD channels, DWORD rate, WORD bits) {
    WAVEFORMATEX f;
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = bits;
    f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    return f;
}

class DirectSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own DirectSound object, which TearDown releases even if the test
        // stops early.
        ASSERT_EQ(DirectSoundCreate(nullptr, &ds_, nullptr), DS_OK);
        EXPECT_EQ(ds_->SetCooperativeLevel(reinterpret_cast<HWND>(1), DSSCL_NORMAL), DS_OK);
    }
    void TearDown() override {
        if (ds_) ds_->Release();
    }

    // format is taken by value and lpwfxFormat points at that copy, which lives until
    // CreateSoundBuffer returns.
    HRESULT Create(WAVEFORMATEX format, DWORD bytes, IDirectSoundBuffer** out) {
        DSBUFFERDESC desc;
        desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME;
        desc.dwBufferBytes = bytes;
        desc.lpwfxFormat = &format;
        return ds_->CreateSoundBuffer(&desc, out, nullptr);
    }

    // A buffer of bytes filled with a pattern.
    IDirectSoundBuffer* Filled(WAVEFORMATEX format, DWORD bytes) {
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(Create(format, bytes, &buffer), DS_OK);
        if (!buffer) return nullptr;
        void* a1 = nullptr;
        void* a2 = nullptr;
        DWORD n1 = 0, n2 = 0;
        EXPECT_EQ(buffer->Lock(0, bytes, &a1, &n1, &a2, &n2, 0), DS_OK);
        // Only the first area is filled; a lock gives a single area, so n1 spans every byte. Byte
        // i holds i * 7 truncated to 8 bits, the same pattern the CRC test recomputes in Python.
        for (DWORD i = 0; i < n1; ++i) static_cast<uint8_t*>(a1)[i] = static_cast<uint8_t>(i * 7);
        EXPECT_EQ(buffer->Unlock(a1, n1, a2, n2), DS_OK);
        return buffer;
    }

    IDirectSound* ds_ = nullptr;
};

TEST_F(DirectSoundTest, RefusesFormatsAndSizesItCannotPlay) {
    struct Case {
        const char* what;
        WAVEFORMATEX format;
        DWORD bytes;
        HRESULT expected;
    };
    WAVEFORMATEX float32 = Pcm(2, 44100, 16);
    float32.wFormatTag = 3;
    WAVEFORMATEX badAlign = Pcm(2, 44100, 16);
    // 4 would match stereo 16-bit, so 2 makes the block align disagree with the rest of the
    // format.
    badAlign.nBlockAlign = 2;
    const Case cases[] = {
        {"mono 8-bit", Pcm(1, 11025, 8), 100, DS_OK},
        {"stereo 16-bit", Pcm(2, 44100, 16), 400, DS_OK},
        {"lowest rate", Pcm(1, 100, 8), 4, DS_OK},
        {"highest rate", Pcm(1, 100000, 16), 4, DS_OK},
        {"rate below", Pcm(1, 99, 8), 100, DSERR_BADFORMAT},
        {"rate above", Pcm(1, 100001, 8), 100, DSERR_BADFORMAT},
        {"three channels", Pcm(3, 22050, 16), 120, DSERR_BADFORMAT},
        {"24-bit", Pcm(1, 22050, 24), 120, DSERR_BADFORMAT},
        {"not PCM", float32, 400, DSERR_BADFORMAT},
        {"block align", badAlign, 400, DSERR_BADFORMAT},
        {"too small", Pcm(1, 22050, 8), 3, DSERR_INVALIDPARAM},
        {"absurd size", Pcm(2, 44100, 16), 0xFFFFFFF0u, DSERR_INVALIDPARAM},
        {"just above the largest", Pcm(2, 44100, 16), DSBSIZE_MAX + 1, DSERR_INVALIDPARAM},
    };
    for (const Case& c : cases) {
        AudioLogWatch log;
        // Set to non-null so the failure cases can show that the out pointer is reset to null.
        IDirectSoundBuffer* buffer = reinterpret_cast<IDirectSoundBuffer*>(1);
        EXPECT_EQ(Create(c.format, c.bytes, &buffer), c.expected) << c.what;
        if (c.expected == DS_OK) {
            ASSERT_NE(buffer, nullptr) << c.what;
            buffer->Release();
        } else {
            EXPECT_EQ(buffer, nullptr) << c.what;
            // A refused buffer logs "ds buffer 0" followed by the result.
            EXPECT_TRUE(log.Has("ds buffer 0 " + AudioLogResult(c.expected) + " ")) << c.what;
        }
    }
}

TEST_F(DirectSoundTest, LockGivesOneAreaInsideTheBuffer) {
    IDirectSoundBuffer* buffer = nullptr;
    ASSERT_EQ(Create(Pcm(1, 22050, 16), 1000, &buffer), DS_OK);
    void* a1 = nullptr;
    // a2 and n2 start non-empty so the test can see Lock clear them.
    void* a2 = reinterpret_cast<void*>(1);
    DWORD n1 = 0, n2 = 5;
    ASSERT_EQ(buffer->Lock(100, 900, &a1, &n1, &a2, &n2, 0), DS_OK);
    EXPECT_EQ(n1, 900u);
    EXPECT_EQ(a2, nullptr);
    EXPECT_EQ(n2, 0u);
    // Locking again before Unlock is refused.
    EXPECT_EQ(buffer->Lock(0, 10, &a1, &n1, &a2, &n2, 0), DSERR_INVALIDPARAM) << "locked twice";
    ASSERT_EQ(buffer->Unlock(a1, n1, a2, n2), DS_OK);
    // 100 + 901 runs one byte past the 1000-byte buffer; on the next line, an offset of 1000 is
    // past the end even for one byte.
    EXPECT_EQ(buffer->Lock(100, 901, &a1, &n1, &a2, &n2, 0), DSERR_INVALIDPARAM) << "past the end";
    EXPECT_EQ(buffer->Lock(1000, 1, &a1, &n1, &a2, &n2, 0), DSERR_INVALIDPARAM);
    // DSBLOCK_ENTIREBUFFER ignores the offset and size given and locks all 1000 bytes.
    ASSERT_EQ(buffer->Lock(500, 1, &a1, &n1, &a2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(n1, 1000u);
    EXPECT_EQ(buffer->Unlock(a1, n1, a2, n2), DS_OK);
    buffer->Release();
}

TEST_F(DirectSoundTest, TheFillLineCarriesTheCrcOfTheWholeBuffer) {
    AudioLogWatch log;
    IDirectSoundBuffer* buffer = Filled(Pcm(2, 22050, 16), 256);
    ASSERT_NE(buffer, nullptr);
    const ProgramResult crc = RunProgram(
        {"python3", "-c", "import zlib; print('%08x' % zlib.crc32(bytes((i * 7) & 255 for i in range(256))))"});
    ASSERT_EQ(crc.exitCode, 0);
    const std::string expected = crc.out.substr(0, 8);
    bool found = false;
    for (const std::string& line : log.Lines()) {
        // The fill line must end with the byte count 256 followed by that CRC.
        if (line.rfind("ds fill ", 0) == 0 && line.ends_with(" 256 " + expected)) found = true;
    }
    EXPECT_TRUE(found) << "no fill line with CRC " << expected;
    buffer->Release();
}

TEST_F(DirectSoundTest, ASoundEndsByItselfAndAStoppedOneDoesNot) {
    AudioLogWatch log;
    // 2205 mono 16-bit frames at 22050 Hz last 0.1 s, short enough to end while the test waits.
    IDirectSoundBuffer* shortSound = Filled(Pcm(1, 22050, 16), 2205 * 2);  // 0.1 s
    ASSERT_NE(shortSound, nullptr);
    ASSERT_EQ(shortSound->Play(0, 0, 0), DS_OK);
    DWORD status = 0;
    ASSERT_TRUE(log.WaitFor("ds end "));
    EXPECT_EQ(shortSound->GetStatus(&status), DS_OK);
    // A status of 0 means the buffer is no longer playing once its end has been logged.
    EXPECT_EQ(status, 0u);

    // 44100 frames of 4 bytes per second for 5 s, so the sound is still playing when checked and
    // only Release ends it.
    IDirectSoundBuffer* longSound = Filled(Pcm(2, 44100, 16), 44100 * 4 * 5);  // 5 s
    ASSERT_NE(longSound, nullptr);
    ASSERT_EQ(longSound->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(longSound->GetStatus(&status), DS_OK);
    EXPECT_EQ(status, DSBSTATUS_PLAYING);
    longSound->Release();  // stops it first
    // The single end line comes from the short sound; the long one is stopped, not ended.
    EXPECT_EQ(log.Count("ds end "), 1);
    EXPECT_EQ(log.Count("ds stop "), 1);
    EXPECT_EQ(log.Count("ds release "), 1);
    // The stop comes before the release, and the log names the same buffer.
    const std::vector<std::string> lines = log.Lines();
    std::string stop, release;
    for (const std::string& l : lines) {
        // 8 and 11 are the lengths of "ds stop " and "ds release ", so what is left of each line
        // names the buffer.
        if (l.rfind("ds stop ", 0) == 0) stop = l.substr(8);
        if (l.rfind("ds release ", 0) == 0) release = l.substr(11);
    }
    EXPECT_EQ(stop, release);
    shortSound->Release();
}

TEST(DirectSoundWithoutDevice, ReportsNoDriverAndGivesNoObject) {
    // Runs in a child process so the bogus SDL_AUDIODRIVER does not reach other tests; exit code 0
    // means both the error and the null object were seen.
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "bogus", 1);
            IDirectSound* ds = reinterpret_cast<IDirectSound*>(1);
            const HRESULT hr = DirectSoundCreate(nullptr, &ds, nullptr);
            std::exit(hr == DSERR_NODRIVER && ds == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
