/*
 * Emulates Windows classes and windows over SDL windows, all kept in one registry. RegisterClassA
 * stores a class under a case-insensitive name. CreateWindowExA copies the class's procedure,
 * style and extra-byte count into a WindowRecord, makes the SDL window hidden, sends WM_CREATE and
 * reports placement, and only then shows it. Records are found by a linear search on handle or SDL
 * id, and WS_VISIBLE is never stored because visibility is read from SDL. needsPaint decides
 * whether WM_PAINT is due, while contentsLost stays set until MarkWindowPresented clears it.
 */
#include "platform/sdl/window.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "platform/sdl/close_signals.h"
#include "platform/sdl/message_queue.h"
#include "platform/sdl/queue_internal.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/window_registry.h"
#include "platform/text_coding.h"

namespace {

// windowBytes is the per-window extra byte count, already checked against kMaxWindowBytes.
struct WindowClassRecord {
    std::string name;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    int windowBytes = 0;
};

struct CaseInsensitiveLess {
    // Class names compare without regard to letter case, so "Main" and "MAIN" are one class, both
    // when registering and when creating.
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

// Windows allows at most 40 extra bytes per window.
constexpr int kMaxWindowBytes = 40;
// Handles are counter values cast to HWND and are only compared here. Each window takes the next
// value and the counter never goes back, so a stale handle does not find a later window.
constexpr uintptr_t kFirstWindowHandle = 0x10010;
constexpr uintptr_t kWindowHandleStep = 4;

struct Registry {
    std::map<std::string, WindowClassRecord, CaseInsensitiveLess> classes;
    // The first class registered gets atom 0xC001, the next 0xC002.
    ATOM lastAtom = 0xC000;
    // unique_ptr keeps each record at a fixed address while the vector grows, so a pointer from
    // LookupWindow stays good until that window is erased.
    std::vector<std::unique_ptr<WindowRecord>> windows;
    uintptr_t nextHandle = kFirstWindowHandle;
    bool applicationActive = false;
};

Registry& State() {
    static Registry registry;
    return registry;
}

// Stand-in handles for the one cursor and the one brush the program asks for.
HCURSOR ArrowCursor() {
    // The address of a function-local static is a non-null value that is the same on every call.
    static int token;
    return reinterpret_cast<HCURSOR>(&token);
}
HGDIOBJ BlackBrush() {
    static int token;
    return &token;
}

std::string TitleUtf8(LPCSTR title) { return title ? Cp932ToUtf8Lossy(title) : std::string(); }

Uint32 SdlFlagsForStyle(DWORD style, DWORD exStyle) {
    Uint32 flags = 0;
    if (!(style & WS_VISIBLE)) flags |= SDL_WINDOW_HIDDEN;
    // Every bit of WS_CAPTION must be set for a bordered window.
    if ((style & WS_CAPTION) != WS_CAPTION) flags |= SDL_WINDOW_BORDERLESS;
    if (style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
    if (exStyle & WS_EX_TOPMOST) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    return flags;
}

// The window is made able to hold an OpenGL context from the start: SDL's accelerated
// renderer, made when the display first presents, would otherwise replace the window with
// a new one of another X11 id, and whatever had found the window (a window manager, a
// test driving it with xdotool) would lose it. Drivers without OpenGL (dummy, off-screen)
// get a plain window.
SDL_Window* CreateSdlWindow(const std::string& title, int x, int y, int width, int height, Uint32 flags) {
    // If the window cannot be made with OpenGL, it is made again without it.
    if (SDL_Window* sdl = SDL_CreateWindow(title.c_str(), x, y, width, height, flags | SDL_WINDOW_OPENGL)) return sdl;
    return SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
}

void ApplyStyle(SDL_Window* sdl, DWORD style, DWORD oldStyle) {
    SDL_SetWindowBordered(sdl, (style & WS_CAPTION) == WS_CAPTION ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(sdl, (style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
    // Show and hide follow only changes of the visible bit.
    if ((style & WS_VISIBLE) && !(oldStyle & WS_VISIBLE)) SDL_ShowWindow(sdl);
    if (!(style & WS_VISIBLE) && (oldStyle & WS_VISIBLE)) SDL_HideWindow(sdl);
}

// A LONG at a byte offset of the window bytes lies wholly inside them.
bool WindowLongFits(const WindowRecord& record, int index) {
    // Negative offsets fail here; GWL_STYLE and GWL_EXSTYLE are handled before this check. With 8
    // window bytes and a 4-byte LONG, offset 4 fits and offset 5 does not.
    return index >= 0 && static_cast<size_t>(index) + sizeof(LONG) <= record.windowBytes.size();
}

void SendActivateApp(bool active) {
    // AllWindows returns a copy of the handles, so a procedure that creates or destroys windows
    // does not disturb the loop.
    for (HWND window : AllWindows()) SendMessageA(window, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
}

// Showing a window activates the application when nothing else did: SDL's dummy and
// off-screen drivers never report keyboard focus.
void MarkShown(HWND window) {
    if (WindowRecord* record = LookupWindow(window)) {
        record->needsPaint = true;
        record->contentsLost = true;
    }
    SetApplicationActive(true);
}

}  // namespace

WindowRecord* LookupWindow(HWND window) {
    for (const std::unique_ptr<WindowRecord>& record : State().windows) {
        if (record->handle == window) return record.get();
    }
    return nullptr;
}

WindowRecord* LookupWindowBySdlId(Uint32 sdlId) {
    for (const std::unique_ptr<WindowRecord>& record : State().windows) {
        if (record->sdlId == sdlId) return record.get();
    }
    return nullptr;
}

std::vector<HWND> AllWindows() {
    std::vector<HWND> handles;
    for (const std::unique_ptr<WindowRecord>& record : State().windows) handles.push_back(record->handle);
    return handles;
}

// Reads position and size from SDL and sends WM_SIZE and WM_MOVE only for what changed since the
// last report; the first report sends both. A minimized window reports a size of 0 by 0. For a 640
// by 480 window at (100, 50), the first call sends WM_SIZE with 640 and 480 and WM_MOVE with 100
// and 50. A second call with nothing changed sends nothing.
void ReportPlacement(HWND window, WPARAM sizeType) {
    WindowRecord* record = LookupWindow(window);
    if (!record) return;
    POINT origin;
    SIZE size;
    SDL_GetWindowPosition(record->sdl, &origin.x, &origin.y);
    SDL_GetWindowSize(record->sdl, &size.cx, &size.cy);
    if (sizeType == SIZE_MINIMIZED) size = SIZE{};
    const bool first = !record->placementReported;
    const bool resized = first || size.cx != record->reportedSize.cx || size.cy != record->reportedSize.cy;
    const bool moved = first || origin.x != record->reportedOrigin.x || origin.y != record->reportedOrigin.y;
    // The new values are stored before any message, so a ReportPlacement made from inside WM_SIZE
    // compares against them.
    record->placementReported = true;
    record->reportedOrigin = origin;
    record->reportedSize = size;
    // Class redraw styles mark a repaint only for a later resize, not for the first report.
    if (resized && !first && (record->classStyle & (CS_HREDRAW | CS_VREDRAW))) record->needsPaint = true;
    if (resized) record->contentsLost = true;
    // The procedure may destroy the window: nothing of the record is used after this.
    if (resized) {
        // MAKELPARAM keeps the low 16 bits of each value.
        SendMessageA(window, WM_SIZE, sizeType, MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
    }
    if (moved) {
        SendMessageA(window, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
    }
}

void SetApplicationActive(bool active) {
    if (State().applicationActive == active) return;
    State().applicationActive = active;
    SendActivateApp(active);
}

bool IsApplicationActive() { return State().applicationActive; }

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
    if (!windowClass || !windowClass->lpfnWndProc || !windowClass->lpszClassName) return 0;
    if (windowClass->cbWndExtra < 0 || windowClass->cbWndExtra > kMaxWindowBytes) return 0;
    const std::string name = windowClass->lpszClassName;
    // An empty or already registered name, in any letter case, gives atom 0.
    if (name.empty() || State().classes.count(name)) return 0;
    WindowClassRecord record;
    record.name = name;
    record.style = windowClass->style;
    record.procedure = windowClass->lpfnWndProc;
    record.windowBytes = windowClass->cbWndExtra;
    State().classes.emplace(name, record);
    return ++State().lastAtom;
}

HICON LoadIconA(HINSTANCE, LPCSTR) { return nullptr; }

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    // The name is compared as a pointer, so only the IDC_ARROW value itself matches; any string
    // name gets null.
    return !instance && name == IDC_ARROW ? ArrowCursor() : nullptr;
}

HGDIOBJ GetStockObject(int object) { return object == BLACK_BRUSH ? BlackBrush() : nullptr; }

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND, void*, HINSTANCE, void*) {
    if (!className) return nullptr;
    const auto found = State().classes.find(className);
    if (found == State().classes.end()) return nullptr;
    // SDL video is started only once a class has been found.
    if (!EnsureSdlVideo()) return nullptr;
    // CW_USEDEFAULT in x lets SDL place the window, and y is then ignored.
    if (x == CW_USEDEFAULT) x = y = static_cast<int>(SDL_WINDOWPOS_UNDEFINED);
    width = std::max(width, 1);
    height = std::max(height, 1);

    SDL_Window* sdl =
        CreateSdlWindow(TitleUtf8(windowName), x, y, width, height, SdlFlagsForStyle(style & ~WS_VISIBLE, exStyle));
    if (!sdl) return nullptr;
    auto record = std::make_unique<WindowRecord>();
    record->handle = reinterpret_cast<HWND>(State().nextHandle);
    State().nextHandle += kWindowHandleStep;
    record->className = found->second.name;
    record->classStyle = found->second.style;
    record->procedure = found->second.procedure;
    record->sdl = sdl;
    record->sdlId = SDL_GetWindowID(sdl);
    // style never holds WS_VISIBLE; GetWindowLongA adds it from SDL's flags.
    record->style = style & ~WS_VISIBLE;
    record->exStyle = exStyle;
    record->windowBytes.assign(static_cast<size_t>(found->second.windowBytes), 0);
    const HWND window = record->handle;
    // The record is registered before WM_CREATE so the procedure can already use the handle.
    State().windows.push_back(std::move(record));
    InstallCloseSignalHandlers();

    // A procedure that returns -1 to WM_CREATE fails the creation, and the window is destroyed.
    if (SendMessageA(window, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    ReportPlacement(window, SIZE_RESTORED);
    if (style & WS_VISIBLE) ShowWindow(window, SW_SHOW);
    // Looked up again because the procedure may destroy the window while it handles the creation,
    // size, move or activation messages.
    return LookupWindow(window) ? window : nullptr;
}

BOOL DestroyWindow(HWND window) {
    if (!LookupWindow(window)) return FALSE;
    // WM_DESTROY is sent while the record still exists, so the procedure can still use its window.
    SendMessageA(window, WM_DESTROY, 0, 0);
    KillWindowTimers(window);
    auto& windows = State().windows;
    const auto it =
        std::find_if(windows.begin(), windows.end(), [window](const auto& r) { return r->handle == window; });
    if (it == windows.end()) return TRUE;  // destroyed again by its own WM_DESTROY
    // A renderer must not outlive its window.
    if (SDL_Renderer* renderer = SDL_GetRenderer((*it)->sdl)) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow((*it)->sdl);
    // Erasing frees the record, so any pointer to it is dead from here on.
    windows.erase(it);
    // An application without windows is not active; the next window shown activates it.
    if (windows.empty()) State().applicationActive = false;
    return TRUE;
}

// Closing destroys the window. A paint is validated through BeginPaint, so needsPaint is cleared
// and WM_PAINT is not sent again for it. Every other message returns 0.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM) {
    switch (message) {
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    default: return 0;
    }
}

int GetClassNameA(HWND window, char* name, int maxCount) {
    const WindowRecord* record = LookupWindow(window);
    if (!record || !name || maxCount <= 0) return 0;
    // Copies at most maxCount - 1 characters and always ends with a null: class "Game" with
    // maxCount 3 gives "Ga" and returns 2.
    const size_t length = std::min(record->className.size(), static_cast<size_t>(maxCount - 1));
    std::memcpy(name, record->className.data(), length);
    name[length] = '\0';
    return static_cast<int>(length);
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
    const WindowRecord* record = LookupWindow(window);
    if (!record) return FALSE;
    SDL_SetWindowTitle(record->sdl, TitleUtf8(text).c_str());
    return TRUE;
}

LONG GetWindowLongA(HWND window, int index) {
    const WindowRecord* record = LookupWindow(window);
    if (!record) return 0;
    if (index == GWL_STYLE) {
        const bool visible = SDL_GetWindowFlags(record->sdl) & SDL_WINDOW_SHOWN;
        return static_cast<LONG>(record->style | (visible ? WS_VISIBLE : 0));
    }
    if (index == GWL_EXSTYLE) return static_cast<LONG>(record->exStyle);
    if (!WindowLongFits(*record, index)) return 0;
    LONG value;
    std::memcpy(&value, record->windowBytes.data() + index, sizeof value);
    return value;
}

LONG SetWindowLongA(HWND window, int index, LONG value) {
    WindowRecord* record = LookupWindow(window);
    if (!record) return 0;
    // The old value comes from GetWindowLongA, so an old style includes WS_VISIBLE as SDL reports
    // it, and an out-of-range offset returns 0 without writing.
    const LONG old = GetWindowLongA(window, index);
    if (index == GWL_STYLE) {
        const DWORD oldStyle = static_cast<DWORD>(old);
        const DWORD newStyle = static_cast<DWORD>(value);
        record->style = newStyle & ~WS_VISIBLE;
        ApplyStyle(record->sdl, newStyle, oldStyle);
        // Only a hidden-to-visible change counts as showing the window.
        if ((newStyle & WS_VISIBLE) && !(oldStyle & WS_VISIBLE)) MarkShown(window);
        return old;
    }
    if (index == GWL_EXSTYLE) {
        record->exStyle = static_cast<DWORD>(value);
        SDL_SetWindowAlwaysOnTop(record->sdl, (record->exStyle & WS_EX_TOPMOST) ? SDL_TRUE : SDL_FALSE);
        return old;
    }
    if (!WindowLongFits(*record, index)) return 0;
    std::memcpy(record->windowBytes.data() + index, &value, sizeof value);
    return old;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    const WindowRecord* record = LookupWindow(window);
    if (!record || !rect) return FALSE;
    int width = 0, height = 0;
    // The client area is taken as the whole SDL window size, with its origin at 0,0.
    SDL_GetWindowSize(record->sdl, &width, &height);
    *rect = RECT{0, 0, width, height};
    return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
    const WindowRecord* record = LookupWindow(window);
    if (!record || !rect) return FALSE;
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(record->sdl, &x, &y);
    SDL_GetWindowSize(record->sdl, &width, &height);
    *rect = RECT{x, y, x + width, y + height};
    return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
    const WindowRecord* record = LookupWindow(window);
    if (!record || !point) return FALSE;
    int x = 0, y = 0;
    SDL_GetWindowPosition(record->sdl, &x, &y);
    point->x += x;
    point->y += y;
    return TRUE;
}

// Client and window sizes are the same here, so the rectangle stays as it is.
BOOL AdjustWindowRect(RECT* rect, DWORD, BOOL) { return rect ? TRUE : FALSE; }

BOOL SetWindowPos(HWND window, HWND, int x, int y, int cx, int cy, UINT flags) {
    const WindowRecord* record = LookupWindow(window);
    if (!record) return FALSE;
    if (!(flags & SWP_NOMOVE)) SDL_SetWindowPosition(record->sdl, x, y);
    if (!(flags & SWP_NOSIZE)) SDL_SetWindowSize(record->sdl, std::max(cx, 1), std::max(cy, 1));
    // Placement is reported after every call, but WM_SIZE and WM_MOVE go out only for what
    // changed.
    ReportPlacement(window, SIZE_RESTORED);
    return TRUE;
}

BOOL ShowWindow(HWND window, int command) {
    const WindowRecord* record = LookupWindow(window);
    if (!record) return FALSE;
    // Returns whether the window was visible before, whatever the command.
    const BOOL wasVisible = (SDL_GetWindowFlags(record->sdl) & SDL_WINDOW_SHOWN) ? TRUE : FALSE;
    if (command == SW_HIDE) {
        SDL_HideWindow(record->sdl);
        return wasVisible;
    }
    SDL_ShowWindow(record->sdl);
    // Only a window that was hidden is marked for paint and activates the application.
    if (!wasVisible) MarkShown(window);
    return wasVisible;
}

BOOL UpdateWindow(HWND window) {
    const WindowRecord* record = LookupWindow(window);
    if (!record) return FALSE;
    // WM_PAINT is sent at once, and only while a paint is due.
    if (record->needsPaint) SendMessageA(window, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL GetUpdateRect(HWND window, RECT* rect, BOOL) {
    const WindowRecord* record = LookupWindow(window);
    if (!record) return FALSE;
    RECT update;
    if (record->needsPaint) GetClientRect(window, &update);
    if (rect) *rect = update;
    return record->needsPaint ? TRUE : FALSE;
}

// No device context is given out: the return is always null. rcPaint covers the whole client area
// when a paint was due and is empty otherwise, and the pending paint is cleared either way.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    WindowRecord* record = LookupWindow(window);
    if (!record || !paint) return nullptr;
    *paint = PAINTSTRUCT{};
    if (record->needsPaint) GetClientRect(window, &paint->rcPaint);
    record->needsPaint = false;
    return nullptr;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT*) { return LookupWindow(window) ? TRUE : FALSE; }

BOOL RedrawWindow(HWND window, const RECT*, HRGN, UINT flags) {
    // Without RDW_INVALIDATE nothing is marked; a null window marks every window.
    if (!(flags & RDW_INVALIDATE)) return TRUE;
    if (window) {
        WindowRecord* record = LookupWindow(window);
        if (!record) return FALSE;
        record->needsPaint = true;
        record->contentsLost = true;
        return TRUE;
    }
    for (const std::unique_ptr<WindowRecord>& record : State().windows) {
        record->needsPaint = true;
        record->contentsLost = true;
    }
    return TRUE;
}

SDL_Window* GetSdlWindow(HWND window) {
    const WindowRecord* record = LookupWindow(window);
    return record ? record->sdl : nullptr;
}

bool WindowContentsLost(HWND window) {
    const WindowRecord* record = LookupWindow(window);
    return !record || record->contentsLost;
}

void MarkWindowPresented(HWND window) {
    if (WindowRecord* record = LookupWindow(window)) record->contentsLost = false;
}
