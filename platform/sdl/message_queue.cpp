#include "platform/sdl/message_queue.h"

#include <SDL.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/sdl/clock.h"
#include "platform/sdl/close_signals.h"
#include "platform/sdl/key_state.h"
#include "platform/sdl/queue_internal.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/window_registry.h"

namespace {

// The longest single sleep of WaitMessage, so that a close signal is seen soon.
constexpr int64_t kLongestWaitMs = 50;

struct QueuedMessage {
    MSG msg;
    bool input = false;
    KeyboardState keys{};  // the input key state when an input message happened
};

struct TimerRecord {
    HWND window = nullptr;
    UINT_PTR id = 0;
    UINT period = 0;
    int64_t due = 0;  // ClockMilliseconds
    TIMERPROC procedure = nullptr;
};

struct Queue {
    std::deque<QueuedMessage> messages;
    bool quitPosted = false;
    int quitCode = 0;
    std::vector<TimerRecord> timers;
    POINT cursor;
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

// Messages posted with PostMessageA, possibly from other threads, until the window thread
// moves them into the queue; posting wakes a wait on `posted`.
struct Inbox {
    std::mutex lock;
    std::condition_variable posted;
    std::deque<MSG> messages;
};

Inbox& TheInbox() {
    static Inbox inbox;
    return inbox;
}

// Moves the inbox into the queue, keeping their order; messages for windows that are gone
// are dropped. An empty inbox costs no allocation: this runs on every pump.
void DrainInbox() {
    Inbox& inbox = TheInbox();
    std::vector<MSG> taken;
    {
        std::lock_guard<std::mutex> guard(inbox.lock);
        taken.assign(inbox.messages.begin(), inbox.messages.end());
        inbox.messages.clear();
    }
    for (const MSG& msg : taken) {
        if (LookupWindow(msg.hwnd)) TheQueue().messages.push_back(QueuedMessage{msg});
    }
}

bool IsInputMessage(UINT message) {
    return (message >= WM_KEYDOWN && message <= WM_SYSKEYUP) || (message >= WM_MOUSEMOVE && message <= WM_XBUTTONUP);
}

bool Matches(HWND hwnd, UINT message, HWND window, UINT filterMin, UINT filterMax) {
    if (window && hwnd != window) return false;
    return (filterMin == 0 && filterMax == 0) || (message >= filterMin && message <= filterMax);
}

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg;
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = timeGetTime();
    msg.pt = TheQueue().cursor;
    return msg;
}

// Reads everything SDL holds, and turns a close signal into WM_CLOSE for each window.
void PumpEvents() {
    DrainInbox();
    if (!SdlVideoStarted()) return;
    if (TakeCloseSignal()) {
        for (HWND window : AllWindows()) PostWindowMessage(window, WM_CLOSE, 0, 0);
    }
    SDL_Event event;
    // SDL's headless drivers have no event source: SDL_WaitEventTimeout would poll them
    // every millisecond, and events reach SDL's queue only when pushed, with nothing to pump.
    if (SdlVideoHeadless()) {
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) TranslateSdlEvent(event);
        return;
    }
    while (SDL_PollEvent(&event)) TranslateSdlEvent(event);
}

bool TakePosted(MSG* msg, HWND window, UINT filterMin, UINT filterMax, bool remove) {
    auto& messages = TheQueue().messages;
    for (auto it = messages.begin(); it != messages.end(); ++it) {
        if (!Matches(it->msg.hwnd, it->msg.message, window, filterMin, filterMax)) continue;
        *msg = it->msg;
        if (remove) {
            if (it->input) SetThreadKeyState(it->keys);
            messages.erase(it);
        }
        return true;
    }
    return false;
}

bool TakeQuit(MSG* msg, UINT filterMin, UINT filterMax, bool remove) {
    Queue& queue = TheQueue();
    if (!queue.quitPosted || !Matches(nullptr, WM_QUIT, nullptr, filterMin, filterMax)) return false;
    *msg = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0);
    if (remove) queue.quitPosted = false;
    return true;
}

// WM_PAINT stays until the window is validated.
bool TakePaint(MSG* msg, HWND window, UINT filterMin, UINT filterMax) {
    for (HWND candidate : AllWindows()) {
        const WindowRecord* record = LookupWindow(candidate);
        if (!record->needsPaint || !Matches(candidate, WM_PAINT, window, filterMin, filterMax)) continue;
        *msg = MakeMessage(candidate, WM_PAINT, 0, 0);
        return true;
    }
    return false;
}

bool TakeTimer(MSG* msg, HWND window, UINT filterMin, UINT filterMax, bool remove) {
    const int64_t now = ClockMilliseconds();
    for (TimerRecord& timer : TheQueue().timers) {
        if (timer.due > now || !Matches(timer.window, WM_TIMER, window, filterMin, filterMax)) continue;
        *msg = MakeMessage(timer.window, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.procedure));
        if (remove) timer.due = now + timer.period;
        return true;
    }
    return false;
}

bool MessageWaiting(bool timers) {
    MSG msg;
    return !TheQueue().messages.empty() || TakeQuit(&msg, 0, 0, false) || TakePaint(&msg, nullptr, 0, 0) ||
           (timers && TakeTimer(&msg, nullptr, 0, 0, false));
}

// The time the first timer comes due; false without timers.
bool FirstTimerDue(int64_t& due) {
    const auto& timers = TheQueue().timers;
    if (timers.empty()) return false;
    due = std::min_element(timers.begin(), timers.end(), [](const TimerRecord& a, const TimerRecord& b) {
              return a.due < b.due;
          })->due;
    return true;
}

// Sleeps until a message is posted or the milliseconds have passed.
void SleepUntilPosted(int milliseconds) {
    Inbox& inbox = TheInbox();
    std::unique_lock<std::mutex> guard(inbox.lock);
    inbox.posted.wait_for(guard, std::chrono::milliseconds(milliseconds), [&inbox] { return !inbox.messages.empty(); });
}

}  // namespace

void PostWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DrainInbox();
    QueuedMessage queued;
    queued.msg = MakeMessage(window, message, wParam, lParam);
    queued.input = IsInputMessage(message);
    if (queued.input) queued.keys = InputKeyState();
    TheQueue().messages.push_back(queued);
}

void NoteCursorPosition(POINT screen) { TheQueue().cursor = screen; }

void KillWindowTimers(HWND window) {
    auto& timers = TheQueue().timers;
    timers.erase(
        std::remove_if(timers.begin(), timers.end(), [window](const TimerRecord& t) { return t.window == window; }),
        timers.end());
}

BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg) return FALSE;
    PumpEvents();
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    const bool found = TakePosted(msg, window, filterMin, filterMax, remove) ||
                       TakeQuit(msg, filterMin, filterMax, remove) || TakePaint(msg, window, filterMin, filterMax) ||
                       TakeTimer(msg, window, filterMin, filterMax, remove);
    return found ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
    return msg && msg->message >= WM_KEYDOWN && msg->message <= WM_SYSKEYUP ? TRUE : FALSE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        const auto procedure = reinterpret_cast<TIMERPROC>(msg->lParam);
        procedure(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const WindowRecord* record = LookupWindow(window);
    if (!record) return 0;
    const WNDPROC procedure = record->procedure;
    return procedure(window, message, wParam, lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!window) return FALSE;
    MSG msg;
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = SDL_GetTicks();
    {
        Inbox& inbox = TheInbox();
        std::lock_guard<std::mutex> guard(inbox.lock);
        inbox.messages.push_back(msg);
    }
    TheInbox().posted.notify_one();
    // Wakes a WaitMessage sleeping in SDL's event queue; the event itself means nothing.
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
    }
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    TheQueue().quitPosted = true;
    TheQueue().quitCode = exitCode;
}

// Until a message can be taken (true) or the clock reaches `until` (false, when given);
// without `timers`, a timer's message neither counts nor ends the wait.
bool WaitForMessage(const int64_t* until, bool timers) {
    for (;;) {
        PumpEvents();
        if (MessageWaiting(timers)) return true;
        // Without SDL there are no windows, so nothing could ever arrive.
        if (!SdlVideoStarted()) return false;
        const int64_t now = ClockMilliseconds();
        int64_t due = 0;
        bool timed = timers && FirstTimerDue(due);
        if (until) {
            if (now >= *until) return false;
            due = timed ? std::min(due, *until) : *until;
            timed = true;
        }
        // On a test clock the time of the next timer (or the end of the wait) comes at once.
        if (timed && SkipTestClockTo(due)) continue;
        const int wait = static_cast<int>(timed ? std::clamp<int64_t>(due - now, 1, kLongestWaitMs) : kLongestWaitMs);
        if (SdlVideoHeadless()) {
            SleepUntilPosted(wait);
            continue;
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, wait)) TranslateSdlEvent(event);
    }
}

BOOL WaitMessage() { return WaitForMessage(nullptr, true) ? TRUE : FALSE; }

DWORD MsgWaitForMultipleObjects(DWORD, const void* const*, BOOL, DWORD milliseconds, DWORD wakeMask) {
    const int64_t until = ClockMilliseconds() + milliseconds;
    return WaitForMessage(&until, (wakeMask & QS_TIMER) != 0) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC timerProc) {
    if (!LookupWindow(window)) return 0;
    const UINT period = std::max<UINT>(elapse, 1);
    auto& timers = TheQueue().timers;
    auto it = std::find_if(timers.begin(), timers.end(),
                           [&](const TimerRecord& t) { return t.window == window && t.id == id; });
    if (it == timers.end()) it = timers.insert(timers.end(), TimerRecord{window, id, 0, 0, nullptr});
    it->period = period;
    it->due = ClockMilliseconds() + period;
    it->procedure = timerProc;
    return id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    auto& timers = TheQueue().timers;
    const auto it = std::find_if(timers.begin(), timers.end(),
                                 [&](const TimerRecord& t) { return t.window == window && t.id == id; });
    if (it == timers.end()) return FALSE;
    timers.erase(it);
    return TRUE;
}
