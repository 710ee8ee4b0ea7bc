/*
 * Play, SetPlaylist and Stop only record what should play next and start a fade; the device is
 * touched once FadeTick drives volume_ below zero and calls Resume, which goes through the
 * player's PlayTrack or PlayRandom. GiveMixer skips sending a volume the mixer already has.
 */
#include "engine/sound/cd_audio_fader.h"

#include <algorithm>
#include <cstring>
#include <limits>

// The player's own Stop is named so the destructor stops the device instead of starting a fade.
CdAudioFader::~CdAudioFader() { CdAudioPlayer::Stop(); }

bool CdAudioFader::Play(int32_t track, int32_t startSeconds, bool loop) {
    if (track == currentTrack_) return true;
    StartFade();
    playlistCount_ = -1;
    currentTrack_ = track;
    startPosition_ = startSeconds;
    loop_ = loop;
    return true;
}

bool CdAudioFader::SetPlaylist(std::span<const int8_t> tracks, int32_t count, bool loop) {
    StartFade();
    loop_ = loop;
    playlistCount_ = count > kMostPlaylistCount ? kOverlongPlaylistCount : count;
    const size_t copied =
        std::min({static_cast<size_t>(std::max(count, 0)), static_cast<size_t>(kMostPlaylistCount), tracks.size()});
    if (copied > 0) std::memcpy(playlist_.data(), tracks.data(), copied);
    return true;
}

bool CdAudioFader::Stop() {
    currentTrack_ = 0;
    playlistCount_ = -1;
    return StartFade();
}

void CdAudioFader::SetFadeStep(int32_t step) {
    if (step < 0) fadeStep_ = step;
}

bool CdAudioFader::StartFade() {
    currentStep_ = fadeStep_;
    return true;
}

bool CdAudioFader::Resume() {
    if (playlistCount_ >= 0) return PlayRandom();
    if (currentTrack_ <= 0) return false;
    return PlayTrack(currentTrack_, startPosition_, loop_);
}

bool CdAudioFader::FadeTick() {
    const int64_t next = static_cast<int64_t>(volume_) + currentStep_;
    // The sum is taken in 64 bits and clamped; from 65536 with step -1639 the 40th tick reaches
    // -24 and ends the fade, and a fade started at volume 0 ends on its first tick.
    volume_ = static_cast<int32_t>(std::clamp<int64_t>(next, std::numeric_limits<int32_t>::min(), kFullVolume));
    if (volume_ < 0) {
        volume_ = kFullVolume;
        currentStep_ = 0;
        Send("stop bgm");
        GiveMixer(kFullVolume);
        Resume();
        // After Stop currentTrack_ is 0, so nothing resumes and the mixer is left at 0.
        if (currentTrack_ <= 0) {
            volume_ = 0;
            GiveMixer(0);
        }
    } else {
        GiveMixer(volume_);
    }
    return true;
}

void CdAudioFader::GiveMixer(int32_t volume) {
    if (volume == lastVolume_) return;
    mixer_.SetVolume(volume);
    lastVolume_ = volume;
}
