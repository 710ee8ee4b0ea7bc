#pragma once
// A music disc is a folder: the marker "KOV001" (a file or folder) and the ripped CD
// tracks as `TrackNN.ogg`, `.flac`, `.mp3` or `.wav` (NN 01 to 99), in the folder itself or
// in its `Music` folder; names in any letter case. Tracks are decoded by their content,
// whatever their extension says.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kFirstDiscTrack = 1;
inline constexpr int kLastDiscTrack = 99;
inline constexpr int kCdFramesPerSecond = 75;

struct DiscTrack {
    int number = 0;
    std::string path;      // host path
    std::string relative;  // from the disc's folder, with '/'
};

// True when the folder holds "KOV001" in any letter case.
bool HasMusicDiscMarker(const std::string& folder);
// The tracks by number; a number found in the folder itself wins over the Music folder,
// and among extensions .ogg, .flac, .mp3, .wav in that order.
std::vector<DiscTrack> FindDiscTracks(const std::string& folder);
// The track of that number, or false.
bool FindDiscTrack(const std::string& folder, int number, DiscTrack& track);

// The length of a track file in CD frames (1/75 s, truncated), as the CD device reports it;
// false when it cannot be decoded or lasts less than one frame. Opens the audio device
// for the measurement: false without one.
bool MeasureTrackFrames(const std::string& path, int64_t& frames);
// "mm:ss:ff", the form of a track length in the tmsf time format.
std::string FormatTrackLength(int64_t frames);
