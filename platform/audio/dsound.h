#pragma once
// DirectSound over SDL_mixer chunks: static secondary buffers of PCM samples, filled
// through Lock and Unlock and played on one of the device's free channels. A buffer's
// samples are converted to the device's format once, at the first Play after they were
// written. Objects are made with new, start with one reference and delete themselves on
// their last Release; a buffer keeps its DirectSound object (and so the device) alive.

#include <cstddef>
#include <cstdint>

#include "platform/win_types.h"

inline constexpr HRESULT MakeDirectSoundResult(DWORD code) { return static_cast<HRESULT>(0x88780000u | code); }
inline constexpr HRESULT DS_OK = S_OK;
inline constexpr HRESULT DSERR_GENERIC = E_FAIL;
inline constexpr HRESULT DSERR_INVALIDPARAM = E_INVALIDARG;
inline constexpr HRESULT DSERR_OUTOFMEMORY = E_OUTOFMEMORY;
inline constexpr HRESULT DSERR_ALLOCATED = MakeDirectSoundResult(10);
inline constexpr HRESULT DSERR_INVALIDCALL = MakeDirectSoundResult(50);
inline constexpr HRESULT DSERR_BADFORMAT = MakeDirectSoundResult(100);
inline constexpr HRESULT DSERR_NODRIVER = MakeDirectSoundResult(120);

inline constexpr DWORD DSSCL_NORMAL = 1;
inline constexpr DWORD DSSCL_PRIORITY = 2;
inline constexpr DWORD DSSCL_EXCLUSIVE = 3;
inline constexpr DWORD DSSCL_WRITEPRIMARY = 4;

inline constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x00000001;
inline constexpr DWORD DSBCAPS_STATIC = 0x00000002;
inline constexpr DWORD DSBCAPS_LOCSOFTWARE = 0x00000008;
inline constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x00000020;
inline constexpr DWORD DSBCAPS_CTRLPAN = 0x00000040;
inline constexpr DWORD DSBCAPS_CTRLVOLUME = 0x00000080;
inline constexpr DWORD DSBCAPS_GLOBALFOCUS = 0x00008000;
inline constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x00010000;

inline constexpr DWORD DSBPLAY_LOOPING = 0x00000001;
inline constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x00000001;
inline constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x00000002;
inline constexpr DWORD DSBSTATUS_PLAYING = 0x00000001;

inline constexpr DWORD DSBSIZE_MIN = 4;
inline constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;
inline constexpr DWORD DSBFREQUENCY_MIN = 100;
inline constexpr DWORD DSBFREQUENCY_MAX = 100000;

inline constexpr WORD WAVE_FORMAT_PCM = 1;

struct WAVEFORMATEX {
    WORD wFormatTag = 0;
    WORD nChannels = 0;
    DWORD nSamplesPerSec = 0;
    DWORD nAvgBytesPerSec = 0;
    WORD nBlockAlign = 0;
    WORD wBitsPerSample = 0;
    WORD cbSize = 0;
};

// Why a buffer of that format cannot be made (the sample layouts the buffers play: PCM of 8
// or 16 bits, mono or stereo, 100 to 100000 samples a second, a block of one sample of each
// channel), or null when it can.
const char* WaveFormatProblem(const WAVEFORMATEX& format);

struct DSBUFFERDESC {
    DWORD dwSize = sizeof(DSBUFFERDESC);
    DWORD dwFlags = 0;
    DWORD dwBufferBytes = 0;
    DWORD dwReserved = 0;
    WAVEFORMATEX* lpwfxFormat = nullptr;
    GUID guid3DAlgorithm;
};

class IDirectSound;
struct Mix_Chunk;

class IDirectSoundBuffer {
public:
    ULONG AddRef();
    // The last reference stops the sound first.
    ULONG Release();
    // One area: ENTIREBUFFER, or offset and bytes inside the buffer (the second area is
    // always empty).
    HRESULT Lock(DWORD offset, DWORD bytes, void** area1, DWORD* bytes1, void** area2, DWORD* bytes2, DWORD flags);
    HRESULT Unlock(void* area1, DWORD bytes1, void* area2, DWORD bytes2);
    // Plays from the start (DSBPLAY_LOOPING: again and again); a playing buffer goes on.
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags);
    HRESULT Stop();
    HRESULT GetStatus(DWORD* status);

private:
    friend class IDirectSound;
    friend void DirectSoundChannelFinished(int channel);
    IDirectSoundBuffer(IDirectSound* owner, int number, const WAVEFORMATEX& format, uint8_t* samples, DWORD bytes);
    ~IDirectSoundBuffer();
    HRESULT ConvertSamples();

    ULONG references_ = 1;
    IDirectSound* owner_;
    int number_;
    WAVEFORMATEX format_;
    uint8_t* samples_;
    DWORD bytes_;
    bool locked_ = false;
    bool converted_ = false;
    uint8_t* convertedSamples_ = nullptr;
    Mix_Chunk* chunk_ = nullptr;
    // Shared with the audio thread, under AudioStateMutex.
    bool playing_ = false;
    bool halting_ = false;
    int channel_ = -1;
};

class IDirectSound {
public:
    ULONG AddRef();
    ULONG Release();
    HRESULT SetCooperativeLevel(HWND window, DWORD level);
    // Static secondary buffers of 1 or 2 channels, 8-bit unsigned or 16-bit signed PCM at
    // 100..100000 Hz, block align = channels x bits / 8, DSBSIZE_MIN..DSBSIZE_MAX bytes.
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, void* outer);

private:
    friend HRESULT DirectSoundCreate(const GUID*, IDirectSound**, void*);
    IDirectSound() = default;
    ~IDirectSound();

    ULONG references_ = 1;
};

// The default device only (a null GUID). DSERR_NODRIVER without an audio device.
HRESULT DirectSoundCreate(const GUID* device, IDirectSound** directSound, void* outer);
