/*
 * Loads a WAV image into one of the bank's rotating slots. The slot parses the chunks and keeps
 * the format, then gets a fresh static buffer of the data's length, and the samples are copied in
 * under a lock. PlayEntry and PlayWave advance the index and load. PlayCurrent then plays
 * whichever slot the index names, so it must follow a successful load to play that sound.
 */
#include "engine/sound/sound_effect_bank.h"

#include <cstring>

bool SoundSlot::ParseWave(const uint8_t* image, size_t size, const uint8_t*& data, uint32_t& length) {
    const WaveChunks chunks = WalkWaveChunks(image, size);
    // The slot's format changes only when both chunks are found.
    if (!chunks.hasFormat || !chunks.hasData) return false;
    format_ = chunks.format;
    // The returned pointer aims into image, which must stay valid until the copy is done.
    data = image + chunks.dataOffset;
    // A data length beyond 32 bits is cut to 0xFFFFFFFF, the largest DWORD buffer size.
    length = static_cast<uint32_t>(chunks.dataLength > 0xFFFFFFFFu ? 0xFFFFFFFFu : chunks.dataLength);
    return true;
}

HRESULT SoundSlot::CreateBuffer(IDirectSound* directSound, DWORD bytes, DWORD flags) {
    // The old buffer goes first, so even a failed creation leaves the slot empty.
    Release();
    if (!directSound) return -1;
    DSBUFFERDESC desc;
    desc.dwFlags = flags;
    desc.dwBufferBytes = bytes;
    desc.lpwfxFormat = &format_;
    return directSound->CreateSoundBuffer(&desc, &buffer_, nullptr);
}

HRESULT SoundSlot::Lock(DWORD offset, DWORD bytes, void** area1, DWORD* bytes1, void** area2, DWORD* bytes2,
                        DWORD flags) {
    return buffer_ ? buffer_->Lock(offset, bytes, area1, bytes1, area2, bytes2, flags) : -1;
}

HRESULT SoundSlot::Unlock(void* area1, DWORD bytes1, void* area2, DWORD bytes2) {
    return buffer_ ? buffer_->Unlock(area1, bytes1, area2, bytes2) : -1;
}

void SoundSlot::Release() {
    if (buffer_) buffer_->Release();
    // Nulling the pointer makes a repeated Release do nothing.
    buffer_ = nullptr;
}

SoundEffectBank::~SoundEffectBank() {
    for (SoundSlot& slot : slots_) slot.Release();
    if (directSound_) directSound_->Release();
}

bool SoundEffectBank::CreateDirectSound(HWND window) {
    // Buffers made by the previous DirectSound object are released before that object is.
    for (SoundSlot& slot : slots_) slot.Release();
    if (directSound_) directSound_->Release();
    directSound_ = nullptr;
    if (FAILED(DirectSoundCreate(nullptr, &directSound_, nullptr))) return false;
    // A failed cooperative level keeps the new object but leaves the slot index unchanged.
    if (FAILED(SetCooperativeLevel(window, DSSCL_NORMAL))) return false;
    slotIndex_ = 0;
    return true;
}

HRESULT SoundEffectBank::SetCooperativeLevel(HWND window, DWORD level) {
    return directSound_ ? directSound_->SetCooperativeLevel(window, level) : -1;
}

bool SoundEffectBank::PlayEntry(ArchiveFile& archive, std::string_view name) {
    // The index moves before any check, so even a missing entry moves the rotation on.
    AdvanceSlot();
    GrowBuffer* entry = nullptr;
    if (!archive.GetEntryData(name, &entry) || entry->Size() < 0) return false;
    return LoadIntoCurrentSlot(entry->Data(), static_cast<size_t>(entry->Size()));
}

bool SoundEffectBank::PlayWave(const GrowBuffer& wave) {
    AdvanceSlot();
    if (wave.Size() < 0) return false;
    return LoadIntoCurrentSlot(wave.Data(), static_cast<size_t>(wave.Size()));
}

// Example: 3 becomes 4, and 7 becomes 0.
void SoundEffectBank::AdvanceSlot() { slotIndex_ = slotIndex_ + 1 >= kSlots ? 0 : slotIndex_ + 1; }

bool SoundEffectBank::LoadIntoCurrentSlot(const uint8_t* image, size_t size) {
    SoundSlot& slot = slots_[slotIndex_];
    const uint8_t* data = nullptr;
    uint32_t length = 0;
    if (!slot.ParseWave(image, size, data, length)) return false;
    if (FAILED(slot.CreateBuffer(directSound_, length, SoundSlot::kBufferFlags))) return false;
    void* area1 = nullptr;
    void* area2 = nullptr;
    DWORD bytes1 = 0, bytes2 = 0;
    if (FAILED(slot.Lock(0, length, &area1, &bytes1, &area2, &bytes2, 0))) return false;
    // At most length bytes, and no more than the first locked area holds.
    std::memcpy(area1, data, bytes1 < length ? bytes1 : length);
    slot.Unlock(area1, bytes1, area2, bytes2);
    return true;
}

bool SoundEffectBank::PlayCurrent(DWORD flags) {
    IDirectSoundBuffer* buffer = slots_[slotIndex_].Buffer();
    return buffer && SUCCEEDED(buffer->Play(0, 0, flags));
}
