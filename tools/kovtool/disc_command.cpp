// kovtool disc: what the game finds in a music-disc folder, and each track's length as the
// CD device reports it.

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/music_disc.h"
#include "tools/kovtool/subcommand.h"

namespace {

constexpr const char* kUsage = "  kovtool disc DIR\n";

int DiscMain(const std::vector<std::string>& args) {
    if (args.size() != 1) return ReportUsage("disc");
    const std::string& folder = args[0];
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return ReportFailure(folder, "no such folder");
    // Tracks are measured by decoding them, which needs an audio device but no sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::printf("KOV001\t%s\n", HasMusicDiscMarker(folder) ? "yes" : "no");
    for (const DiscTrack& track : FindDiscTracks(folder)) {
        int64_t frames = 0;
        const std::string length = MeasureTrackFrames(track.path, frames) ? FormatTrackLength(frames) : "unreadable";
        std::printf("track\t%02d\t%s\t%s\n", track.number, track.relative.c_str(), length.c_str());
    }
    return kExitOk;
}

}  // namespace

KOVTOOL_SUBCOMMAND("disc", kUsage, DiscMain);
