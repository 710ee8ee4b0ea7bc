/*
 * Counts the users of one shared SDL_mixer device, kept in a function-local Device. The first
 * successful AcquireAudioDevice opens it and the matching last ReleaseAudioDevice closes it. A
 * failed open leaves users at zero, so the next acquire tries to open again.
 */
#include "platform/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/virtual_mixer.h"

namespace {

constexpr int kChunkFrames = 1024;

struct Device {
    int users = 0;
    bool open = false;
};

Device& TheDevice() {
    static Device device;
    return device;
}

bool OpenDevice() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO | SDL_INIT_TIMER) != 0) return false;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_FLAC | MIX_INIT_MP3);
    // A failed device open undoes Mix_Init and the subsystem start, so a later retry begins from
    // nothing.
    if (Mix_OpenAudioDevice(kAudioRate, AUDIO_S16SYS, kAudioChannels, kChunkFrames, nullptr, 0) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_TIMER);
        return false;
    }
    Mix_AllocateChannels(kMixerChannels);
    ApplyMixerVolumes();
    return true;
}

void CloseDevice() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_TIMER);
}

}  // namespace

bool AcquireAudioDevice() {
    Device& device = TheDevice();
    if (device.users == 0) device.open = OpenDevice();
    if (!device.open) return false;
    ++device.users;
    return true;
}

void ReleaseAudioDevice() {
    Device& device = TheDevice();
    // A release without a matching acquire is ignored, so the count never goes below zero.
    if (device.users == 0) return;
    if (--device.users == 0) {
        CloseDevice();
        device.open = false;
    }
}

bool AudioDeviceOpen() { return TheDevice().open; }

std::mutex& AudioStateMutex() {
    static std::mutex mutex;
    return mutex;
}
