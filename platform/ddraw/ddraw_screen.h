#pragma once
// The display side of DirectDraw on SDL: creation of the DirectDraw object, cooperative
// levels, display modes, the primary surface, clippers and the present.
//
// The desktop is SDL's desktop display mode (its size, and 16 or 32 bits by its bytes per
// pixel). The modes offered are 640x480 at 16 and 32 bits and the desktop's own mode; a
// mode is set as SDL desktop full screen of the exclusive window, showing the mode's
// 640x480 logical size scaled to the screen. In a window the primary is the desktop: a
// memory surface of the desktop's size in screen coordinates, of which the part under the
// clipper's window is shown. Each Blt onto the primary and each Flip uploads that part
// into an SDL texture of the window and presents it.

#include "platform/ddraw/ddraw.h"

inline constexpr HRESULT DDERR_INVALIDMODE = MakeDirectDrawResult(80);
inline constexpr HRESULT DDERR_NOEXCLUSIVEMODE = MakeDirectDrawResult(225);
inline constexpr HRESULT DDERR_NOCLIPPERATTACHED = MakeDirectDrawResult(205);
inline constexpr HRESULT DDERR_NOCOOPERATIVELEVELSET = MakeDirectDrawResult(212);
inline constexpr HRESULT DDERR_NOTFLIPPABLE = MakeDirectDrawResult(582);
inline constexpr HRESULT DDERR_NOTFOUND = MakeDirectDrawResult(255);

inline constexpr DWORD DDSCL_FULLSCREEN = 0x1;
inline constexpr DWORD DDSCL_NORMAL = 0x8;
inline constexpr DWORD DDSCL_EXCLUSIVE = 0x10;

inline constexpr DWORD DDSD_REFRESHRATE = 0x40000;
inline constexpr DWORD DDFLIP_WAIT = 0x1;

inline constexpr HRESULT DDENUMRET_CANCEL = 0;
inline constexpr HRESULT DDENUMRET_OK = 1;

// A clipper names the window a primary surface is shown in.
class IDirectDrawClipper {
public:
    IDirectDrawClipper() = default;
    IDirectDrawClipper(const IDirectDrawClipper&) = delete;
    IDirectDrawClipper& operator=(const IDirectDrawClipper&) = delete;

    ULONG AddRef();
    ULONG Release();
    HRESULT SetHWnd(DWORD flags, HWND window);
    HRESULT GetHWnd(HWND* window);

private:
    ~IDirectDrawClipper() = default;

    ULONG references_ = 1;
    HWND window_ = nullptr;
};

// The first interface version of the DirectDraw object: it only makes clippers. It holds a
// reference to the object it was asked of.
class IDirectDraw {
public:
    explicit IDirectDraw(IDirectDraw7* object);
    IDirectDraw(const IDirectDraw&) = delete;
    IDirectDraw& operator=(const IDirectDraw&) = delete;

    ULONG AddRef();
    ULONG Release();
    HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** out, void* outer);

private:
    ~IDirectDraw();

    ULONG references_ = 1;
    IDirectDraw7* object_;
};

// Makes the DirectDraw object for the default device (guid null) as IID_IDirectDraw7.
// Starts SDL's video part; fails with DDERR_GENERIC when it cannot.
HRESULT DirectDrawCreateEx(GUID* guid, void** out, REFIID iid, void* outer);

// Test hooks, all undone by ResetDisplayTestHooks.
// DirectDrawCreateEx fails with this result (DD_OK: it works).
void SetTestDirectDrawCreateResult(HRESULT result);
// The desktop's depth as reported (0: SDL's own); 8, 15, 16, 24 or 32.
void SetTestDesktopDepth(int bits);
// The free and total video memory GetAvailableVidMem reports (default 64 MiB).
void SetTestVideoMemory(DWORD bytes);
void ResetDisplayTestHooks();
