/*
 * Builds SDL events by hand for one window and hands them to SDL_PushEvent, so they come back out
 * of SDL's queue like device input. Each call first turns the window handle into its SDL window
 * id. When that id is 0 the event is built but never pushed, and false is returned.
 */
#include "platform/sdl/synthetic_input.h"

#include <SDL.h>

#include <string>

#include "platform/sdl/sdl_window.h"

namespace {

// The SDL id of the window, 0 when it does not exist.
Uint32 SdlId(HWND window) {
    SDL_Window* sdl = GetSdlWindow(window);
    return sdl ? SDL_GetWindowID(sdl) : 0;
}

// Maps the enum to SDL's button numbers; the final return only covers values outside the enum.
Uint8 SdlButton(SyntheticButton button) {
    switch (button) {
    case SyntheticButton::Left: return SDL_BUTTON_LEFT;
    case SyntheticButton::Right: return SDL_BUTTON_RIGHT;
    case SyntheticButton::Middle: return SDL_BUTTON_MIDDLE;
    }
    return SDL_BUTTON_LEFT;
}

// SDL_PushEvent returns 1 when the event is queued, 0 when an event filter dropped it and a
// negative value on error; only 1 counts as success.
bool Push(SDL_Event& event) { return SDL_PushEvent(&event) == 1; }

}  // namespace

bool SynthesizePointerMove(HWND window, int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SdlId(window);
    event.motion.x = x;
    event.motion.y = y;
    return event.motion.windowID != 0 && Push(event);
}

bool SynthesizeButton(HWND window, SyntheticButton button, bool down, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SdlId(window);
    event.button.button = SdlButton(button);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return event.button.windowID != 0 && Push(event);
}

bool SynthesizeWheel(HWND window, int notches, int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = SdlId(window);
    event.wheel.y = notches;
    // Both the whole and the float notch counts are set, so a reader of either field sees the same
    // value.
    event.wheel.preciseY = static_cast<float>(notches);
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    event.wheel.mouseX = x;
    event.wheel.mouseY = y;
    return event.wheel.windowID != 0 && Push(event);
}

bool SynthesizeKey(HWND window, int scancode, bool down) {
    // SDL_SCANCODE_UNKNOWN and codes at or past SDL_NUM_SCANCODES are refused before anything is
    // built.
    if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES) return false;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SdlId(window);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    // The key code is derived from the scan code through SDL's current layout, so the event
    // carries both, as a real press does.
    event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
    return event.key.windowID != 0 && Push(event);
}

bool SynthesizeCloseRequest(HWND window) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SdlId(window);
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    return event.window.windowID != 0 && Push(event);
}

int KeyScancodeFromName(std::string_view name) {
    const SDL_Scancode scancode = SDL_GetScancodeFromName(std::string(name).c_str());
    return scancode == SDL_SCANCODE_UNKNOWN ? -1 : static_cast<int>(scancode);
}
