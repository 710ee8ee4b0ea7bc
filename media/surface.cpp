/*
 * Implements Surface as the owner of one IDirectDrawSurface7 reference: the wrappers forward to
 * the interface, store its HRESULT in lastResult_ and give kNoSurface when nothing is held.
 * Loading runs from LoadFromFile or LoadFromArchive into LoadFromMemory, which picks a virtual
 * decoder by ExtensionKey; the base decoders return false, so subclasses supply them, and each
 * creation passes through OnSurfaceChanged. Drawing an image into an existing surface borrows the
 * object: DrawDecoded detaches the held surface, lets a decoder create a new one, swaps them back
 * and blits. A process-wide observer is told of named picture loads.
 */
#include "media/surface.h"

#include <cstdio>
#include <string>
#include <utility>

#include "media/archive/archive_file.h"
#include "platform/file.h"
#include "platform/rect.h"
#include "platform/text_coding.h"

// Written by KeyedImageSurface::ApplyColorKey and read by LoadNamedImage, so the names tried
// follow the last keyed surface's depth.
int DisplayBitDepth = 0;
bool DisplayCreated = false;

namespace {

// A function-local static is built on its first call, so SetPictureLoadObserver works whatever
// order files' statics are initialised in.
PictureLoadObserver& PictureObserver() {
    static PictureLoadObserver observer;
    return observer;
}

// The decoder key: the text after the last "." (the whole name without one), upper-cased,
// four blanks appended, cut to four characters. Double-byte characters are stepped over.
std::string ExtensionKey(std::string_view name) {
    // start stays 0 without a '.', so "ABCDEF" gives "ABCD". A lead byte skips the byte after it,
    // so that byte is never read as '.'; a lead byte that ends the name is read like any other.
    // Example: "pic.tga" gives "tga", then "TGA", then "TGA    ", then "TGA ".
    size_t start = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (IsCp932LeadByte(c) && i + 1 < name.size()) {
            ++i;
        } else if (c == '.') {
            start = i + 1;
        }
    }
    std::string key(name.substr(start));
    for (char& c : key) {
        // ASCII-only upper-casing, independent of the locale.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    // Padding and cutting make every key four characters: "x.tg" gives "TG  " and "x.tgax" gives
    // "TGAX", so only an extension of exactly TGA, BMP or DDS picks that decoder; an empty name
    // gives four blanks.
    key += "    ";
    return key.substr(0, 4);
}

}  // namespace

void SetPictureLoadObserver(PictureLoadObserver observer) { PictureObserver() = std::move(observer); }

void NotePictureLoad(std::string_view name, bool loaded) {
    // An empty name asks for no picture (a tag's optional picture not given).
    if (name.empty()) return;
    // An empty std::function tests false, so the call is skipped until an observer is set.
    if (const PictureLoadObserver& observer = PictureObserver()) observer(name, loaded);
}

RECT MakeRect(LONG left, LONG top, LONG right, LONG bottom) { return RECT{left, top, right, bottom}; }

HRESULT QueryHeldInterface(IDirectDrawSurface7* held, REFIID iid, void** out) {
    if (!held) return kNoSurface;
    return held->QueryInterface(iid, out);
}

Surface::Surface() = default;

Surface::~Surface() { Release(); }

LONG Surface::Release() {
    if (!surface_) return -1;
    // Flags 0 with a null surface detach every attached surface before the reference is dropped.
    surface_->DeleteAttachedSurface(0, nullptr);
    const ULONG left = surface_->Release();
    // Cleared so that the destructor and AttachSurface never release the same reference twice.
    surface_ = nullptr;
    return static_cast<LONG>(left);
}

IDirectDrawSurface7* Surface::DetachSurface() {
    IDirectDrawSurface7* s = surface_;
    surface_ = nullptr;
    return s;
}

void Surface::AttachSurface(IDirectDrawSurface7* surface) {
    Release();
    // Takes over the caller's reference without AddRef.
    surface_ = surface;
}

void Surface::ShareSurface(const Surface& other) {
    if (&other == this) return;
    IDirectDrawSurface7* shared = other.surface_;
    // AddRef comes before AttachSurface so that, when this already holds the same interface, the
    // release inside AttachSurface cannot drop its last reference.
    if (shared) shared->AddRef();
    AttachSurface(shared);
    // Lets subclasses refresh their description and clip rectangle for the shared surface; the
    // returned value is discarded.
    OnSurfaceChanged(shared ? DD_OK : kNoSurface);
}

HRESULT Surface::DeleteAttachedSurface(DWORD flags, IDirectDrawSurface7* surface) {
    if (!surface_) return lastResult_ = kNoSurface;
    return lastResult_ = surface_->DeleteAttachedSurface(flags, surface);
}

HRESULT Surface::CreateSurface(IDirectDraw7* dd, DDSURFACEDESC2* desc) {
    // The old surface is released before creating, so it is gone even when creation fails.
    Release();
    const HRESULT created = dd ? dd->CreateSurface(desc, &surface_, nullptr) : kNoSurface;
    // OnSurfaceChanged runs on failure too, including the null-dd case, and its return value, not
    // DirectDraw's, is what gets stored.
    const HRESULT result = OnSurfaceChanged(created);
    return lastResult_ = result;
}

HRESULT Surface::OnSurfaceChanged(HRESULT result) { return result; }

HRESULT Surface::GetSurfaceDesc(DDSURFACEDESC2* desc) {
    if (!surface_) return lastResult_ = kNoSurface;
    return lastResult_ = surface_->GetSurfaceDesc(desc);
}

HRESULT Surface::GetRect(RECT* out) {
    // On a failed refresh the rectangle is still written, from the description as last stored, and
    // the failure is returned.
    const HRESULT hr = RefreshDesc();
    *out = MakeRect(0, 0, static_cast<LONG>(desc_.dwWidth), static_cast<LONG>(desc_.dwHeight));
    return hr;
}

HRESULT Surface::Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags, HANDLE event) {
    if (!surface_) return lastResult_ = kNoSurface;
    return lastResult_ = surface_->Lock(rect, desc, flags, event);
}

HRESULT Surface::LockRect(const RECT* rect) {
    if (rect && RectEmpty(*rect)) return kNoSurface;
    // The sentinel (-1, -1, -1, -1) stands for the whole surface; it is remembered even when Lock
    // then fails.
    lockRect_ = rect ? *rect : MakeRect(-1, -1, -1, -1);
    RECT r = lockRect_;
    // r is a copy because Lock takes a non-const pointer; a successful lock writes lpSurface and
    // lPitch into desc_.
    return Lock(rect ? &r : nullptr, &desc_, DDLOCK_WAIT, nullptr);
}

HRESULT Surface::Unlock() {
    if (!surface_) return lastResult_ = kNoSurface;
    // Unlock passes the rectangle that LockRect remembered, or null after a whole-surface lock; a
    // direct Lock does not update lockRect_.
    const bool whole = lockRect_.left == -1 && lockRect_.top == -1 && lockRect_.right == -1 && lockRect_.bottom == -1;
    return lastResult_ = surface_->Unlock(whole ? nullptr : &lockRect_);
}

HRESULT Surface::Blt(RECT* destRect, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags, DDBLTFX* fx) {
    if (!surface_) return lastResult_ = kNoSurface;
    return lastResult_ = surface_->Blt(destRect, source, sourceRect, flags, fx);
}

HRESULT Surface::BltFast(DWORD x, DWORD y, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags) {
    // The source is checked first, so a null source returns -1 even while a surface is held and
    // leaves lastResult_ unchanged.
    if (!source) return kNoSurface;
    if (!surface_) return lastResult_ = kNoSurface;
    return lastResult_ = surface_->BltFast(x, y, source, sourceRect, flags);
}

HRESULT Surface::SetColorKey(DWORD low, DWORD high, DWORD flags) {
    if (!surface_) return kNoSurface;
    DDCOLORKEY key{low, high};
    return lastResult_ = surface_->SetColorKey(flags, &key);
}

HRESULT Surface::GetDDInterface(void** out) {
    if (!surface_) return lastResult_ = kNoSurface;
    return lastResult_ = surface_->GetDDInterface(out);
}

HRESULT Surface::IsLost() {
    if (!surface_) return lastResult_ = kNoSurface;
    return lastResult_ = surface_->IsLost();
}

HRESULT Surface::Restore() {
    if (!surface_) return lastResult_ = kNoSurface;
    return lastResult_ = surface_->Restore();
}

int Surface::GetBitDepth() {
    if (FAILED(RefreshDesc())) return 0;
    const DDPIXELFORMAT& f = desc_.ddpfPixelFormat;
    switch (f.dwRGBBitCount) {
    case 8:
    case 24:
    case 32: return static_cast<int>(f.dwRGBBitCount);
    // A 16-bit surface with red mask 0x7C00 gives 15; any other 16-bit masks give 16.
    case 16: return f.dwRBitMask == 0x7C00 ? 15 : 16;
    default: return 0;
    }
}

void Surface::ResetClipRects(Surface& source) {
    RECT own, theirs;
    // Both full rectangles are read, with refreshed descriptions, before either clip rectangle is
    // set.
    GetRect(&own);
    source.GetRect(&theirs);
    SetClipRect(own);
    source.SetClipRect(theirs);
}

bool Surface::ClipBltRects(const RECT* destRect, Surface* source, const RECT* sourceRect, RECT* outDest,
                           RECT* outSource, int flags) {
    // False unless both surfaces are held; otherwise true whatever size the cut rectangles end
    // with.
    if (!surface_ || !source || !source->surface_) return false;
    RECT d, s;
    if (destRect) {
        d = *destRect;
    } else {
        GetRect(&d);
    }
    if (sourceRect) {
        s = *sourceRect;
    } else {
        source->GetRect(&s);
    }
    // Cuts what lies outside clip from `measured` and the same amounts from `other`.
    auto clip = [](RECT& measured, RECT& other, const RECT& c) {
        // Amounts move one for one: dest (-10, 0, 54, 32) against clip (0, 0, 640, 480) with
        // source (0, 0, 64, 32) becomes dest (0, 0, 54, 32) and source (10, 0, 64, 32).
        if (measured.left < c.left) {
            other.left += c.left - measured.left;
            measured.left = c.left;
        }
        if (measured.top < c.top) {
            other.top += c.top - measured.top;
            measured.top = c.top;
        }
        if (measured.right > c.right) {
            other.right -= measured.right - c.right;
            measured.right = c.right;
        }
        if (measured.bottom > c.bottom) {
            other.bottom -= measured.bottom - c.bottom;
            measured.bottom = c.bottom;
        }
    };
    if (flags & kClipAgainstDest) clip(d, s, clipRect_);
    // The source cut comes second and trims the already cut destination again by the same amounts.
    if (flags & kClipAgainstSource) clip(s, d, source->clipRect_);
    *outDest = d;
    *outSource = s;
    return true;
}

bool Surface::LoadFromArchive(IDirectDraw7* dd, ArchiveFile& archive, std::string_view entry,
                              const DDPIXELFORMAT* format) {
    GrowBuffer* data = nullptr;
    // A failed lookup, a null buffer or an empty entry all return false without decoding; the
    // entry name's extension picks the decoder.
    if (!archive.GetEntryData(entry, &data) || !data || data->Size() <= 0) return false;
    return LoadFromMemory(dd, data->View(), entry, format);
}

bool Surface::LoadFromMemory(IDirectDraw7* dd, std::string_view bytes, std::string_view name,
                             const DDPIXELFORMAT* format) {
    const std::string key = ExtensionKey(name);
    // TGA is decoded with variant 1 and BMP with extraFlags 0.
    if (key == "TGA ") return LoadTga(dd, bytes, format, 1);
    if (key == "BMP ") return LoadBitmapImage(dd, bytes, format, 0);
    if (key == "DDS ") return LoadDds(dd, bytes, format);
    return LoadOther(dd, bytes, format);
}

bool Surface::LoadFromFile(IDirectDraw7* dd, std::string_view path, const DDPIXELFORMAT* format) {
    std::string bytes;
    // An empty file fails. The whole path serves as the name and separators are not treated
    // specially: "dir.v2/pic" gives the key "V2/P" and is read as BMP.
    if (!ReadWholeFile(path, bytes) || bytes.empty()) return false;
    return LoadFromMemory(dd, bytes, path, format);
}

bool Surface::LoadBitmapImage(IDirectDraw7*, std::string_view, const DDPIXELFORMAT*, DWORD) { return false; }
bool Surface::LoadTga(IDirectDraw7*, std::string_view, const DDPIXELFORMAT*, int) { return false; }
bool Surface::LoadDds(IDirectDraw7*, std::string_view, const DDPIXELFORMAT*) { return false; }
bool Surface::LoadOther(IDirectDraw7* dd, std::string_view bytes, const DDPIXELFORMAT* format) {
    return LoadBitmapImage(dd, bytes, format, 0);
}

bool Surface::LoadNamedImage(IDirectDraw7* dd, ArchiveFile& archive, std::string_view baseName,
                             const DDPIXELFORMAT* format) {
    const std::string base(baseName);
    const bool loaded = [&] {
        // With base "TITLE" and DisplayBitDepth 16 the names tried are TITLE.16.TGA, TITLE.16.BMP,
        // TITLE.TGA and TITLE.BMP; the first one that loads wins.
        for (const char* pattern : {"%s.%d.TGA", "%s.%d.BMP"}) {
            char name[512];
            const int n = std::snprintf(name, sizeof name, pattern, base.c_str(), DisplayBitDepth);
            // A name that snprintf fails on or cuts (512 bytes or more) is skipped rather than
            // loaded under a shortened name.
            if (n > 0 && static_cast<size_t>(n) < sizeof name && LoadFromArchive(dd, archive, name, format)) {
                return true;
            }
        }
        for (const char* suffix : {".TGA", ".BMP"}) {
            if (LoadFromArchive(dd, archive, base + suffix, format)) return true;
        }
        return false;
    }();
    // The observer is told once, with the base name rather than the name that loaded.
    NotePictureLoad(baseName, loaded);
    return loaded;
}

bool Surface::BltClipped(LONG x, LONG y, Surface* source, SIZE* size) {
    if (!source || FAILED(source->RefreshDesc())) return false;
    const LONG fullWidth = static_cast<LONG>(source->desc_.dwWidth);
    const LONG fullHeight = static_cast<LONG>(source->desc_.dwHeight);
    // Example: for a 64x48 source and size {0, 32}, 64x32 is copied and size becomes {64, 48}.
    const LONG width = size && size->cx != 0 ? size->cx : fullWidth;
    const LONG height = size && size->cy != 0 ? size->cy : fullHeight;
    if (size) *size = SIZE{fullWidth, fullHeight};
    // Any clip rectangle set earlier on either surface is replaced, so each side is cut only to
    // its own full bounds.
    ResetClipRects(*source);
    const RECT dest = MakeRect(x, y, x + width, y + height);
    RECT d, s;
    if (!ClipBltRects(&dest, source, nullptr, &d, &s, kClipAgainstBoth)) return false;
    // Flags 0 make a plain copy: no colour key and no DDBLT_WAIT.
    return Blt(&d, source->surface_, &s, 0, nullptr) == DD_OK;
}

template <typename Decode>
bool Surface::DrawDecoded(LONG x, LONG y, SIZE* size, Decode decode) {
    if (FAILED(RefreshDesc())) return false;
    // The format, description and clip are copied before detaching, because the decoder's
    // CreateSurface and OnSurfaceChanged rewrite desc_ and, in ImageSurface, clipRect_.
    const DDPIXELFORMAT format = desc_.ddpfPixelFormat;
    const DDSURFACEDESC2 ownDesc = desc_;
    const RECT ownClip = clipRect_;
    // With nothing held, the decoder's CreateSurface has nothing to release, so the old surface
    // survives.
    IDirectDrawSurface7* own = DetachSurface();
    const bool decoded = decode(&format);
    Surface image;
    // The decoded surface moves into image and is released when image goes out of scope, after the
    // blit.
    image.surface_ = DetachSurface();
    // The old surface, description and clip are put back even when decoding failed.
    surface_ = own;
    desc_ = ownDesc;
    clipRect_ = ownClip;
    if (!decoded || !image.surface_ || FAILED(image.RefreshDesc())) return false;
    return BltClipped(x, y, &image, size);
}

bool Surface::DrawBitmapBytes(LONG x, LONG y, IDirectDraw7* dd, std::string_view bytes, SIZE* size) {
    // The empty name gives the key of four blanks, so the bytes always go to LoadOther, and no
    // picture load is noted.
    return DrawDecoded(x, y, size, [&](const DDPIXELFORMAT* f) { return LoadFromMemory(dd, bytes, "", f); });
}

bool Surface::DrawImageFile(LONG x, LONG y, IDirectDraw7* dd, std::string_view path, SIZE* size) {
    return DrawDecoded(x, y, size, [&](const DDPIXELFORMAT* f) {
        const bool loaded = LoadFromFile(dd, path, f);
        // The observer is told of the path whether or not it loaded.
        NotePictureLoad(path, loaded);
        return loaded;
    });
}
