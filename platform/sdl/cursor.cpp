/*
 * Keeps the display counter and, once SDL video has started, shows SDL's cursor while the counter
 * is nonnegative.
 */
#include "platform/sdl/cursor.h"

#include <SDL.h>

#include "platform/sdl/sdl_video.h"

namespace {
int displayCount = 0;
}  // namespace

int ShowCursor(BOOL show) {
    displayCount += show ? 1 : -1;
    if (SdlVideoStarted()) SDL_ShowCursor(displayCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return displayCount;
}
