// The engine's sound. There is no sound bank yet: the sounds stay silent.

#include "engine/frame/game_engine.h"

bool GameEngine::PlayClickSound() { return false; }

bool GameEngine::PlaySound(std::string_view) { return false; }
