/*
 * EnsureSdlVideo returns at once while video runs. Otherwise it starts video, and if SDL picked a
 * headless driver that the SDL_VIDEODRIVER hint does not name, it shuts video down again. The
 * reason is left in SDL's error string for SdlVideoProblem to read.
 */
#include "platform/sdl/sdl_video.h"

#include <SDL.h>
#include <strings.h>

#include <algorithm>
#include <string>

namespace {

bool IsHeadlessDriver(const char* driver) {
    return driver && (strcasecmp(driver, "dummy") == 0 || strcasecmp(driver, "offscreen") == 0);
}

// SDL_VIDEODRIVER (or its hint) names the driver, alone or in a comma-separated list.
bool DriverAskedFor(const char* driver) {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!asked) return false;
    const std::string list = asked;
    size_t start = 0;
    // Walks the list item by item; start may reach size() so that a trailing empty item is
    // compared too. For "x11,dummy" the items are "x11", then "dummy" (the comma is clamped from
    // npos to 9), and the loop ends with start at 10.
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        if (strcasecmp(list.substr(start, comma - start).c_str(), driver) == 0) return true;
        start = comma + 1;
    }
    return false;
}

}  // namespace

bool EnsureSdlVideo() {
    if (SdlVideoStarted()) return true;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (IsHeadlessDriver(driver) && !DriverAskedFor(driver)) {
        const std::string name = driver;
        // Shutting video down keeps SdlVideoStarted false, so a later call tries again instead of
        // accepting this driver.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetError("no display: SDL found only its video driver \"%s\", which shows nothing "
                     "(set DISPLAY or WAYLAND_DISPLAY, or SDL_VIDEODRIVER=%s to run unseen)",
                     name.c_str(), name.c_str());
        return false;
    }
    return true;
}

bool SdlVideoStarted() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

bool SdlVideoHeadless() { return SdlVideoStarted() && IsHeadlessDriver(SDL_GetCurrentVideoDriver()); }

const char* SdlVideoProblem() { return SDL_GetError(); }
