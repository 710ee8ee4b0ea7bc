#pragma once
// Turns one SDL event into window messages: input is posted to the queue, window changes
// are sent to the window procedure at once (as Windows sends them).

#include <SDL.h>

void TranslateSdlEvent(const SDL_Event& event);
