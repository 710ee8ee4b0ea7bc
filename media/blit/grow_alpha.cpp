// Alpha growth: the alpha of each interior pixel smoothed with a cross-shaped kernel and
// limited by its own value.

#include <algorithm>

#include "media/blit/blit_pair_lock.h"
#include "media/blit/dispatch_routines.h"
#include "media/blit/shrink_routines.h"

// Locks come first, so a refusal on size or depth returns with both locks released by their
// destructors. The rectangle must exceed 4 pixels each way to have any interior pixel: 5x5 gives
// exactly one, at (2, 2).
bool GrowAlphaAsm(const BltParams& params, Surface& dest, LONG x, LONG y, Surface& source, const RECT* sourceRect) {
    const int destClass = dest.GetBitDepth(), sourceClass = source.GetBitDepth();
    const BlitPairLock locks(dest, x, y, source, sourceRect);
    if (!locks.Locked()) return false;
    const LONG w = RectWidth(locks.SourceRect()), h = RectHeight(locks.SourceRect());
    const SurfaceLock& destLock = locks.Dest();
    const SurfaceLock& sourceLock = locks.Source();
    if (w - 4 <= 0 || h - 4 <= 0 || destClass != 32 || sourceClass != 32) return false;
    const bool keepLarger = IsBltOpVariant(params.op);
    for (LONG j = 2; j < h - 2; ++j) {
        const uint8_t* rows[5] = {sourceLock.Row(j - 2), sourceLock.Row(j - 1), sourceLock.Row(j),
                                  sourceLock.Row(j + 1), sourceLock.Row(j + 2)};
        uint8_t* out = destLock.Row(j);
        for (LONG i = 2; i < w - 2; ++i) {
            const auto a = [&rows, i](int p, int q) { return static_cast<int>(rows[q + 2][(i + p) * 4 + 3]); };
            const int centre = a(0, 0);
            // Weights 4 for the centre, 2 for each pixel one step away and 1 for each pixel two
            // steps away total 16, so the shift gives a weighted average. Example: centre 0 with
            // all neighbours 255 gives (0 + 2040 + 1020) >> 4 = 191; the variant keeps 191, the
            // plain form keeps 0.
            int v = (4 * centre + 2 * (a(-1, 0) + a(1, 0) + a(0, -1) + a(0, 1)) + a(-2, 0) + a(2, 0) + a(0, -2) +
                     a(0, 2)) >>
                    4;
            v = keepLarger ? std::max(v, centre) : std::min(v, centre);
            // Blue, green and red come unchanged from the centre source pixel; only byte 3 is
            // replaced.
            const uint8_t* in = rows[2] + i * 4;
            out[i * 4] = in[0];
            out[i * 4 + 1] = in[1];
            out[i * 4 + 2] = in[2];
            out[i * 4 + 3] = static_cast<uint8_t>(v);
        }
    }
    return true;
}

// grown first receives the whole picture by BltFast, so the two-pixel border the filter leaves
// unwritten keeps its values. It replaces this Surface's surface only after every step succeeds;
// on any failure this keeps its surface.
bool Surface::GrowAlphaAsm(const BltParams& params) {
    if (FAILED(RefreshDesc())) return false;
    Surface grown;
    if (CreateSystemSurfaceLike(*this, grown, desc_.dwWidth, desc_.dwHeight, desc_.ddpfPixelFormat) != DD_OK)
        return false;
    if (grown.BltFast(0, 0, Interface(), nullptr, DDBLTFAST_WAIT) != DD_OK) return false;
    if (!::GrowAlphaAsm(params, grown, 0, 0, *this, nullptr)) return false;
    AttachSurface(grown.DetachSurface());
    OnSurfaceChanged(RefreshDesc());
    return true;
}

bool RunGrowAlpha(const BltCall& c) {
    if (!c.source) return c.dest.GrowAlphaAsm(c.params);
    return GrowAlphaAsm(c.params, c.dest, c.X(), c.Y(), *c.source, &c.sourceRect);
}
