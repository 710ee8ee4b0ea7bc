#pragma once
// The image classes over Surface: every decoder, the pure-green colour key, restorable
// pictures with a system-memory master copy, the background with its two overlays, and the
// keyed image that records its pixel depth.

#include <cstdint>

#include "media/surface.h"

class ImageSurface : public Surface {
public:
    bool LoadBitmapImage(IDirectDraw7* dd, std::string_view bytes, const DDPIXELFORMAT* format,
                         DWORD extraFlags) override;
    bool LoadTga(IDirectDraw7* dd, std::string_view bytes, const DDPIXELFORMAT* format, int variant) override;
    bool LoadDds(IDirectDraw7* dd, std::string_view bytes, const DDPIXELFORMAT* format) override;
    // Refreshes the description and sets the clip rectangle to the whole surface.
    HRESULT OnSurfaceChanged(HRESULT result) override;
};

// The pixel value of pure green in a format: 0x07E0 (5-6-5), 0x03E0 (5-5-5), 0x00FF00
// (24 bits), 0x0000FF00 (32 bits), 0 for other depths.
DWORD PureGreenKey(const DDPIXELFORMAT& format);

class KeyedImageSurface : public ImageSurface {
public:
    // Pure green in the surface's own format as its source colour key; publishes the
    // surface's bit count as DisplayBitDepth.
    virtual HRESULT ApplyColorKey();
};

class RestorableImage : public KeyedImageSurface {
public:
    // Loads the master copy in the given format (required) and makes this display copy,
    // in video memory when allowed and possible, else in system memory.
    bool LoadFromArchive(IDirectDraw7* dd, ArchiveFile& archive, std::string_view entry,
                         const DDPIXELFORMAT* format) override;
    bool Create(IDirectDraw7* dd, ArchiveFile& archive, std::string_view entry, const DDPIXELFORMAT* format);
    // Restores a lost display copy and copies the master in; false without a display copy.
    virtual bool Restore();

    KeyedImageSurface& Master() { return master_; }
    bool InVideoMemory() const { return inVideoMemory_; }
    bool videoMemoryWanted = false;
    bool neverVideoMemory = false;

private:
    bool CreateDisplayCopy(IDirectDraw7* dd, const DDPIXELFORMAT& format, DWORD memoryCaps);

    KeyedImageSurface master_;
    bool inVideoMemory_ = false;
};

class BackgroundImage : public RestorableImage {
public:
    BackgroundImage();
    // The restorable image's restore, then overlay A when a fade has ended (level 8, step 0)
    // and overlay B when it is shown, each with its colour key at its position.
    bool Restore() override;

    KeyedImageSurface overlayA;
    KeyedImageSurface overlayB;
    POINT overlayAPosition{0, 0};
    POINT overlayBPosition{176, 0};
    int level = 0;
    int step = 0;
    bool overlayBShown = false;

private:
    HRESULT BltOverlay(KeyedImageSurface& overlay, const POINT& position);
};

class ColorKeyedImage : public ImageSurface {
public:
    // Records the format's bit count as the pixel depth, then loads as Surface does.
    bool LoadFromArchive(IDirectDraw7* dd, ArchiveFile& archive, std::string_view entry,
                         const DDPIXELFORMAT* format) override;
    // Pure green in the given format, kept with its bit count and set as source colour key.
    HRESULT ApplyColorKey(const DDPIXELFORMAT& format);

    int32_t userValues[5] = {};
    DWORD colorKey = 0xFFFFFFFFu;
    int32_t userMode = 4;
    int pixelDepth = 0;
};
