/*
 * Implements the surface object: a block of pixel memory with its description, a reference count,
 * attached surfaces, a source colour key, nested locks and at most one GDI device context. The
 * constructor fills in the pitch, or the linear size for block-compressed formats, and sizes the
 * per-row bookkeeping (stale column spans, stamps, copies) for uncompressed surfaces only. Lock
 * and GetDC hand the memory out, record the region as written through MarkWritten or
 * MarkAllWritten, and call Touch. The two exclude each other: Lock fails while a DC exists, and
 * GetDC fails while any lock is held. A surface holds a reference to its owner, its clipper and
 * each attached surface, and drops them all in its destructor.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/ddraw_screen.h"
#include "platform/ddraw/dib.h"

void IDirectDrawSurface7::FreeDeleter::operator()(uint8_t*) const { std::free(block); }

IDirectDrawSurface7::IDirectDrawSurface7(IDirectDraw7* owner, const DDSURFACEDESC2& desc, size_t pitch, size_t bytes,
                                         std::unique_ptr<uint8_t, FreeDeleter> pixels)
    : owner_(owner), desc_(desc), pitch_(pitch), bytes_(bytes), pixels_(std::move(pixels)) {
    owner_->AddRef();
    // Compressed surfaces report their size as dwLinearSize and get no row bookkeeping; every
    // other surface reports its pitch.
    if (IsCompressed()) {
        desc_.dwLinearSize = static_cast<DWORD>(bytes_);
    } else {
        desc_.lPitch = static_cast<LONG>(pitch_);
        // Each row starts with its whole width, columns 0 to dwWidth, recorded as stale.
        shownStale_.assign(desc_.dwHeight, ColumnSpan{0, static_cast<LONG>(desc_.dwWidth)});
        rowStamps_.assign(desc_.dwHeight, 0);
        rowCopies_.assign(desc_.dwHeight, RowCopy{});
    }
}

// Drops the references taken by AddAttachedSurface, by the clipper and by the constructor's AddRef
// of the owner.
IDirectDrawSurface7::~IDirectDrawSurface7() {
    for (IDirectDrawSurface7* s : attached_) s->Release();
    if (clipper_) clipper_->Release();
    owner_->Release();
}

HRESULT IDirectDrawSurface7::QueryInterface(REFIID iid, void** out) {
    if (!out) return DDERR_INVALIDPARAMS;
    if (iid == IID_IDirectDrawSurface7) {
        AddRef();
        *out = this;
        return DD_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG IDirectDrawSurface7::AddRef() { return ++references_; }

ULONG IDirectDrawSurface7::Release() {
    const ULONG left = --references_;
    // The object is deleted when the count reaches zero, so the caller must not touch the pointer
    // after a Release that returns 0.
    if (left == 0) delete this;
    return left;
}

HRESULT IDirectDrawSurface7::GetSurfaceDesc(DDSURFACEDESC2* desc) {
    // The caller's dwSize must equal kDDSurfaceDesc2Size. The colour key is merged in only on the
    // way out, so desc_ itself never carries DDSD_CKSRCBLT.
    if (!desc || desc->dwSize != kDDSurfaceDesc2Size) return DDERR_INVALIDPARAMS;
    *desc = desc_;
    if (hasSourceKey_) {
        desc->dwFlags |= DDSD_CKSRCBLT;
        desc->ddckCKSrcBlt = sourceKey_;
    }
    return DD_OK;
}

uint8_t* IDirectDrawSurface7::PixelAt(LONG x, LONG y) const {
    // The address is the row times the pitch plus the column times the bytes per pixel. For
    // example, with a pitch of 1280 at 16 bits, (3, 2) gives 2*1280 + 3*2 = 2566. There is no
    // bounds check, so callers pass rectangles already passed through ResolveRect.
    return pixels_.get() + static_cast<size_t>(y) * pitch_ +
           static_cast<size_t>(x) * (desc_.ddpfPixelFormat.dwRGBBitCount / 8);
}

bool IDirectDrawSurface7::ResolveRect(const RECT* rect, RECT& out) const {
    const LONG width = static_cast<LONG>(desc_.dwWidth), height = static_cast<LONG>(desc_.dwHeight);
    // A null rectangle means the whole surface. Otherwise it must lie inside the surface and be
    // non-empty: on a 640x480 surface {0,0,640,480} is accepted, and {10,0,10,5} is rejected for
    // having zero width.
    if (!rect) {
        out = RECT{0, 0, width, height};
        return true;
    }
    if (rect->left < 0 || rect->top < 0 || rect->right > width || rect->bottom > height || rect->left >= rect->right ||
        rect->top >= rect->bottom) {
        return false;
    }
    out = *rect;
    return true;
}

HRESULT IDirectDrawSurface7::Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD, HANDLE) {
    // The checks run in order: descriptor, lost, DC open, then rectangle. lpSurface points at the
    // rectangle's top-left pixel, so the caller steps rows by lPitch from there.
    if (!desc || desc->dwSize != kDDSurfaceDesc2Size) return DDERR_INVALIDPARAMS;
    if (lost_) return DDERR_SURFACELOST;
    if (dc_) return DDERR_SURFACEBUSY;
    RECT r;
    if (!ResolveRect(rect, r)) return DDERR_INVALIDRECT;
    if (IsCompressed()) {
        // Block-compressed memory is only handed out whole.
        if (r.left != 0 || r.top != 0 || r.right != static_cast<LONG>(desc_.dwWidth) ||
            r.bottom != static_cast<LONG>(desc_.dwHeight)) {
            return DDERR_INVALIDRECT;
        }
        // This call cannot fail, because dwSize was already checked above.
        GetSurfaceDesc(desc);
        desc->lpSurface = pixels_.get();
    } else {
        GetSurfaceDesc(desc);
        desc->lpSurface = PixelAt(r.left, r.top);
    }
    // Locks nest: each Lock adds one and each Unlock removes one. The whole rectangle is marked
    // written even when the caller only reads it.
    ++locks_;
    MarkWritten(r);
    Touch();
    return DD_OK;
}

HRESULT IDirectDrawSurface7::Unlock(RECT*) {
    // The rectangle passed in is ignored; only the lock count matters.
    if (locks_ == 0) return DDERR_NOTLOCKED;
    --locks_;
    return DD_OK;
}

HRESULT IDirectDrawSurface7::SetColorKey(DWORD flags, DDCOLORKEY* key) {
    // Only a source-blit key is kept. Passing a null key removes it.
    if (flags != DDCKEY_SRCBLT) return DDERR_UNSUPPORTED;
    hasSourceKey_ = key != nullptr;
    if (key) sourceKey_ = *key;
    return DD_OK;
}

HRESULT IDirectDrawSurface7::GetDDInterface(void** out) {
    if (!out) return DDERR_INVALIDPARAMS;
    // The owner is returned with an added reference, which the caller must release.
    owner_->AddRef();
    *out = owner_;
    return DD_OK;
}

HRESULT IDirectDrawSurface7::AddAttachedSurface(IDirectDrawSurface7* surface) {
    // Null, self and already-attached surfaces are refused. Each accepted surface gets a
    // reference, which is dropped on detach or destruction.
    if (!surface || surface == this || std::find(attached_.begin(), attached_.end(), surface) != attached_.end()) {
        return DDERR_INVALIDPARAMS;
    }
    surface->AddRef();
    attached_.push_back(surface);
    return DD_OK;
}

HRESULT IDirectDrawSurface7::DeleteAttachedSurface(DWORD, IDirectDrawSurface7* surface) {
    if (attached_.empty()) return DDERR_SURFACENOTATTACHED;
    // A null surface detaches everything. The list is swapped out first, so attached_ is already
    // empty while each Release runs, and any of those Releases may destroy a surface.
    if (!surface) {
        std::vector<IDirectDrawSurface7*> detached;
        detached.swap(attached_);
        for (IDirectDrawSurface7* s : detached) s->Release();
        return DD_OK;
    }
    auto it = std::find(attached_.begin(), attached_.end(), surface);
    if (it == attached_.end()) return DDERR_SURFACENOTATTACHED;
    attached_.erase(it);
    surface->Release();
    return DD_OK;
}

HRESULT IDirectDrawSurface7::IsLost() { return lost_ ? DDERR_SURFACELOST : DD_OK; }

HRESULT IDirectDrawSurface7::Restore() {
    // A depth surface is cleared only when it was actually lost. Every surface is then marked
    // written in full.
    if (lost_ && IsDepth()) ClearDepth();
    lost_ = false;
    MarkAllWritten();
    return DD_OK;
}

void IDirectDrawSurface7::ClearDepth() {
    // Every byte is set to 0xFF, which makes each depth value all ones.
    std::memset(pixels_.get(), 0xFF, bytes_);
    Touch();
}

HRESULT IDirectDrawSurface7::GetDC(HDC* out) {
    if (!out) return DDERR_INVALIDPARAMS;
    if (lost_) return DDERR_SURFACELOST;
    if (dc_) return DDERR_DCALREADYCREATED;
    if (locks_ > 0) return DDERR_SURFACEBUSY;
    const DDPIXELFORMAT& f = desc_.ddpfPixelFormat;
    // A DC is offered only for uncompressed, non-depth formats of at least 16 bits. Its layout is
    // built from the format masks, so GDI drawing writes pixels in the surface's own format. The
    // whole surface is marked written, because drawing through the DC is not tracked by region.
    if (IsCompressed() || IsDepth() || f.dwRGBBitCount < 16) return DDERR_CANTCREATEDC;
    dc_ = std::make_unique<HDC__>();
    MarkAllWritten();
    dc_->bits = pixels_.get();
    dc_->width = static_cast<LONG>(desc_.dwWidth);
    dc_->height = static_cast<LONG>(desc_.dwHeight);
    dc_->pitch = static_cast<LONG>(pitch_);
    dc_->layout =
        PixelLayout::FromMasks(f.dwRGBBitCount, f.dwRBitMask, f.dwGBitMask, f.dwBBitMask, f.dwRGBAlphaBitMask);
    *out = dc_.get();
    return DD_OK;
}

HRESULT IDirectDrawSurface7::ReleaseDC(HDC dc) {
    // Only the DC this surface handed out is accepted. Touch runs after the DC is gone.
    if (!dc_ || dc != dc_.get()) return DDERR_INVALIDPARAMS;
    dc_.reset();
    Touch();
    return DD_OK;
}
