#pragma once
// The locks of a one-source routine: the destination rectangle at (x, y) of the source
// rectangle's size, locked first, then the source rectangle (only when the destination
// lock succeeded); released source first.

#include <optional>

#include "media/blit/surface_lock.h"

class BlitPairLock {
public:
    BlitPairLock(Surface& dest, LONG x, LONG y, Surface& source, const RECT& sourceRect)
        : destRect_(MakeRect(x, y, x + RectWidth(sourceRect), y + RectHeight(sourceRect))), dest_(dest, destRect_) {
        if (dest_.Locked()) source_.emplace(source, sourceRect);
    }

    bool Locked() const { return dest_.Locked() && source_ && source_->Locked(); }
    const SurfaceLock& Dest() const { return dest_; }
    const SurfaceLock& Source() const { return *source_; }
    const RECT& DestRect() const { return destRect_; }

private:
    RECT destRect_;
    SurfaceLock dest_;
    std::optional<SurfaceLock> source_;
};
