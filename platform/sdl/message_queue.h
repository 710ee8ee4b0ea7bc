#pragma once
// The window thread's message queue, fed by SDL's event queue. Messages come out in the
// Windows order: posted and input messages first (in the order they happened), then
// WM_QUIT once PostQuitMessage was called, then WM_PAINT for a window that needs painting,
// then WM_TIMER for a timer whose period has passed. SIGINT and SIGTERM become WM_CLOSE
// for every window.
//
// SDL events become: window close -> WM_CLOSE; moves and size changes -> WM_MOVE and
// WM_SIZE; exposure -> painting; keyboard focus -> WM_ACTIVATEAPP; keys -> WM_KEYDOWN,
// WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP; mouse -> WM_MOUSEMOVE, the button messages (double
// clicks only for classes with CS_DBLCLKS) and WM_MOUSEWHEEL.

#include "platform/sdl/window_messages.h"
#include "platform/win_types.h"

using TIMERPROC = void (*)(HWND window, UINT message, UINT_PTR id, DWORD time);

inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;

// Takes (PM_REMOVE) or looks at the next message for the window (any window when null)
// in the range filterMin..filterMax (0, 0: all). False when there is none; never waits.
BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
// Character messages are not produced (nothing here reads them); true for key messages.
BOOL TranslateMessage(const MSG* msg);
// Calls the window procedure of the message's window (or the timer procedure of a
// WM_TIMER that has one) and returns its result; 0 for a window that no longer exists.
LRESULT DispatchMessageA(const MSG* msg);
// Calls the window procedure directly.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Queues a message for the window from any thread, in order with the other posted
// messages, and wakes WaitMessage. A message for a window that is gone by the time the
// queue reads it is dropped. FALSE for a null window.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Sleeps until a message can be taken: an SDL event, a timer that comes due or a close
// signal. Returns at once when a message is waiting already. On a test clock (clock.h) it
// does not sleep for a timer: the clock moves on to the time the first timer comes due. On
// SDL's headless drivers (dummy, offscreen) it sleeps until the next timer or a posted
// message, and reads SDL's events then, instead of polling them every millisecond.
BOOL WaitMessage();

inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD QS_TIMER = 0x0010;
inline constexpr DWORD QS_ALLINPUT = 0x04FF;
// Waits for a message as WaitMessage does, but at most milliseconds: WAIT_OBJECT_0 when a
// message can be taken, WAIT_TIMEOUT when the time has passed first (on a test clock the
// clock moves on to it). No objects to wait for (count 0); the wake mask tells only whether
// a timer's message ends the wait (QS_TIMER): every other kind does.
DWORD MsgWaitForMultipleObjects(DWORD count, const void* const* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask);

// A timer of the window with the identifier id and a period of elapse milliseconds
// (at least 1), on the clock of clock.h; setting an existing identifier again restarts it
// with the new period.
// Its WM_TIMER comes when the period has passed and the queue holds nothing else; it is
// not repeated for periods missed meanwhile. Returns id, or 0 for a window that does not
// exist.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC timerProc);
BOOL KillTimer(HWND window, UINT_PTR id);
