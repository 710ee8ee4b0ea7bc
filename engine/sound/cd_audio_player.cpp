/*
 * Drives the CD through MCI command strings sent with Send under the alias bgm: the device is
 * opened on the first PlayTrack, set to the tmsf time format, and played from a start point to the
 * end of the track. currentTrack_, loop_ and the playlist decide what OnNotify starts when a track
 * ends successfully; the disc's drive is found once, at construction.
 */
#include "engine/sound/cd_audio_player.h"

#include <cstdio>

#include "platform/audio/drive_type.h"
#include "platform/crt_rand.h"
#include "platform/file_system.h"

namespace {

constexpr char kSetTimeFormat[] = "set bgm time format tmsf";

}  // namespace

CdAudioPlayer::CdAudioPlayer() { drive_ = FindMusicDisc(true); }

CdAudioPlayer::~CdAudioPlayer() { CdAudioPlayer::Stop(); }

// Drives A: to Z: are tried in order, taking the first CD-ROM drive, or the first holding KOV001
// when testDisc is set; empty when none qualifies.
std::string CdAudioPlayer::FindMusicDisc(bool testDisc) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string drive = std::string(1, letter) + ":";
        if (GetDriveTypeA(drive.c_str()) != DRIVE_CDROM) continue;
        if (!testDisc || IsMusicDisc(drive)) return drive;
    }
    return {};
}

bool CdAudioPlayer::IsMusicDisc(const std::string& drive) {
    FileStatus status;
    return GetFileStatus(drive + "\\KOV001", status);
}

bool CdAudioPlayer::PlayTrack(int32_t track, int32_t startSeconds, bool notify) {
    if (!open_) {
        Send("close bgm");
        // open_ stays false on a failed open, so the next play tries again.
        open_ = Send("open cdaudio!" + drive_ + " alias bgm") == 0;
    }
    if (Send(kSetTimeFormat) != 0) return false;
    // A failed status leaves the reply as it was: without a length there is no play.
    char length[kReplySize + 1] = {};
    if (Send("status bgm length track " + std::to_string(track), length, sizeof length) != 0) return false;
    char command[kReplySize + 128];
    // Track 3 from 75 seconds sends "play bgm from 3:1:15:0 to 3:" and the length reply; notify,
    // asked by Play only when looping, makes the end reach OnNotify.
    std::snprintf(command, sizeof command, "play bgm from %d:%d:%d:%d to %d:%s", track, startSeconds / 60,
                  startSeconds % 60, 0, track, length);
    lastPlay_ = command;
    if (notify) lastPlay_ += " notify";
    return Send(lastPlay_) == 0;
}

bool CdAudioPlayer::Play(int32_t track, int32_t startSeconds, bool loop) {
    loop_ = loop;
    playlistCount_ = -1;
    if (track == currentTrack_) return true;
    if (!PlayTrack(track, startSeconds, loop)) return false;
    currentTrack_ = track;
    return true;
}

bool CdAudioPlayer::PlayRandom() {
    if (playlistCount_ < 1) return false;
    // With a CrtRand value of 16384 and 10 entries the index is 163840 >> 15 = 5.
    const int64_t index = (static_cast<int64_t>(CrtRand()) * playlistCount_) >> 15;
    const int32_t track = playlist_[static_cast<size_t>(index)];
    if (!PlayTrack(track, 0, true)) return false;
    currentTrack_ = track;
    return true;
}

bool CdAudioPlayer::Stop() {
    if (Send("stop bgm") != 0) return false;
    currentTrack_ = -1;
    return true;
}

bool CdAudioPlayer::OnNotify(WPARAM flags) {
    if (flags != MCI_NOTIFY_SUCCESSFUL) return false;
    if (Send(kSetTimeFormat) != 0) return false;
    if (!loop_) return true;
    if (PlayRandom()) return true;
    // A track that ends while the music fades out after a stop has nothing to come back to.
    const int32_t track = currentTrack_;
    if (track <= 0) return true;
    // Cleared first, since Play does nothing when asked for the track that is already current.
    currentTrack_ = -1;
    return CdAudioPlayer::Play(track, 0, loop_);
}
