#pragma once
// A rectangle of a Surface locked (DDLOCK_WAIT, through the Surface's lock wrapper) for as
// long as the lock lives; locks taken destination first are released source first.

#include <cstdint>

#include "media/surface.h"

class SurfaceLock {
public:
    // rect null: the whole surface.
    SurfaceLock(Surface& surface, const RECT* rect) : surface_(surface) {
        locked_ = surface.LockRect(rect) == DD_OK;
        if (locked_) {
            bits_ = static_cast<uint8_t*>(surface.Desc().lpSurface);
            pitch_ = surface.Desc().lPitch;
        }
    }
    SurfaceLock(Surface& surface, const RECT& rect) : SurfaceLock(surface, &rect) {}
    ~SurfaceLock() {
        if (locked_) surface_.Unlock();
    }
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;

    bool Locked() const { return locked_; }
    // Row y of the locked rectangle (0 is its top row); rows are Pitch() bytes apart.
    uint8_t* Row(LONG y) const { return bits_ + static_cast<intptr_t>(y) * pitch_; }
    intptr_t Pitch() const { return pitch_; }

private:
    Surface& surface_;
    bool locked_ = false;
    uint8_t* bits_ = nullptr;
    LONG pitch_ = 0;
};
