#pragma once
// The sound effects: WAV entries of the main archive (or WAV bytes the SE tag read), each
// copied into a static DirectSound buffer and played once. Eight slots rotate, so up to
// eight effects sound at once and a ninth load replaces the oldest, even while it plays.
// Every effect is loaded and copied anew each time it is played. Without DirectSound every
// load fails at the buffer and the game stays silent.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/sound/wave_chunks.h"
#include "media/archive/archive_file.h"
#include "media/archive/grow_buffer.h"
#include "platform/audio/dsound.h"

class SoundSlot {
public:
    // Buffer description flags of every effect.
    static constexpr DWORD kBufferFlags = DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLFREQUENCY |
                                          DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS |
                                          DSBCAPS_GETCURRENTPOSITION2;

    SoundSlot() = default;
    SoundSlot(const SoundSlot&) = delete;
    SoundSlot& operator=(const SoundSlot&) = delete;
    ~SoundSlot() { Release(); }

    // The samples of a WAV image and their length; its format becomes the slot's. False
    // without a "fmt " or a "data" chunk.
    bool ParseWave(const uint8_t* image, size_t size, const uint8_t*& data, uint32_t& length);
    // Releases the old buffer (a sound still playing in it stops) and creates one of bytes
    // in the slot's format; -1 without DirectSound.
    HRESULT CreateBuffer(IDirectSound* directSound, DWORD bytes, DWORD flags);
    HRESULT Lock(DWORD offset, DWORD bytes, void** area1, DWORD* bytes1, void** area2, DWORD* bytes2, DWORD flags);
    HRESULT Unlock(void* area1, DWORD bytes1, void* area2, DWORD bytes2);
    void Release();

    IDirectSoundBuffer* Buffer() const { return buffer_; }
    const WAVEFORMATEX& Format() const { return format_; }

private:
    IDirectSoundBuffer* buffer_ = nullptr;
    WAVEFORMATEX format_;
};

class SoundEffectBank {
public:
    static constexpr int kSlots = 8;

    SoundEffectBank() = default;
    SoundEffectBank(const SoundEffectBank&) = delete;
    SoundEffectBank& operator=(const SoundEffectBank&) = delete;
    // The slots release their buffers, then DirectSound goes.
    ~SoundEffectBank();

    // Releases any DirectSound object, creates one for the default device and sets its
    // cooperative level for the window; when both succeed the slot index becomes 0.
    bool CreateDirectSound(HWND window);
    // -1 without DirectSound.
    HRESULT SetCooperativeLevel(HWND window, DWORD level);

    // The next slot (index + 1, after 7 comes 0) gets the archive's WAV entry, ready to
    // play. A failure leaves the index advanced and the slot maybe without its old sound:
    // a WAV that cannot be parsed keeps it, a failed buffer creation or lock loses it.
    bool PlayEntry(ArchiveFile& archive, std::string_view name);
    // The same for WAV bytes already read.
    bool PlayWave(const GrowBuffer& wave);
    // Plays the current slot once; false when it has no buffer or Play fails.
    bool PlayCurrent(DWORD flags);

    int32_t SlotIndex() const { return slotIndex_; }
    const SoundSlot& Slot(int index) const { return slots_[index]; }

private:
    void AdvanceSlot();
    bool LoadIntoCurrentSlot(const uint8_t* image, size_t size);

    IDirectSound* directSound_ = nullptr;
    std::array<SoundSlot, kSlots> slots_;
    int32_t slotIndex_ = 0;
};
