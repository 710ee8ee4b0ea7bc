#pragma once
// The script commands of sound and music: SND (a sound effect of the main archive), BGM (a
// playlist of CD tracks played at random, looping), CDDA (one track, or silence) and MXFV
// (how fast the music fades out).

#include "engine/script/command_family.h"

class GameEngine;

class SoundCommands : public CommandFamily {
public:
    // The most tracks one BGM takes.
    static constexpr int kMostTracks = 16;

    explicit SoundCommands(GameEngine& engine) : engine_(engine) {}

    std::span<const CommandCode> Codes() const override;
    CommandResult Run(GameCommand& command) override;

private:
    void PlayEffect(ArgumentCursor& args);
    void SetPlaylist(ArgumentCursor& args);
    void PlayTrack(ArgumentCursor& args);

    GameEngine& engine_;
};
