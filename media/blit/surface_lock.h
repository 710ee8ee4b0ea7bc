#pragma once
// A rectangle of a Surface locked for the blit routines (DDLOCK_WAIT, through the Surface's
// lock wrapper); unlocked when it goes out of scope, so locks taken destination first are
// released source first.

#include <cstdint>

#include "media/surface.h"

class SurfaceLock {
public:
    SurfaceLock(Surface& surface, const RECT& rect) : surface_(surface) {
        locked_ = surface.LockRect(&rect) == DD_OK;
        if (locked_) {
            bits_ = static_cast<uint8_t*>(surface.Desc().lpSurface);
            pitch_ = surface.Desc().lPitch;
        }
    }
    ~SurfaceLock() {
        if (locked_) surface_.Unlock();
    }
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;

    bool Locked() const { return locked_; }
    uint8_t* Row(LONG y) const { return bits_ + static_cast<intptr_t>(y) * pitch_; }

private:
    Surface& surface_;
    bool locked_ = false;
    uint8_t* bits_ = nullptr;
    LONG pitch_ = 0;
};

inline LONG RectWidth(const RECT& r) { return r.right - r.left; }
inline LONG RectHeight(const RECT& r) { return r.bottom - r.top; }
inline bool RectEmpty(const RECT& r) { return RectWidth(r) < 1 || RectHeight(r) < 1; }

// The source rectangle, or the whole source when none is given (description refreshed).
inline RECT SourceRectOrWhole(Surface& source, const RECT* rect) {
    if (rect) return *rect;
    RECT whole;
    source.GetRect(&whole);
    return whole;
}
