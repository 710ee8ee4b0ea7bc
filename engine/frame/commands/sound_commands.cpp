#include "engine/frame/commands/sound_commands.h"

#include <array>
#include <string>

#include "engine/frame/game_engine.h"

namespace {

constexpr CommandCode kCodes[] = {CodeOf("SND"), CodeOf("BGM"), CodeOf("CDDA"), CodeOf("MXFV")};

// MXFV without a step: the music is gone in one frame.
constexpr int32_t kQuickFadeStep = -65536;

}  // namespace

std::span<const CommandCode> SoundCommands::Codes() const { return kCodes; }

CommandResult SoundCommands::Run(GameCommand& command) {
    ArgumentCursor& args = command.args;
    switch (command.code) {
    case CodeOf("SND"): PlayEffect(args); break;
    case CodeOf("BGM"): SetPlaylist(args); break;
    case CodeOf("CDDA"): PlayTrack(args); break;
    case CodeOf("MXFV"): {
        int32_t step = kQuickFadeStep;
        args.ReadIntArg(step);
        engine_.CdFader().SetFadeStep(step);
        break;
    }
    default: return CommandResult::NotAnswered;
    }
    return CommandResult::EndStep;
}

// SND name: the effect plays only when it loaded, so a failed load never plays the sound
// an earlier load left in the slot.
void SoundCommands::PlayEffect(ArgumentCursor& args) {
    std::string name;
    args.ReadStringArg(name);
    SoundEffectBank& bank = engine_.SoundBank();
    if (bank.PlayEntry(engine_.MainArchive(), name)) bank.PlayCurrent(0);
}

// BGM t1 t2 ...: every positive value is a track (its low byte); values of 0 and below are
// skipped, and a word that is no number repeats the value before it (none before the first:
// 0, skipped). No track at all is an empty playlist, which plays nothing.
void SoundCommands::SetPlaylist(ArgumentCursor& args) {
    std::array<int8_t, kMostTracks> tracks{};
    int32_t count = 0;
    int32_t value = 0;
    while (count < kMostTracks && args.ReadIntArg(value)) {
        if (value > 0) tracks[count++] = static_cast<int8_t>(value & 0xFF);
    }
    engine_.CdFader().SetPlaylist(tracks, count, true);
}

// CDDA [track [loop]]: a track plays (looping unless loop is 0); no track fades to silence.
void SoundCommands::PlayTrack(ArgumentCursor& args) {
    int32_t track = 0;
    int32_t loop = 1;
    args.ReadIntArg(track);
    args.ReadIntArg(loop);
    if (track != 0) {
        engine_.CdFader().Play(track, 0, loop != 0);
    } else {
        engine_.CdFader().Stop();
    }
}
