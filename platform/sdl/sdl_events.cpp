/*
 * Turns SDL window, keyboard and mouse events into Windows messages posted to the window whose SDL
 * id they carry, recording key and button state and the pointer's screen position on the way.
 * TranslateSdlEvent is the single entry point, and each event kind has its own translator. Window
 * and mouse events for a window not in the registry are dropped, while keyboard events fall back
 * to the first window. Exposure posts nothing: it marks the window so the queue reports WM_PAINT
 * until the window is validated.
 */
#include "platform/sdl/sdl_events.h"

#include <algorithm>

#include "platform/sdl/key_state.h"
#include "platform/sdl/queue_internal.h"
#include "platform/sdl/virtual_keys.h"
#include "platform/sdl/window.h"
#include "platform/sdl/window_registry.h"

namespace {

// Keyboard events without a window of ours go to the first window.
HWND TargetWindow(Uint32 sdlId) {
    // With no windows at all the result is null, and TranslateKey posts nothing.
    if (const WindowRecord* record = LookupWindowBySdlId(sdlId)) return record->handle;
    const std::vector<HWND> windows = AllWindows();
    return windows.empty() ? nullptr : windows.front();
}

// A point as messages carry it: two unsigned 16-bit words.
LPARAM PackPoint(Sint32 x, Sint32 y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

POINT ScreenPoint(const WindowRecord& record, Sint32 x, Sint32 y) {
    int left = 0, top = 0;
    SDL_GetWindowPosition(record.sdl, &left, &top);
    // SDL gives pointer coordinates relative to the window; adding the window's position gives
    // screen coordinates, so 10,20 in a window at 100,50 becomes 110,70.
    return POINT{left + x, top + y};
}

int ButtonKey(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return VK_LBUTTON;
    case SDL_BUTTON_RIGHT: return VK_RBUTTON;
    case SDL_BUTTON_MIDDLE: return VK_MBUTTON;
    case SDL_BUTTON_X1: return VK_XBUTTON1;
    case SDL_BUTTON_X2: return VK_XBUTTON2;
    // Zero marks buttons with no virtual key; TranslateButton drops them before recording
    // anything, so ButtonMessage's default case only sees X1 and X2.
    default: return 0;
    }
}

UINT ButtonMessage(Uint8 button, bool down, bool doubleClick) {
    switch (button) {
    case SDL_BUTTON_LEFT: return down ? (doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
    case SDL_BUTTON_RIGHT: return down ? (doubleClick ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP;
    case SDL_BUTTON_MIDDLE: return down ? (doubleClick ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN) : WM_MBUTTONUP;
    default: return down ? WM_XBUTTONDOWN : WM_XBUTTONUP;
    }
}

void TranslateMotion(const SDL_MouseMotionEvent& event) {
    const WindowRecord* record = LookupWindowBySdlId(event.windowID);
    if (!record) return;
    NoteCursorPosition(ScreenPoint(*record, event.x, event.y));
    PostWindowMessage(record->handle, WM_MOUSEMOVE, InputMouseKeyFlags(), PackPoint(event.x, event.y));
}

void TranslateButton(const SDL_MouseButtonEvent& event) {
    const int key = ButtonKey(event.button);
    if (key == 0) return;
    const bool down = event.state == SDL_PRESSED;
    SetInputButton(key, down);  // also when the window is gone: the button did move
    const WindowRecord* record = LookupWindowBySdlId(event.windowID);
    if (!record) return;
    NoteCursorPosition(ScreenPoint(*record, event.x, event.y));
    // The second click of a pair is a double click only for classes that ask for them.
    const bool doubleClick = down && event.clicks >= 2 && event.clicks % 2 == 0 && (record->classStyle & CS_DBLCLKS);
    WPARAM wParam = InputMouseKeyFlags();
    if (key == VK_XBUTTON1 || key == VK_XBUTTON2) {
        // The low word keeps the MK_ flags, and the high word says which X button was used.
        wParam = MAKEWPARAM(static_cast<WORD>(wParam), key == VK_XBUTTON1 ? XBUTTON1 : XBUTTON2);
    }
    PostWindowMessage(record->handle, ButtonMessage(event.button, down, doubleClick), wParam,
                      PackPoint(event.x, event.y));
}

// The wheel's rotation in multiples of WHEEL_DELTA in the high word, the keys in the low
// word, and the pointer in screen coordinates.
void TranslateWheel(const SDL_MouseWheelEvent& event) {
    const WindowRecord* record = LookupWindowBySdlId(event.windowID);
    // An event with only horizontal motion has y 0 and posts nothing.
    if (!record || event.y == 0) return;
    // A flipped wheel reports inverted values, so negating them restores the usual sign.
    const Sint32 notches = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.y : event.y;
    // The clamp keeps the delta within a signed 16-bit word; the WORD cast then keeps its
    // two's-complement bits, so a downward turn reads back as negative.
    const int delta = std::clamp(notches * WHEEL_DELTA, -32768, 32767);
    // Unlike in the button and motion messages, this point is in screen coordinates.
    const POINT screen = ScreenPoint(*record, event.mouseX, event.mouseY);
    NoteCursorPosition(screen);
    PostWindowMessage(record->handle, WM_MOUSEWHEEL,
                      MAKEWPARAM(static_cast<WORD>(InputMouseKeyFlags()), static_cast<WORD>(delta)),
                      PackPoint(screen.x, screen.y));
}

void TranslateKey(const SDL_KeyboardEvent& event) {
    KeyMessage message;
    if (!TranslateKeyEvent(event, message)) return;
    const HWND window = TargetWindow(event.windowID);
    if (window) PostWindowMessage(window, message.message, message.virtualKey, message.keyData);
}

WPARAM SizeType(const WindowRecord& record) {
    const Uint32 flags = SDL_GetWindowFlags(record.sdl);
    // Minimized is checked first, so a window SDL reports as both minimized and maximized reports
    // SIZE_MINIMIZED.
    if (flags & SDL_WINDOW_MINIMIZED) return SIZE_MINIMIZED;
    if (flags & SDL_WINDOW_MAXIMIZED) return SIZE_MAXIMIZED;
    return SIZE_RESTORED;
}

void TranslateWindowEvent(const SDL_WindowEvent& event) {
    WindowRecord* record = LookupWindowBySdlId(event.windowID);
    if (!record) return;
    const HWND window = record->handle;
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: PostWindowMessage(window, WM_CLOSE, 0, 0); break;
    case SDL_WINDOWEVENT_EXPOSED:
        record->needsPaint = true;
        record->contentsLost = true;
        break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    // Each of these five events reports the window's placement, with the size type read from its
    // current flags.
    case SDL_WINDOWEVENT_RESTORED: ReportPlacement(window, SizeType(*record)); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: SetApplicationActive(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: SetApplicationActive(false); break;
    default: break;
    }
}

}  // namespace

void TranslateSdlEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_WINDOWEVENT: TranslateWindowEvent(event.window); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: TranslateKey(event.key); break;
    case SDL_MOUSEMOTION: TranslateMotion(event.motion); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: TranslateButton(event.button); break;
    case SDL_MOUSEWHEEL: TranslateWheel(event.wheel); break;
    // Other event kinds, text input among them, are ignored.
    default: break;
    }
}
