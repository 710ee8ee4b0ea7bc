/*
 * Builds DirectSound buffers on SDL_mixer. CreateSoundBuffer checks a description and allocates
 * zeroed sample memory, and Lock and Unlock let the caller write it. Play turns changed samples
 * into a Mix_Chunk and claims a free mixer channel. A channel-to-buffer table and each buffer's
 * playing_, halting_ and channel_ are touched by Play, Stop, GetStatus and the channel-finished
 * hook only under AudioStateMutex. SDL_mixer calls, which may run that hook, are made with the
 * mutex released.
 */
#include "platform/audio/dsound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_log.h"
#include "platform/audio/virtual_mixer.h"

namespace {

// The most bytes a buffer may take once converted to the device's format.
constexpr uint64_t kMostConvertedBytes = 512ull << 20;

// Which buffer plays on each channel (under AudioStateMutex).
std::array<IDirectSoundBuffer*, kMixerChannels>& ChannelOwners() {
    // Null means the channel is free. Play takes the lowest free index, and the finished hook
    // clears the slot.
    static std::array<IDirectSoundBuffer*, kMixerChannels> owners{};
    return owners;
}

// Source of buffer numbers in the log: the first buffer made is 1, and failed creations log 0.
int& BuffersMade() {
    static int made = 0;
    return made;
}

HRESULT CheckFormat(const WAVEFORMATEX* f) {
    if (!f) return DSERR_INVALIDPARAM;
    return WaveFormatProblem(*f) ? DSERR_BADFORMAT : DS_OK;
}

// Primary buffers are refused, so every buffer made here is a secondary one.
HRESULT CheckDescription(const DSBUFFERDESC* desc) {
    if (!desc || desc->dwSize != sizeof(DSBUFFERDESC)) return DSERR_INVALIDPARAM;
    if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) return DSERR_INVALIDPARAM;
    if (const HRESULT hr = CheckFormat(desc->lpwfxFormat); FAILED(hr)) return hr;
    if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX) return DSERR_INVALIDPARAM;
    return DS_OK;
}

void LogBuffer(int number, HRESULT hr, const DSBUFFERDESC* desc) {
    // A failed call may pass no description or no format; the default format then logs zeros.
    const WAVEFORMATEX none;
    const WAVEFORMATEX& f = desc && desc->lpwfxFormat ? *desc->lpwfxFormat : none;
    AudioLog("ds buffer %d %s %u %u %u %u %u %u %u", number, AudioLogResult(hr).c_str(), f.wFormatTag, f.nChannels,
             f.nSamplesPerSec, f.nAvgBytesPerSec, f.nBlockAlign, f.wBitsPerSample, desc ? desc->dwBufferBytes : 0);
}

}  // namespace

const char* WaveFormatProblem(const WAVEFORMATEX& f) {
    if (f.wFormatTag != WAVE_FORMAT_PCM) return "not PCM";
    if (f.wBitsPerSample != 8 && f.wBitsPerSample != 16) return "not 8 or 16 bits a sample";
    if (f.nChannels != 1 && f.nChannels != 2) return "neither mono nor stereo";
    if (f.nSamplesPerSec < DSBFREQUENCY_MIN || f.nSamplesPerSec > DSBFREQUENCY_MAX) {
        return "a sample rate outside 100 to 100000";
    }
    // For 16-bit stereo nBlockAlign must be 2 * 16 / 8 = 4; for 8-bit mono it must be 1.
    if (f.nBlockAlign != f.nChannels * f.wBitsPerSample / 8)
        return "a block align that is not one sample of each channel";
    return nullptr;
}

// SDL_mixer calls this when a channel stops: at the sound's end on the audio thread, or
// inside Mix_HaltChannel on the halting thread.
void DirectSoundChannelFinished(int channel) {
    if (channel < 0 || channel >= kMixerChannels) return;
    std::lock_guard<std::mutex> lock(AudioStateMutex());
    IDirectSoundBuffer*& owner = ChannelOwners()[channel];
    IDirectSoundBuffer* buffer = owner;
    owner = nullptr;
    // A channel with no recorded owner needs no bookkeeping.
    if (!buffer) return;
    buffer->playing_ = false;
    buffer->channel_ = -1;
    // Stop sets halting_ before halting, so only sounds that end by themselves log an end.
    if (!buffer->halting_) AudioLog("ds end %d", buffer->number_);
    buffer->halting_ = false;
}

HRESULT DirectSoundCreate(const GUID* device, IDirectSound** directSound, void* outer) {
    TouchAudioLog();
    HRESULT hr = DS_OK;
    // Only the default device, no aggregation and a non-null out pointer pass; on these errors
    // *directSound is left untouched.
    if (!directSound || outer || device) {
        hr = DSERR_INVALIDPARAM;
    } else if (!AcquireAudioDevice()) {
        *directSound = nullptr;
        hr = DSERR_NODRIVER;
    } else {
        // The hook is installed only once the device is open, and the destructor removes it before
        // releasing the device.
        Mix_ChannelFinished(DirectSoundChannelFinished);
        *directSound = new IDirectSound();
    }
    AudioLog("ds create %s", AudioLogResult(hr).c_str());
    return hr;
}

IDirectSound::~IDirectSound() {
    Mix_ChannelFinished(nullptr);
    ReleaseAudioDevice();
}

ULONG IDirectSound::AddRef() { return ++references_; }

ULONG IDirectSound::Release() {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT IDirectSound::SetCooperativeLevel(HWND window, DWORD level) {
    const HRESULT hr = window && level >= DSSCL_NORMAL && level <= DSSCL_WRITEPRIMARY ? DS_OK : DSERR_INVALIDPARAM;
    AudioLog("ds level %u %s", level, AudioLogResult(hr).c_str());
    return hr;
}

HRESULT IDirectSound::CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, void* outer) {
    HRESULT hr = buffer && !outer ? CheckDescription(desc) : DSERR_INVALIDPARAM;
    uint8_t* samples = nullptr;
    if (SUCCEEDED(hr)) {
        // Zero-filled, so a buffer played before its first fill plays zero bytes. On success this
        // block belongs to the buffer, which frees it.
        samples = static_cast<uint8_t*>(std::calloc(desc->dwBufferBytes, 1));
        if (!samples) hr = DSERR_OUTOFMEMORY;
    }
    if (FAILED(hr)) {
        if (buffer) *buffer = nullptr;
        LogBuffer(0, hr, desc);
        return hr;
    }
    const int number = ++BuffersMade();
    *buffer = new IDirectSoundBuffer(this, number, *desc->lpwfxFormat, samples, desc->dwBufferBytes);
    LogBuffer(number, hr, desc);
    return hr;
}

IDirectSoundBuffer::IDirectSoundBuffer(IDirectSound* owner, int number, const WAVEFORMATEX& format, uint8_t* samples,
                                       DWORD bytes)
    : owner_(owner), number_(number), format_(format), samples_(samples), bytes_(bytes) {
    // Each buffer holds a reference on its DirectSound object, dropped at the end of the
    // destructor. The device therefore stays open while any buffer exists.
    owner_->AddRef();
}

IDirectSoundBuffer::~IDirectSoundBuffer() {
    // Stopping first keeps the channel from playing chunk_ while chunk_ and the samples it points
    // at are freed.
    Stop();
    if (chunk_) Mix_FreeChunk(chunk_);
    std::free(convertedSamples_);
    std::free(samples_);
    AudioLog("ds release %d", number_);
    owner_->Release();
}

ULONG IDirectSoundBuffer::AddRef() { return ++references_; }

ULONG IDirectSoundBuffer::Release() {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT IDirectSoundBuffer::Lock(DWORD offset, DWORD bytes, void** area1, DWORD* bytes1, void** area2, DWORD* bytes2,
                                 DWORD flags) {
    // Only one lock at a time: a second Lock before Unlock fails.
    if (!area1 || !bytes1 || locked_) return DSERR_INVALIDPARAM;
    if (flags & DSBLOCK_ENTIREBUFFER) {
        offset = 0;
        bytes = bytes_;
    } else if (flags & DSBLOCK_FROMWRITECURSOR) {
        // There is no moving write cursor, so writing from it means writing from the start.
        offset = 0;
    }
    // Written as a subtraction so that offset plus bytes cannot overflow. With bytes_ 1000 and
    // offset 900, 100 bytes pass and 200 fail.
    if (offset >= bytes_ || bytes == 0 || bytes > bytes_ - offset) return DSERR_INVALIDPARAM;
    *area1 = samples_ + offset;
    *bytes1 = bytes;
    if (area2) *area2 = nullptr;
    if (bytes2) *bytes2 = 0;
    locked_ = true;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Unlock(void* area1, DWORD bytes1, void*, DWORD) {
    // area1 must point inside the buffer, and bytes1 must not run past its end.
    if (!locked_ || static_cast<uint8_t*>(area1) < samples_ || static_cast<uint8_t*>(area1) >= samples_ + bytes_ ||
        bytes1 > static_cast<DWORD>(samples_ + bytes_ - static_cast<uint8_t*>(area1))) {
        return DSERR_INVALIDPARAM;
    }
    locked_ = false;
    // The next Play that finds the buffer stopped rebuilds the chunk from the new samples.
    converted_ = false;
    if (AudioLogEnabled()) {
        // The checksum covers the whole buffer, not just the unlocked area.
        const uLong crc = crc32(crc32(0, nullptr, 0), samples_, bytes_);
        AudioLog("ds fill %d %u %08lx", number_, bytes_, static_cast<unsigned long>(crc));
    }
    return DS_OK;
}

// The samples in the device's format, in a chunk of their own.
HRESULT IDirectSoundBuffer::ConvertSamples() {
    int rate = 0, channels = 0;
    Uint16 deviceFormat = 0;
    if (!Mix_QuerySpec(&rate, &deviceFormat, &channels)) return DSERR_NODRIVER;
    // A trailing partial block is dropped: 1001 bytes of 16-bit stereo (block 4) give 250 frames
    // and 1000 source bytes.
    const Uint32 frames = bytes_ / format_.nBlockAlign;
    const Uint32 sourceBytes = frames * format_.nBlockAlign;
    SDL_AudioCVT cvt;
    const SDL_AudioFormat sourceFormat = format_.wBitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    if (SDL_BuildAudioCVT(&cvt, sourceFormat, static_cast<Uint8>(format_.nChannels),
                          static_cast<int>(format_.nSamplesPerSec), deviceFormat, static_cast<Uint8>(channels),
                          rate) < 0) {
        return DSERR_BADFORMAT;
    }
    // SDL_ConvertAudio works in place and needs len * len_mult bytes. The product is taken in 64
    // bits so it cannot wrap before the cap is checked.
    const uint64_t room = static_cast<uint64_t>(sourceBytes) *
                          static_cast<uint64_t>(cvt.len_mult > 0 ? cvt.len_mult : 1);
    if (room > kMostConvertedBytes || sourceBytes == 0) return DSERR_OUTOFMEMORY;
    auto* work = static_cast<Uint8*>(std::malloc(room));
    if (!work) return DSERR_OUTOFMEMORY;
    std::memcpy(work, samples_, sourceBytes);
    cvt.buf = work;
    cvt.len = static_cast<int>(sourceBytes);
    // When no conversion is needed, the copy already matches the device and is used as it is.
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        std::free(work);
        return DSERR_GENERIC;
    }
    const Uint32 convertedBytes = cvt.needed ? static_cast<Uint32>(cvt.len_cvt) : sourceBytes;
    // Mix_QuickLoad_RAW uses work without copying it, so work is kept in convertedSamples_ for as
    // long as the chunk lives.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(work, convertedBytes);
    if (!chunk) {
        std::free(work);
        return DSERR_OUTOFMEMORY;
    }
    // The old chunk and samples are freed only after the new chunk exists, so any failure above
    // keeps the previous conversion.
    if (chunk_) Mix_FreeChunk(chunk_);
    std::free(convertedSamples_);
    chunk_ = chunk;
    convertedSamples_ = work;
    converted_ = true;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Play(DWORD, DWORD, DWORD flags) {
    HRESULT hr = DS_OK;
    bool playing = false;
    {
        std::lock_guard<std::mutex> lock(AudioStateMutex());
        // Read under the mutex because the audio thread clears playing_ when a sound ends.
        playing = playing_;
    }
    // A playing buffer is neither converted nor restarted, and conversion runs without the mutex
    // held.
    if (!playing && !converted_) hr = ConvertSamples();
    int channel = -1;
    if (!playing && SUCCEEDED(hr)) {
        std::lock_guard<std::mutex> lock(AudioStateMutex());
        auto& owners = ChannelOwners();
        // Claiming the channel and setting playing_ in one critical section keeps two Plays from
        // taking the same channel.
        for (int c = 0; c < kMixerChannels && channel < 0; ++c) {
            if (!owners[c]) channel = c;
        }
        if (channel >= 0) {
            owners[channel] = this;
            playing_ = true;
            halting_ = false;
            channel_ = channel;
        } else {
            hr = DSERR_ALLOCATED;
        }
    }
    if (channel >= 0) {
        Mix_Volume(channel, WaveVolume128());
        // -1 repeats without end; 0 extra loops plays the chunk once.
        if (Mix_PlayChannel(channel, chunk_, (flags & DSBPLAY_LOOPING) ? -1 : 0) < 0) {
            std::lock_guard<std::mutex> lock(AudioStateMutex());
            ChannelOwners()[channel] = nullptr;
            playing_ = false;
            channel_ = -1;
            hr = DSERR_GENERIC;
        }
    }
    AudioLog("ds play %d %u %s", number_, flags, AudioLogResult(hr).c_str());
    return hr;
}

HRESULT IDirectSoundBuffer::Stop() {
    int channel = -1;
    {
        std::lock_guard<std::mutex> lock(AudioStateMutex());
        // Only a playing buffer has a channel to halt; a stopped one returns DS_OK without
        // logging.
        if (playing_) {
            halting_ = true;
            channel = channel_;
        }
    }
    if (channel < 0) return DS_OK;
    // Called without the mutex: Mix_HaltChannel runs DirectSoundChannelFinished on this thread,
    // which takes AudioStateMutex and clears playing_, channel_ and halting_.
    Mix_HaltChannel(channel);
    AudioLog("ds stop %d", number_);
    return DS_OK;
}

HRESULT IDirectSoundBuffer::GetStatus(DWORD* status) {
    if (!status) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(AudioStateMutex());
    *status = playing_ ? DSBSTATUS_PLAYING : 0;
    return DS_OK;
}
