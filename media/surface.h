#pragma once
// Surface: one DirectDraw surface with its description, the result of its last call, a
// remembered lock rectangle and a clip rectangle, plus image loading by file extension.
// Every wrapper keeps the result of the interface call it makes and returns it; without a
// surface it keeps and returns -1 (unless noted).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/ddraw/ddraw.h"
#include "platform/win_types.h"

class ArchiveFile;
class Color;
struct BltParams;
struct BITMAPINFO;

// The program-wide values the display publishes: its bit depth, which image names carry
// ("%s.%d.TGA"), and whether it exists, which lets restorable images use video memory.
extern int DisplayBitDepth;
extern bool DisplayCreated;

inline constexpr HRESULT kNoSurface = -1;

// Told of every picture asked for by a name (not an empty one) and whether it could be
// loaded: the base name of LoadNamedImage, the file of DrawImageFile and what
// NotePictureLoad names. The test harness's trace lists them; by default nobody is told.
using PictureLoadObserver = std::function<void(std::string_view name, bool loaded)>;
void SetPictureLoadObserver(PictureLoadObserver observer);
void NotePictureLoad(std::string_view name, bool loaded);

// The flags of Surface::ClipBltRects: which clip rectangles cut the pair of rectangles.
enum ClipFlags : int {
    kClipAgainstSource = 1,  // the source's clip rectangle
    kClipAgainstDest = 2,    // this (the destination) surface's clip rectangle
    kClipAgainstBoth = kClipAgainstSource | kClipAgainstDest,
};

class Surface {
public:
    Surface();
    virtual ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Loading. The DirectDraw object is the display's; format is the pixel format wanted or
    // null for the image's own.
    virtual bool LoadFromArchive(IDirectDraw7* dd, ArchiveFile& archive, std::string_view entry,
                                 const DDPIXELFORMAT* format);
    // Chooses the decoder by the text after the last "." of name (TGA, BMP, DDS; anything
    // else is read as BMP).
    virtual bool LoadFromMemory(IDirectDraw7* dd, std::string_view bytes, std::string_view name,
                                const DDPIXELFORMAT* format);
    virtual bool LoadFromFile(IDirectDraw7* dd, std::string_view path, const DDPIXELFORMAT* format);
    virtual bool LoadBitmapImage(IDirectDraw7* dd, std::string_view bytes, const DDPIXELFORMAT* format,
                                 DWORD extraFlags);
    virtual bool LoadTga(IDirectDraw7* dd, std::string_view bytes, const DDPIXELFORMAT* format, int variant);
    virtual bool LoadDds(IDirectDraw7* dd, std::string_view bytes, const DDPIXELFORMAT* format);
    virtual bool LoadOther(IDirectDraw7* dd, std::string_view bytes, const DDPIXELFORMAT* format);
    virtual HRESULT OnSurfaceChanged(HRESULT result);
    // Decode an image in this surface's own pixel format and copy it in at (x, y); this
    // surface is kept whatever happens. size: see BltClipped.
    virtual bool DrawBitmapBytes(LONG x, LONG y, IDirectDraw7* dd, std::string_view bytes, SIZE* size);
    virtual bool DrawImageFile(LONG x, LONG y, IDirectDraw7* dd, std::string_view path, SIZE* size);
    // Clipped copy of the source to (x, y); size holds the width and height to copy (0: the
    // source's) and receives the source's full size.
    virtual bool BltClipped(LONG x, LONG y, Surface* source, SIZE* size);

    // Wrappers.
    // The references left; -1 without a surface.
    LONG Release();
    HRESULT DeleteAttachedSurface(DWORD flags, IDirectDrawSurface7* surface);
    // Creates a surface into this object (releasing any it held), then OnSurfaceChanged.
    HRESULT CreateSurface(IDirectDraw7* dd, DDSURFACEDESC2* desc);
    HRESULT GetSurfaceDesc(DDSURFACEDESC2* desc);
    // Refreshes the own description.
    HRESULT RefreshDesc() { return GetSurfaceDesc(&desc_); }
    HRESULT GetRect(RECT* out);
    HRESULT Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags, HANDLE event);
    // Locks the rectangle (null: the whole surface) into the own description with
    // DDLOCK_WAIT and remembers it; an empty rectangle returns -1 and stores nothing.
    HRESULT LockRect(const RECT* rect);
    HRESULT Unlock();
    HRESULT Blt(RECT* destRect, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags, DDBLTFX* fx);
    // -1 without a source (not stored).
    HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags);
    // -1 without a surface (not stored).
    HRESULT SetColorKey(DWORD low, DWORD high, DWORD flags);
    HRESULT GetDDInterface(void** out);
    HRESULT IsLost();
    HRESULT Restore();
    // 8, 15, 16, 24 or 32; 0 on failure or for other depths.
    int GetBitDepth();
    // The destination rectangle (null: the whole surface) and the source rectangle (null: the
    // whole source), each cut by the clip rectangles the flags name (ClipFlags), the
    // destination's first; whatever is cut from one is cut from the other.
    bool ClipBltRects(const RECT* destRect, Surface* source, const RECT* sourceRect, RECT* outDest, RECT* outSource,
                      int flags);
    // Tries "%s.%d.TGA", "%s.%d.BMP" (with DisplayBitDepth), "%s.TGA", "%s.BMP".
    bool LoadNamedImage(IDirectDraw7* dd, ArchiveFile& archive, std::string_view baseName, const DDPIXELFORMAT* format);

    // Decoders and conversion (media/codec).
    // Creates the surface for a DIB (header normalised to 40 bytes, colour table or masks in
    // bmiColors; bits hold every row) and draws it.
    bool CreateFromDib(IDirectDraw7* dd, const BITMAPINFO& info, std::string_view bits, const DDPIXELFORMAT* format,
                       DWORD extraFlags);
    bool LoadTgaImage(IDirectDraw7* dd, std::string_view bytes, int variant);
    HRESULT LoadDdsImage(IDirectDraw7* dd, std::string_view bytes);
    // Recreates the surface in the given format; on failure the surface is as before.
    bool ConvertSurfaceFormat(const DDPIXELFORMAT& format);
    // Writes the surface (or a rectangle of it) as a BMP file; program path.
    bool SaveBitmapFile(std::string_view path, const RECT* rect = nullptr);

    // The blitter's one entry point (media/blit): this is the destination.
    bool BltDispatch(BltParams* params, RECT* destRect, Surface* source, Surface* source2, RECT* sourceRect);

    // Fills, coverage and in-place filters (media/blit).
    // DirectDraw colour fill of the rectangle (null: whole surface) with a raw pixel value;
    // DirectDraw's result, not stored; -1 without a surface.
    HRESULT ColorFill(uint32_t value, RECT* rect);
    // Bilinear blend of four corner colours over the rectangle (null: whole surface), 15 to
    // 32 bits; the corners keep the converted forms.
    bool FourCornerGradient(Color* topLeft, Color* topRight, Color* bottomLeft, Color* bottomRight, RECT* rect);
    // The alpha bytes of this 32-bit surface at (x, y) := the bytes of an 8-bit source.
    bool GrayToAlpha(LONG x, LONG y, Surface& source, const RECT* sourceRect);
    // Replaces the surface by one of (width / fx) x (height / fy) holding its box-filtered
    // shrink; unchanged on failure.
    bool SmallFineAsm(int fx, int fy);
    // Alpha growth of the surface's own picture (the two-pixel border kept); unchanged on
    // failure.
    bool GrowAlphaAsm(const BltParams& params);

    // Holds other's surface too, with a reference of its own, so that each holder releases
    // it once; whatever this held is released first. Refreshes the description.
    void ShareSurface(const Surface& other);

    IDirectDrawSurface7* Interface() const { return surface_; }
    DDSURFACEDESC2& Desc() { return desc_; }
    HRESULT LastResult() const { return lastResult_; }
    const RECT& ClipRect() const { return clipRect_; }
    void SetClipRect(const RECT& r) { clipRect_ = r; }
    // This surface's and the source's clip rectangles become their full rectangles
    // (descriptions refreshed).
    void ResetClipRects(Surface& source);

protected:
    // Takes the held surface out of the object (the caller owns its reference).
    IDirectDrawSurface7* DetachSurface();
    // Puts a surface (and its reference) back, releasing whatever was held.
    void AttachSurface(IDirectDrawSurface7* surface);

private:
    bool ConvertInSoftware(Surface& source);
    // Decodes into a fresh surface of this object in this surface's own format, copies it
    // in at (x, y) and puts the old surface back.
    template <typename Decode>
    bool DrawDecoded(LONG x, LONG y, SIZE* size, Decode decode);

    IDirectDrawSurface7* surface_ = nullptr;
    DDSURFACEDESC2 desc_;
    HRESULT lastResult_ = kNoSurface;
    RECT lockRect_{-1, -1, -1, -1};
    RECT clipRect_;
};

// QueryInterface on a held interface; -1 when none is held.
HRESULT QueryHeldInterface(IDirectDrawSurface7* held, REFIID iid, void** out);
RECT MakeRect(LONG left, LONG top, LONG right, LONG bottom);
