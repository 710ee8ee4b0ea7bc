#pragma once
// DirectDraw 7 over memory: off-screen surfaces in every pixel layout the program uses.
//
// IDirectDraw7 and IDirectDrawSurface7 are concrete classes. A surface is a block of pixel
// memory plus its description; "video memory" and system memory are the same memory here,
// the caps asked for are only kept and reported back. Objects are made with new, start with
// one reference and delete themselves on their last Release.
//
// The display side comes in files of its own and adds, without changing what is here:
// DirectDrawCreateEx (making the IDirectDraw7), SetCooperativeLevel, display modes
// (EnumDisplayModes, GetDisplayMode, SetDisplayMode, RestoreDisplayMode,
// GetAvailableVidMem), the primary surface and its flip chain (DDSCAPS_PRIMARYSURFACE,
// DDSCAPS_FLIP with a back buffer reached by GetAttachedSurface, Flip, FlipToGDISurface),
// clippers, the Z-buffer, and the present of the primary through SDL. A primary is an
// ordinary surface of this file whose memory the display uploads to the window; its
// creation goes to the display side.
// The display also sets the desktop pixel format that surfaces created without
// DDSD_PIXELFORMAT take (SetDesktopPixelFormat).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win_types.h"

// Result codes.
inline constexpr HRESULT MakeDirectDrawResult(DWORD code) { return static_cast<HRESULT>(0x88760000u | code); }
inline constexpr HRESULT DD_OK = S_OK;
inline constexpr HRESULT DDERR_GENERIC = E_FAIL;
inline constexpr HRESULT DDERR_INVALIDPARAMS = E_INVALIDARG;
inline constexpr HRESULT DDERR_OUTOFMEMORY = E_OUTOFMEMORY;
inline constexpr HRESULT DDERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT DDERR_INVALIDCAPS = MakeDirectDrawResult(100);
inline constexpr HRESULT DDERR_INVALIDOBJECT = MakeDirectDrawResult(130);
inline constexpr HRESULT DDERR_INVALIDPIXELFORMAT = MakeDirectDrawResult(145);
inline constexpr HRESULT DDERR_INVALIDRECT = MakeDirectDrawResult(150);
inline constexpr HRESULT DDERR_NOCOLORKEY = MakeDirectDrawResult(215);
inline constexpr HRESULT DDERR_SURFACEBUSY = MakeDirectDrawResult(430);
inline constexpr HRESULT DDERR_SURFACELOST = MakeDirectDrawResult(450);
inline constexpr HRESULT DDERR_TOOBIGSIZE = MakeDirectDrawResult(530);
inline constexpr HRESULT DDERR_CANTCREATEDC = MakeDirectDrawResult(581);
inline constexpr HRESULT DDERR_NOTLOCKED = MakeDirectDrawResult(584);
inline constexpr HRESULT DDERR_SURFACENOTATTACHED = MakeDirectDrawResult(600);
inline constexpr HRESULT DDERR_DCALREADYCREATED = MakeDirectDrawResult(620);

// Surface description flags.
inline constexpr DWORD DDSD_CAPS = 0x1;
inline constexpr DWORD DDSD_HEIGHT = 0x2;
inline constexpr DWORD DDSD_WIDTH = 0x4;
inline constexpr DWORD DDSD_PITCH = 0x8;
inline constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x20;
inline constexpr DWORD DDSD_CKSRCBLT = 0x10000;
inline constexpr DWORD DDSD_PIXELFORMAT = 0x1000;
inline constexpr DWORD DDSD_LINEARSIZE = 0x80000;

// Surface caps.
inline constexpr DWORD DDSCAPS_BACKBUFFER = 0x4;
inline constexpr DWORD DDSCAPS_COMPLEX = 0x8;
inline constexpr DWORD DDSCAPS_FLIP = 0x10;
inline constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x40;
inline constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x200;
inline constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x800;
inline constexpr DWORD DDSCAPS_TEXTURE = 0x1000;
inline constexpr DWORD DDSCAPS_3DDEVICE = 0x2000;
inline constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x4000;
inline constexpr DWORD DDSCAPS_ZBUFFER = 0x20000;

// Pixel format flags.
inline constexpr DWORD DDPF_ALPHAPIXELS = 0x1;
inline constexpr DWORD DDPF_FOURCC = 0x4;
inline constexpr DWORD DDPF_PALETTEINDEXED4 = 0x8;
inline constexpr DWORD DDPF_PALETTEINDEXEDTO8 = 0x10;
inline constexpr DWORD DDPF_PALETTEINDEXED8 = 0x20;
inline constexpr DWORD DDPF_RGB = 0x40;
inline constexpr DWORD DDPF_ZBUFFER = 0x400;
inline constexpr DWORD DDPF_PALETTEINDEXED1 = 0x800;
inline constexpr DWORD DDPF_PALETTEINDEXED2 = 0x1000;

inline constexpr DWORD MakeFourCC(char a, char b, char c, char d) {
    return static_cast<DWORD>(static_cast<uint8_t>(a)) | (static_cast<DWORD>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<DWORD>(static_cast<uint8_t>(c)) << 16) | (static_cast<DWORD>(static_cast<uint8_t>(d)) << 24);
}
inline constexpr DWORD FOURCC_DXT1 = MakeFourCC('D', 'X', 'T', '1');
inline constexpr DWORD FOURCC_DXT3 = MakeFourCC('D', 'X', 'T', '3');
inline constexpr DWORD FOURCC_DXT5 = MakeFourCC('D', 'X', 'T', '5');

// Lock, blit and colour-key flags.
inline constexpr DWORD DDLOCK_WAIT = 0x1;
inline constexpr DWORD DDBLT_ASYNC = 0x200;
inline constexpr DWORD DDBLT_COLORFILL = 0x400;
inline constexpr DWORD DDBLT_KEYSRC = 0x8000;
inline constexpr DWORD DDBLT_WAIT = 0x1000000;
inline constexpr DWORD DDBLTFAST_NOCOLORKEY = 0x0;
inline constexpr DWORD DDBLTFAST_SRCCOLORKEY = 0x1;
inline constexpr DWORD DDBLTFAST_WAIT = 0x10;
inline constexpr DWORD DDCKEY_SRCBLT = 0x8;

// Structure sizes as the program fills their size fields.
inline constexpr DWORD kDDPixelFormatSize = 32;
inline constexpr DWORD kDDSurfaceDesc2Size = 124;
inline constexpr DWORD kDDBltFxSize = 100;

// The largest surface CreateSurface makes: each side at most 16384 pixels and at most
// 256 MiB of pixel memory, so a size read from a file never causes a huge allocation.
inline constexpr LONG kMaxSurfaceSide = 16384;
inline constexpr size_t kMaxSurfaceBytes = size_t{256} << 20;
// A surface's pixels start at a multiple of this many bytes: a cache line.
inline constexpr uintptr_t kPixelAlignment = 64;

struct DDPIXELFORMAT {
    DWORD dwSize = kDDPixelFormatSize;
    DWORD dwFlags = 0;
    DWORD dwFourCC = 0;
    DWORD dwRGBBitCount = 0;
    DWORD dwRBitMask = 0;
    DWORD dwGBitMask = 0;
    DWORD dwBBitMask = 0;
    DWORD dwRGBAlphaBitMask = 0;
};

struct DDCOLORKEY {
    DWORD dwColorSpaceLowValue = 0;
    DWORD dwColorSpaceHighValue = 0;
};

struct DDSCAPS2 {
    DWORD dwCaps = 0;
    DWORD dwCaps2 = 0;
    DWORD dwCaps3 = 0;
    DWORD dwCaps4 = 0;
};

// The fields in their stored order; lpSurface is a full pointer here, so files that hold
// the 124-byte form are read field by field.
struct DDSURFACEDESC2 {
    DWORD dwSize = kDDSurfaceDesc2Size;
    DWORD dwFlags = 0;
    DWORD dwHeight = 0;
    DWORD dwWidth = 0;
    union {
        LONG lPitch = 0;
        DWORD dwLinearSize;
    };
    DWORD dwBackBufferCount = 0;
    DWORD dwMipMapCount = 0;
    DWORD dwAlphaBitDepth = 0;
    DWORD dwReserved = 0;
    void* lpSurface = nullptr;
    DDCOLORKEY ddckCKDestOverlay;
    DDCOLORKEY ddckCKDestBlt;
    DDCOLORKEY ddckCKSrcOverlay;
    DDCOLORKEY ddckCKSrcBlt;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS2 ddsCaps;
    DWORD dwTextureStage = 0;
};

// The blit effects block; the program fills only its size and the fill colour.
struct DDBLTFX {
    DWORD dwSize = kDDBltFxSize;
    DWORD dwFillColor = 0;
};

using REFIID = const GUID&;
extern const GUID IID_IDirectDraw;
extern const GUID IID_IDirectDraw7;
extern const GUID IID_IDirectDrawSurface7;

class IDirectDrawSurface7;
class IDirectDrawClipper;
using LPDDENUMMODESCALLBACK2 = HRESULT (*)(DDSURFACEDESC2* mode, void* context);

class IDirectDraw7 {
public:
    IDirectDraw7();
    IDirectDraw7(const IDirectDraw7&) = delete;
    IDirectDraw7& operator=(const IDirectDraw7&) = delete;

    HRESULT QueryInterface(REFIID iid, void** out);
    ULONG AddRef();
    ULONG Release();

    // Off-screen plain surfaces, textures and Z-buffers. Needs DDSD_CAPS, DDSD_WIDTH and
    // DDSD_HEIGHT; without DDSD_PIXELFORMAT the surface takes the desktop's format. A
    // Z-buffer (DDSCAPS_ZBUFFER) names its format: DDPF_ZBUFFER, 16 bits of depth in the
    // bit count's place and the depth mask 0xFFFF in the green mask's, 2 bytes a pixel.
    HRESULT CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** out, void* outer);

    const DDPIXELFORMAT& DesktopPixelFormat() const { return desktopFormat_; }
    void SetDesktopPixelFormat(const DDPIXELFORMAT& format) { desktopFormat_ = format; }

    // Display side (ddraw_display.cpp).
    HRESULT SetCooperativeLevel(HWND window, DWORD flags);
    HRESULT GetDisplayMode(DDSURFACEDESC2* desc);
    HRESULT EnumDisplayModes(DWORD flags, DDSURFACEDESC2* desc, void* context, LPDDENUMMODESCALLBACK2 callback);
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bits, DWORD refreshRate, DWORD flags);
    HRESULT RestoreDisplayMode();
    HRESULT GetAvailableVidMem(DDSCAPS2* caps, DWORD* total, DWORD* free);
    HRESULT FlipToGDISurface();
    HWND CooperativeWindow() const { return cooperativeWindow_; }
    bool IsExclusive() const;

private:
    ~IDirectDraw7() = default;

    // The primary surface (with its back buffer for a flip chain) in the display mode.
    HRESULT CreatePrimarySurface(const DDSURFACEDESC2& desc, IDirectDrawSurface7** out);
    // The first interface version, which makes clippers.
    HRESULT QueryFirstInterface(void** out);

    ULONG references_ = 1;
    DDPIXELFORMAT desktopFormat_;
    HWND cooperativeWindow_ = nullptr;
    DWORD cooperativeFlags_ = 0;
    bool modeSet_ = false;
    DWORD modeWidth_ = 0;
    DWORD modeHeight_ = 0;
};

struct HDC__;

class IDirectDrawSurface7 {
public:
    IDirectDrawSurface7(const IDirectDrawSurface7&) = delete;
    IDirectDrawSurface7& operator=(const IDirectDrawSurface7&) = delete;

    HRESULT QueryInterface(REFIID iid, void** out);
    ULONG AddRef();
    ULONG Release();

    HRESULT GetSurfaceDesc(DDSURFACEDESC2* desc);
    // Locks a rectangle (none: the whole surface). The description gets the address of the
    // rectangle's first pixel and the pitch; a rectangle outside the surface fails.
    HRESULT Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags, HANDLE event);
    HRESULT Unlock(RECT* rect);

    // Same-size copies between surfaces of one layout (with the source colour key when
    // asked), colour fills with a raw pixel value, and block-compressed sources
    // decompressed onto RGB surfaces. Overlapping copies on one surface act as memmove.
    HRESULT Blt(RECT* destRect, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags, DDBLTFX* fx);
    // Copy of a source rectangle to (x, y), no clipping.
    HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags);
    HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key);
    HRESULT GetDDInterface(void** out);

    HRESULT AddAttachedSurface(IDirectDrawSurface7* surface);
    // Detaches one surface, or every attached surface when surface is null.
    HRESULT DeleteAttachedSurface(DWORD flags, IDirectDrawSurface7* surface);

    // Display side (ddraw_display.cpp): the clipper of a primary names the window it is shown
    // in; Flip swaps a flip chain's memory and shows it.
    HRESULT SetClipper(IDirectDrawClipper* clipper);
    HRESULT GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** out);
    HRESULT Flip(IDirectDrawSurface7* target, DWORD flags);

    HRESULT IsLost();
    // A Z-buffer's depth values do not survive a loss: it comes back cleared to the far
    // plane, as it starts. Other surfaces keep their pixels.
    HRESULT Restore();
    // Marks the surface lost, as a display mode change would; for tests.
    void MarkLost() { lost_ = true; }

    // A device context that draws into the surface; the surface is busy until ReleaseDC.
    HRESULT GetDC(HDC* out);
    HRESULT ReleaseDC(HDC dc);

    // Changes whenever the pixels may have been changed (a lock, a blit or fill onto the
    // surface, a device context, a flip), so a copy made from them knows when it is stale.
    uint32_t ContentVersion() const { return contentVersion_; }

private:
    friend class IDirectDraw7;
    // Frees the block the pixels lie in, which starts before them where they were aligned.
    struct FreeDeleter {
        void* block = nullptr;
        void operator()(uint8_t* pixels) const;
    };

    IDirectDrawSurface7(IDirectDraw7* owner, const DDSURFACEDESC2& desc, size_t pitch, size_t bytes,
                        std::unique_ptr<uint8_t, FreeDeleter> pixels);
    ~IDirectDrawSurface7();

    bool IsCompressed() const { return (desc_.ddpfPixelFormat.dwFlags & DDPF_FOURCC) != 0; }
    bool IsBusy() const { return locks_ > 0 || dc_ != nullptr; }
    // The address of pixel (x, y) of an uncompressed surface.
    uint8_t* PixelAt(LONG x, LONG y) const;
    // The rectangle, or the whole surface for none; false when it leaves the surface.
    bool ResolveRect(const RECT* rect, RECT& out) const;
    HRESULT CopyFrom(const RECT& dest, IDirectDrawSurface7& source, const RECT& src, bool keyed);
    // The copy behind CopyFrom. On a primary, a row span that holds the source's pixels
    // already is not written; on another surface, a plain copy that repeats a row's last
    // one writes only the columns written since (a keyed row is always written); with
    // onlyWrittenRows, only the source's columns written since it was last copied onto a
    // primary are looked at. changed tells whether anything was written.
    HRESULT CopyRows(const RECT& dest, IDirectDrawSurface7& source, const RECT& src, bool keyed, bool onlyWrittenRows,
                     bool& changed);
    // The rectangle may have new pixels: the window no longer shows them, and its rows get
    // a new stamp.
    void MarkWritten(const RECT& area);
    void MarkAllWritten();
    // A number no surface had before.
    static uint64_t NewSurfaceId();
    HRESULT Fill(const RECT& dest, DWORD value);
    HRESULT Decompress(const RECT& dest, IDirectDrawSurface7& source, const RECT& src);
    bool IsPrimary() const { return (desc_.ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE) != 0; }
    // A copy onto the primary, then the present of the window's part of it.
    HRESULT BltOntoPrimary(RECT* destRect, IDirectDrawSurface7& source, RECT* sourceRect);
    // Shows the primary in its window; when the pixels have not changed since the window
    // last showed them, and nothing has exposed or resized it since, nothing is drawn.
    HRESULT PresentPrimary(bool pixelsChanged);
    bool IsDepth() const { return (desc_.ddsCaps.dwCaps & DDSCAPS_ZBUFFER) != 0; }
    // Every depth value at the far plane (0xFFFF).
    void ClearDepth();
    void Touch() { ++contentVersion_; }

    IDirectDraw7* owner_;
    ULONG references_ = 1;
    DDSURFACEDESC2 desc_;
    size_t pitch_;
    size_t bytes_;
    std::unique_ptr<uint8_t, FreeDeleter> pixels_;
    bool hasSourceKey_ = false;
    DDCOLORKEY sourceKey_;
    int locks_ = 0;
    uint32_t contentVersion_ = 0;
    bool lost_ = false;
    bool presented_ = false;  // a primary's window shows its pixels as they are
    // Columns left to right (exclusive) of a row; empty when left >= right.
    struct ColumnSpan {
        LONG left = 0;
        LONG right = 0;
        bool Empty() const { return left >= right; }
        void Add(LONG from, LONG to);
        // The columns both spans hold.
        ColumnSpan Within(LONG from, LONG to) const;
    };
    // The columns of each row written since the surface was last copied onto a primary.
    std::vector<ColumnSpan> shownStale_;
    // The surface's own number and its count of writes; one stamp a row, the count when the
    // row was last written.
    uint64_t id_ = NewSurfaceId();
    uint64_t writes_ = 0;
    std::vector<uint64_t> rowStamps_;
    // The last plain copy into each row from another surface: the source row's surface and
    // stamp, where it came from and went to, and the columns written since. The background
    // every frame starts with is copied again and again; a repeat only restores what the
    // frame drew over it.
    struct RowCopy {
        uint64_t sourceId = 0;
        uint64_t sourceStamp = 0;
        LONG sourceRow = 0;
        LONG sourceLeft = 0;
        LONG destLeft = 0;
        LONG width = 0;
        ColumnSpan written;
        bool Repeats(const RowCopy& next) const {
            return sourceId == next.sourceId && sourceStamp == next.sourceStamp && sourceRow == next.sourceRow &&
                   sourceLeft == next.sourceLeft && destLeft == next.destLeft && width == next.width;
        }
    };
    std::vector<RowCopy> rowCopies_;
    // A primary's last copy from a surface (whose unwritten rows need no look next time).
    const IDirectDrawSurface7* lastSource_ = nullptr;
    RECT lastFrom_{};
    RECT lastVisible_{};
    std::unique_ptr<HDC__> dc_;
    std::vector<IDirectDrawSurface7*> attached_;
    IDirectDrawClipper* clipper_ = nullptr;
};
