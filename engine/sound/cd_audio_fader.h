#pragma once
// The CD player with fades: changing the music fades the current track out by scaling the
// mixer's compact-disc volume, frame by frame, then starts the new track at full volume.
// The fader never fades in. Its tick runs first in every frame.

#include <cstdint>
#include <span>

#include "engine/sound/cd_audio_player.h"
#include "engine/sound/mixer_volume.h"

class CdAudioFader : public CdAudioPlayer {
public:
    static constexpr int32_t kFullVolume = 0x10000;
    // A full-volume track fades out in 40 frames.
    static constexpr int32_t kDefaultFadeStep = -1639;
    static constexpr int32_t kFirstMusicTrack = 2;
    static constexpr int32_t kLastMusicTrack = 99;
    static constexpr int32_t kMostPlaylistCount = 100;
    static constexpr int32_t kOverlongPlaylistCount = 16;

    // Stops the music; then the mixer's volumes are put back, and the device stopped again
    // and closed.
    ~CdAudioFader() override;

    // A track other than the current one: fades out, then plays it from start seconds.
    bool Play(int32_t track, int32_t startSeconds, bool loop);
    // Fades out, then plays random entries of the list. A count above 100 counts 16; at most
    // 100 bytes, and no more than the list holds, are copied.
    bool SetPlaylist(std::span<const int8_t> tracks, int32_t count, bool loop);
    // Fades out to silence.
    bool Stop() override;
    // The fade-out step, a negative amount of 0x10000 a frame; 0 or more is ignored.
    void SetFadeStep(int32_t step);
    // Starts the fade-out.
    virtual bool StartFade();
    // After a fade-out: plays a random playlist entry, or the current track from its start
    // position.
    virtual bool Resume();
    // Once a frame: steps the fade; at its end stops the device, gives the mixer full
    // volume and resumes (or stays silent when there is nothing to play).
    virtual bool FadeTick();

    MixerVolume& Mixer() { return mixer_; }
    int32_t Volume() const { return volume_; }
    int32_t CurrentStep() const { return currentStep_; }
    int32_t FadeStep() const { return fadeStep_; }
    int32_t LastMixerVolume() const { return lastVolume_; }
    // The music mode's track bounds.
    int32_t FirstTrack() const { return firstTrack_; }
    int32_t LastTrack() const { return lastTrack_; }
    void SetTrackBounds(int32_t first, int32_t last) {
        firstTrack_ = first;
        lastTrack_ = last;
    }

private:
    // The mixer gets the volume when it differs from the last one it got.
    void GiveMixer(int32_t volume);

    MixerVolume mixer_;
    int32_t volume_ = 0;
    int32_t currentStep_ = 0;
    int32_t fadeStep_ = kDefaultFadeStep;
    int32_t lastVolume_ = -1;
    int32_t startPosition_ = 0;
    int32_t firstTrack_ = kFirstMusicTrack;
    int32_t lastTrack_ = kLastMusicTrack;
};
