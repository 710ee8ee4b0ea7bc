// The engine's sound: named effects and the click of buttons, the SE tag's effects and the
// CD device's notifications.

#include "engine/frame/game_engine.h"

namespace {

constexpr char kClickSound[] = "SE02.WAV";

}  // namespace

bool GameEngine::OnMciNotify(WPARAM flags, LPARAM) { return cdFader_.OnNotify(flags); }

bool GameEngine::PlaySound(std::string_view name) {
    return soundBank_.PlayEntry(MainArchive(), name) && soundBank_.PlayCurrent(0);
}

bool GameEngine::PlayClickSound() { return PlaySound(kClickSound); }

void GameEngine::PlaySoundEffect(GrowBuffer& wave) {
    if (soundBank_.PlayWave(wave)) soundBank_.PlayCurrent(0);
}
