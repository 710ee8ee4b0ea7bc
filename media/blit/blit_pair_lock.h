#pragma once
// The prologue every one-source blit routine shares: the source rectangle (the whole source
// when none is given), refused when empty, then the locks: the destination rectangle at
// (x, y) of the source rectangle's size first, then the source rectangle (only when the
// destination lock succeeded); released source first.

#include <optional>

#include "media/surface_lock.h"
#include "platform/rect.h"

// The source rectangle, or the whole source when none is given (description refreshed).
inline RECT SourceRectOrWhole(Surface& source, const RECT* rect) {
    if (rect) return *rect;
    RECT whole;
    source.GetRect(&whole);
    return whole;
}

class BlitPairLock {
public:
    BlitPairLock(Surface& dest, LONG x, LONG y, Surface& source, const RECT* sourceRect)
        : BlitPairLock(dest, x, y, source, SourceRectOrWhole(source, sourceRect)) {}
    BlitPairLock(Surface& dest, LONG x, LONG y, Surface& source, const RECT& sourceRect)
        : sourceRect_(sourceRect),
          destRect_(MakeRect(x, y, WrappingAdd(x, RectWidth(sourceRect)), WrappingAdd(y, RectHeight(sourceRect)))) {
        if (RectEmpty(sourceRect_)) return;
        dest_.emplace(dest, destRect_);
        if (dest_->Locked()) source_.emplace(source, sourceRect_);
    }

    bool Locked() const { return source_ && source_->Locked(); }
    const SurfaceLock& Dest() const { return *dest_; }
    const SurfaceLock& Source() const { return *source_; }
    const RECT& SourceRect() const { return sourceRect_; }
    const RECT& DestRect() const { return destRect_; }

private:
    RECT sourceRect_;
    RECT destRect_;
    std::optional<SurfaceLock> dest_;
    std::optional<SurfaceLock> source_;
};

// Runs row(dest, under, over, width) over every row of the source rectangle s. With one
// source, under is the destination itself and over the source; with a second source, under
// is the first source and over the second, both read at s.
template <typename Row>
bool CombineSourceRows(Surface& dest, LONG x, LONG y, Surface& source, Surface* source2, const RECT& s, Row row) {
    const BlitPairLock locks(dest, x, y, source, s);
    if (!locks.Locked()) return false;
    const SurfaceLock& destLock = locks.Dest();
    const SurfaceLock& sourceLock = locks.Source();
    const int width = static_cast<int>(RectWidth(s));
    if (source2) {
        SurfaceLock secondLock(*source2, s);
        if (!secondLock.Locked()) return false;
        for (LONG r = 0; r < RectHeight(s); ++r) row(destLock.Row(r), sourceLock.Row(r), secondLock.Row(r), width);
        return true;
    }
    for (LONG r = 0; r < RectHeight(s); ++r) row(destLock.Row(r), destLock.Row(r), sourceLock.Row(r), width);
    return true;
}
