#pragma once
// Window classes and windows on SDL windows. A window's client area is the whole SDL
// window: the window rectangle and the client rectangle are the same, so frame
// adjustments are identities. Titles are code page 932 and shown as UTF-8.
//
// Styles map to SDL window flags: WS_CAPTION gives a bordered window (a popup without a
// caption is borderless), WS_THICKFRAME a resizable one, WS_VISIBLE a shown one and
// WS_EX_TOPMOST one kept above others.

#include "platform/sdl/window_messages.h"
#include "platform/win_types.h"

using ATOM = WORD;
using LPCSTR = const char*;
struct HICON__;
using HICON = HICON__*;
using HCURSOR = HICON;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
struct HRGN__;
using HRGN = HRGN__*;

struct WNDCLASSA {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;
    LPCSTR lpszMenuName = nullptr;
    LPCSTR lpszClassName = nullptr;
};

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE;
    RECT rcPaint;
    BOOL fRestore = FALSE;
    BOOL fIncUpdate = FALSE;
    BYTE rgbReserved[32] = {};
};

inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;

inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;

inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;

inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;

inline constexpr UINT RDW_INVALIDATE = 0x0001;
inline constexpr UINT RDW_ERASE = 0x0004;
inline constexpr UINT RDW_ALLCHILDREN = 0x0080;
inline constexpr UINT RDW_FRAME = 0x0400;

inline constexpr int BLACK_BRUSH = 4;
inline LPCSTR MAKEINTRESOURCEA(WORD id) { return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(id)); }
inline LPCSTR IDC_ARROW = MAKEINTRESOURCEA(32512);

// Fails (0) for a missing procedure or name, a name already registered (names compare
// without regard to ASCII case) or more than 40 window bytes.
ATOM RegisterClassA(const WNDCLASSA* windowClass);
// Program icons are not kept as resources here: always null, which a class accepts.
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
// The arrow is the one system cursor; other names give null.
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
// BLACK_BRUSH gives a handle; other objects null.
HGDIOBJ GetStockObject(int object);

// Creates the SDL window (hidden unless WS_VISIBLE), then sends WM_CREATE (a result of -1
// destroys the window and fails), WM_SIZE and WM_MOVE. CW_USEDEFAULT positions leave the
// place to the desktop. Null when the class is unknown or SDL cannot make the window.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, void* menu, HINSTANCE instance, void* param);
// Sends WM_DESTROY, kills the window's timers and closes the SDL window.
BOOL DestroyWindow(HWND window);
// The default answers: WM_CLOSE destroys the window, WM_PAINT validates it; 0 for the rest.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The class name as registered, cut to fit maxCount - 1 characters; its length.
int GetClassNameA(HWND window, char* name, int maxCount);
BOOL SetWindowTextA(HWND window, LPCSTR text);

// GWL_STYLE and GWL_EXSTYLE (applied to the SDL window when changed), or the window bytes
// at a byte offset; the old value. 0 for an index out of range.
LONG GetWindowLongA(HWND window, int index);
LONG SetWindowLongA(HWND window, int index, LONG value);

BOOL GetClientRect(HWND window, RECT* rect);
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL ClientToScreen(HWND window, POINT* point);
// No frame: the rectangle stays as it is.
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
// Moves and sizes the window; WM_MOVE and WM_SIZE are sent when the place or size changed.
// The z order is left to the desktop.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
// SW_SHOW and SW_HIDE. The first window shown makes the application active: WM_ACTIVATEAPP
// (TRUE) is sent at once, also when the video driver reports no focus. The previous
// visibility.
BOOL ShowWindow(HWND window, int command);
// Sends WM_PAINT at once when the window has something to paint.
BOOL UpdateWindow(HWND window);

// A window needs painting after it is shown, exposed or resized (with CS_HREDRAW or
// CS_VREDRAW) and after RedrawWindow with RDW_INVALIDATE; the whole client area is then
// the update rectangle, and WM_PAINT comes when the queue holds nothing else.
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
// Validates the window. There are no device contexts here, so hdc stays null.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// RDW_INVALIDATE marks the window (every window when window is null) for painting;
// rectangles and regions count as the whole client area.
BOOL RedrawWindow(HWND window, const RECT* update, HRGN region, UINT flags);
