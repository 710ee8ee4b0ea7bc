#pragma once
// Mode 20, the music mode of the extras: the player steps through the tracks of the music
// disc, from the first to the last of the CD player's bounds and round again, plays or
// stops them, and each track shows its caption ("CDDA<nn>", else "Track No. <n>"). Its
// commands also serve the extras' player strip and the galleries.

#include <cstdint>

#include "game/scenes/game_scene.h"

class MusicModeScene : public virtual GameScene {
public:
    explicit MusicModeScene(TextLayout& layout);

    bool EnterMusic() override;
    bool UpdateMusic() override;
    bool OnMusicCommand(int32_t id) override;

    // The track kept between visits.
    int32_t MusicTrack() const { return track_; }

private:
    // One track on, or back, wrapping at the CD player's bounds.
    void StepTrack(int32_t step);
    void PlayCurrentTrack();
    void ShowCurrentTrack();
    void ShowCaption();

    int32_t track_;
};
