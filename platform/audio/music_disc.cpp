/*
 * Finds a disc's track files by scanning directory entries, keeps one file per number ranked by
 * extension, and merges the disc folder with its first Music folder; it also measures and formats
 * track lengths in CD frames. FindDiscTracks drives the scan through CollectTracks, and
 * FindDiscTrack rescans on each call, so nothing is cached between calls.
 */
#include "platform/audio/music_disc.h"

#include <SDL_mixer.h>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/audio/audio_device.h"

namespace {

constexpr const char* kExtensions[] = {"ogg", "flac", "mp3", "wav"};

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* d = opendir(folder.c_str());
    if (!d) return names;
    while (dirent* e = readdir(d)) names.emplace_back(e->d_name);
    closedir(d);
    return names;
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "TrackNN.EXT": the track number and the extension's rank, or false.
bool ParseTrackName(const std::string& name, int& number, int& rank) {
    // Nine characters is the shortest match, "Track01." plus a one-letter extension; the extension
    // must equal a listed one exactly, so "Track01.ogg.bak" fails.
    if (name.size() < 9 || strncasecmp(name.c_str(), "track", 5) != 0) return false;
    const char d1 = name[5], d2 = name[6];
    if (d1 < '0' || d1 > '9' || d2 < '0' || d2 > '9' || name[7] != '.') return false;
    number = (d1 - '0') * 10 + (d2 - '0');
    if (number < kFirstDiscTrack || number > kLastDiscTrack) return false;
    for (int i = 0; i < 4; ++i) {
        if (strcasecmp(name.c_str() + 8, kExtensions[i]) == 0) {
            rank = i;
            return true;
        }
    }
    return false;
}

// Adds the tracks of one folder for numbers not taken yet.
void CollectTracks(const std::string& folder, const std::string& prefix, std::vector<DiscTrack>& byNumber) {
    int bestRank[kLastDiscTrack + 1];
    // 4 is one past the last rank, so the first valid name for a number always wins, and a later
    // one replaces it only with a lower rank, that is, earlier in kExtensions.
    for (int& r : bestRank) r = 4;
    std::vector<DiscTrack> found(kLastDiscTrack + 1);
    for (const std::string& name : FolderNames(folder)) {
        int number = 0, rank = 0;
        // ParseTrackName runs first, so number is already in 1..99 when it indexes bestRank.
        if (!ParseTrackName(name, number, rank) || rank >= bestRank[number]) continue;
        const std::string path = folder + "/" + name;
        // A directory with a track name is skipped without taking the rank, so a real file with a
        // worse extension can still be used.
        if (!IsFile(path)) continue;
        bestRank[number] = rank;
        found[number] = DiscTrack{number, path, prefix + name};
    }
    for (int n = kFirstDiscTrack; n <= kLastDiscTrack; ++n) {
        // Number 0 marks an empty slot; filling only empty slots makes the folder collected first
        // win.
        if (byNumber[n].number == 0 && found[n].number != 0) byNumber[n] = found[n];
    }
}

}  // namespace

bool HasMusicDiscMarker(const std::string& folder) {
    for (const std::string& name : FolderNames(folder)) {
        if (strcasecmp(name.c_str(), "KOV001") == 0) return true;
    }
    return false;
}

std::vector<DiscTrack> FindDiscTracks(const std::string& folder) {
    std::vector<DiscTrack> byNumber(kLastDiscTrack + 1);
    CollectTracks(folder, "", byNumber);
    for (const std::string& name : FolderNames(folder)) {
        if (strcasecmp(name.c_str(), "music") == 0 && IsFolder(folder + "/" + name)) {
            // The break limits the search to the first entry named music in any letter case.
            CollectTracks(folder + "/" + name, name + "/", byNumber);
            break;
        }
    }
    std::vector<DiscTrack> tracks;
    for (const DiscTrack& t : byNumber) {
        if (t.number != 0) tracks.push_back(t);
    }
    return tracks;
}

bool FindDiscTrack(const std::string& folder, int number, DiscTrack& track) {
    for (const DiscTrack& t : FindDiscTracks(folder)) {
        if (t.number == number) {
            track = t;
            return true;
        }
    }
    return false;
}

bool MeasureTrackFrames(const std::string& path, int64_t& frames) {
    if (!AcquireAudioDevice()) return false;
    bool measured = false;
    if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) {
        // The 1 hands the file to SDL_mixer, so it is not closed here.
        if (Mix_Music* music = Mix_LoadMUS_RW(file, 1)) {
            const double seconds = Mix_MusicDuration(music);
            Mix_FreeMusic(music);
            if (seconds > 0 && std::isfinite(seconds) && seconds < 100.0 * 60.0 * 60.0) {
                // For example 3.5 s gives 262.5, floored to 262 frames; the small bias keeps a
                // whole count, such as exactly 2 s, from flooring to 149 through rounding error.
                frames = static_cast<int64_t>(std::floor(seconds * kCdFramesPerSecond + 1e-6));
                measured = frames > 0;
            }
        }
    }
    ReleaseAudioDevice();
    return measured;
}

std::string FormatTrackLength(int64_t frames) {
    char text[32];
    // 4600 frames gives 1 minute, 61 s mod 60 = 1 second and 4600 mod 75 = 25 frames: "01:01:25".
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(frames / (60 * kCdFramesPerSecond)),
                  static_cast<long long>(frames / kCdFramesPerSecond % 60),
                  static_cast<long long>(frames % kCdFramesPerSecond));
    return text;
}
