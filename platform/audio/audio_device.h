#pragma once
// The one audio device that DirectSound and MCI share: SDL_mixer at 44100 Hz, signed
// 16-bit, stereo, no changes allowed, 16 channels. It opens for its first user and closes
// after its last; SDL's signal handlers stay off (the program keeps SIGINT and SIGTERM).
// When no device can be opened every user reports "no driver" and the program stays
// silent; the video side never depends on it.

#include <mutex>

inline constexpr int kAudioRate = 44100;
inline constexpr int kAudioChannels = 2;
inline constexpr int kMixerChannels = 16;

// True when the device is open (opening it for this user); false when none can be.
bool AcquireAudioDevice();
void ReleaseAudioDevice();
bool AudioDeviceOpen();

// The state the audio thread's callbacks share with the program's thread. Lock order:
// SDL's audio lock (held around the callbacks), then this one; so no SDL_mixer call is
// made while holding it.
std::mutex& AudioStateMutex();
