#pragma once
// CD music from the music disc: a track, or random tracks of a playlist, with an optional
// loop. The disc is the first CD-ROM drive holding "\KOV001".

#include <array>
#include <cstdint>
#include <string>

#include "engine/sound/mci_device.h"

class CdAudioPlayer : public MciDevice {
public:
    static constexpr int kPlaylistSize = 100;
    static constexpr int kReplySize = 1024;

    // Finds the music disc.
    CdAudioPlayer();
    // Stops the music.
    ~CdAudioPlayer() override;

    // The first drive from A: to Z: that is a CD-ROM drive (and, with the test, holds the
    // music disc); "" when there is none.
    std::string FindMusicDisc(bool testDisc);
    bool IsMusicDisc(const std::string& drive) override;
    // Opens the device when needed and plays the track from start seconds to its end. False
    // when the track's length cannot be had or the play fails.
    bool PlayTrack(int32_t track, int32_t startSeconds, bool notify);
    // Sets the loop flag and clears the playlist; the track already current goes on, another
    // one plays and becomes current.
    bool Play(int32_t track, int32_t startSeconds, bool loop);
    // A random playlist entry (the same may come twice in a row); false without a playlist.
    bool PlayRandom();
    // "stop bgm"; on success there is no current track.
    bool Stop() override;
    // A track that ended by itself: with the loop flag a random playlist entry, or the same
    // track again from its start; otherwise the music stays stopped.
    bool OnNotify(WPARAM flags) override;

    const std::array<int8_t, kPlaylistSize>& Playlist() const { return playlist_; }
    int32_t PlaylistCount() const { return playlistCount_; }
    int32_t CurrentTrack() const { return currentTrack_; }
    bool Looping() const { return loop_; }

protected:
    std::array<int8_t, kPlaylistSize> playlist_{};
    int32_t playlistCount_ = -1;
    int32_t currentTrack_ = -1;
    bool loop_ = false;
};
