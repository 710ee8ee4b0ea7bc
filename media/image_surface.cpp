/*
 * Implements the image classes on Surface's loaders and wrappers. RestorableImage::LoadFromArchive
 * goes to Create, which loads master_ before the display copy, because the copy takes its size
 * from the master, and then fills the copy through Restore. BackgroundImage::Restore repeats that
 * fill and draws its overlays on top. The keyed classes make pure green with Color::GetPixelValue
 * for a format and set it as both ends of a source colour key.
 */
#include "media/image_surface.h"

#include "media/color.h"

// Runs after every CreateSurface and ShareSurface, so each new surface clips to its full size; the
// result passes through unchanged, failures included.
HRESULT ImageSurface::OnSurfaceChanged(HRESULT result) {
    RefreshDesc();
    SetClipRect(MakeRect(0, 0, static_cast<LONG>(Desc().dwWidth), static_cast<LONG>(Desc().dwHeight)));
    return result;
}

bool ImageSurface::LoadTga(IDirectDraw7* dd, std::string_view bytes, const DDPIXELFORMAT* format, int variant) {
    // A failed conversion fails the whole load, though the decoded surface stays held.
    if (!LoadTgaImage(dd, bytes, variant)) return false;
    return !format || ConvertSurfaceFormat(*format);
}

bool ImageSurface::LoadDds(IDirectDraw7* dd, std::string_view bytes, const DDPIXELFORMAT* format) {
    if (LoadDdsImage(dd, bytes) != DD_OK) return false;
    return !format || ConvertSurfaceFormat(*format);
}

DWORD PureGreenKey(const DDPIXELFORMAT& format) {
    Color green(0.0f, 1.0f, 0.0f, 0.0f);
    return green.GetPixelValue(format);
}

HRESULT KeyedImageSurface::ApplyColorKey() {
    if (FAILED(RefreshDesc())) return kNoSurface;
    const DDPIXELFORMAT& format = Desc().ddpfPixelFormat;
    const DWORD key = PureGreenKey(format);
    // LoadNamedImage builds its "%s.%d" names from this program-wide value, so later named loads
    // follow this surface's depth.
    DisplayBitDepth = static_cast<int>(format.dwRGBBitCount);
    return SetColorKey(key, key, DDCKEY_SRCBLT);
}

bool RestorableImage::LoadFromArchive(IDirectDraw7* dd, ArchiveFile& archive, std::string_view entry,
                                      const DDPIXELFORMAT* format) {
    return Create(dd, archive, entry, format);
}

// master_ must already be loaded and described, since the copy takes its width and height;
// CreateSurface releases any earlier display copy first.
bool RestorableImage::CreateDisplayCopy(IDirectDraw7* dd, const DDPIXELFORMAT& format, DWORD memoryCaps) {
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    desc.dwWidth = master_.Desc().dwWidth;
    desc.dwHeight = master_.Desc().dwHeight;
    desc.ddpfPixelFormat = format;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | memoryCaps;
    return CreateSurface(dd, &desc) == DD_OK;
}

bool RestorableImage::Create(IDirectDraw7* dd, ArchiveFile& archive, std::string_view entry,
                             const DDPIXELFORMAT* format) {
    if (!format || !master_.Surface::LoadFromArchive(dd, archive, entry, format)) return false;
    master_.RefreshDesc();
    bool video = false;
    // Example: neverVideoMemory false and DisplayCreated true, but the video-memory copy fails;
    // then a system-memory copy is tried and inVideoMemory_ ends false.
    if (!neverVideoMemory && (videoMemoryWanted || DisplayCreated)) {
        video = CreateDisplayCopy(dd, *format, DDSCAPS_VIDEOMEMORY);
    }
    if (!video && !CreateDisplayCopy(dd, *format, DDSCAPS_SYSTEMMEMORY)) {
        inVideoMemory_ = false;
        return false;
    }
    // Set before Restore, which calls Surface::Restore only for a video-memory copy; true is
    // returned whatever the first fill's Blt gives.
    inVideoMemory_ = video;
    Restore();
    return true;
}

bool RestorableImage::Restore() {
    if (inVideoMemory_) Surface::Restore();
    if (!Interface()) return false;
    return Blt(nullptr, master_.Interface(), nullptr, DDBLT_WAIT, nullptr) == DD_OK;
}

BackgroundImage::BackgroundImage() { BackgroundImage::Restore(); }

HRESULT BackgroundImage::BltOverlay(KeyedImageSurface& overlay, const POINT& position) {
    RECT whole;
    overlay.GetRect(&whole);
    // GetRect gives (0, 0, width, height), so right and bottom are the size: a 64x32 overlay at
    // (176, 0) goes unstretched to (176, 0, 240, 32), masked by the overlay's source colour key.
    RECT dest = MakeRect(position.x, position.y, position.x + whole.right, position.y + whole.bottom);
    return Blt(&dest, overlay.Interface(), nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr);
}

bool BackgroundImage::Restore() {
    // This result and overlay A's are ignored; only overlay B's blit can make Restore return
    // false.
    RestorableImage::Restore();
    if (level == 8 && step == 0) BltOverlay(overlayA, overlayAPosition);
    if (overlayBShown) return BltOverlay(overlayB, overlayBPosition) == DD_OK;
    return true;
}

bool ColorKeyedImage::LoadFromArchive(IDirectDraw7* dd, ArchiveFile& archive, std::string_view entry,
                                      const DDPIXELFORMAT* format) {
    // Recorded before loading, so it is kept even when the load fails; a null format leaves it as
    // it was.
    if (format) pixelDepth = static_cast<int>(format->dwRGBBitCount);
    return Surface::LoadFromArchive(dd, archive, entry, format);
}

HRESULT ColorKeyedImage::ApplyColorKey(const DDPIXELFORMAT& format) {
    colorKey = PureGreenKey(format);
    pixelDepth = static_cast<int>(format.dwRGBBitCount);
    return SetColorKey(colorKey, colorKey, DDCKEY_SRCBLT);
}
