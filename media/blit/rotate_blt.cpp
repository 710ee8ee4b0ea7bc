/*
 * Rotates and scales a 32-bit rectangle by stepping source coordinates incrementally. ToFixed
 * turns cos and sin of the angle, times the scale, into 16.16 steps. RotateBlt32 then adds these
 * steps per pixel and per row, writing the nearest source pixel or zero.
 */
#include "media/blit/rotate_blt.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "media/blit/blit_pair_lock.h"
#include "media/blit/dispatch_routines.h"

namespace {

// trunc(v * 65536) as a 16.16 value; false for NaN, infinities and values beyond int32.
bool ToFixed(double v, int32_t& out) {
    const double f = v * 65536.0;
    // The bounds lie one beyond int32 because the cast truncates, and NaN fails both tests.
    // Example: angle 0 and scale 1 give cos 65536 and sin 0.
    if (!(f > -2147483649.0 && f < 2147483648.0)) return false;
    out = static_cast<int32_t>(f);
    return true;
}

}  // namespace

bool RotateBlt32(const BltParams& params, Surface& dest, const RECT* destRect, Surface& source,
                 const RECT* sourceRect) {
    if (dest.GetBitDepth() != 32 || source.GetBitDepth() != 32) return false;
    const RECT d = SourceRectOrWhole(dest, destRect);
    const RECT s = SourceRectOrWhole(source, sourceRect);
    if (RectEmpty(d) || RectEmpty(s)) return false;
    int32_t c, sn;
    if (!ToFixed(std::cos(params.angle) * params.scale, c) || !ToFixed(std::sin(params.angle) * params.scale, sn))
        return false;
    SurfaceLock destLock(dest, d);
    if (!destLock.Locked()) return false;
    SurfaceLock sourceLock(source, s);
    if (!sourceLock.Locked()) return false;
    const LONG sw = RectWidth(s), sh = RectHeight(s);
    std::vector<const uint8_t*> rows(static_cast<size_t>(sh));
    for (LONG k = 0; k < sh; ++k) rows[static_cast<size_t>(k)] = sourceLock.Row(k);
    // 32-bit wrap-around arithmetic, as unsigned, read back as signed for the shifts.
    const uint32_t cx = static_cast<uint32_t>(params.centerX), cy = static_cast<uint32_t>(params.centerY);
    const uint32_t uc = static_cast<uint32_t>(c), us = static_cast<uint32_t>(sn);
    // With c and s as the steps, destination pixel (i, j) reads u = cx + (i - cx) * c - (j - cy) *
    // s and v = cy + (i - cx) * s + (j - cy) * c, so the centre maps to itself. Example: angle 0,
    // scale 2, centre (0, 0): pixel 10 reads source pixel 20.
    uint32_t rowU = cx * (65536u - uc) + cy * us;
    uint32_t rowV = cy * (65536u - uc) - cx * us;
    for (LONG j = 0; j < RectHeight(d); ++j) {
        uint8_t* out = destLock.Row(j);
        uint32_t u = rowU, v = rowV;
        for (LONG i = 0; i < RectWidth(d); ++i, u += uc, v += us) {
            const int32_t sx = static_cast<int32_t>(u) >> 16, sy = static_cast<int32_t>(v) >> 16;
            uint32_t pixel = 0;
            // Points outside the source rectangle write 0 to all four bytes, alpha included.
            if (sx >= 0 && sx < sw && sy >= 0 && sy < sh)
                std::memcpy(&pixel, rows[static_cast<size_t>(sy)] + sx * 4, 4);
            std::memcpy(out + i * 4, &pixel, 4);
        }
        rowU -= us;
        rowV += uc;
    }
    return true;
}

bool RunRotate(const BltCall& c) {
    return c.source && RotateBlt32(c.params, c.dest, &c.destRect, *c.source, &c.sourceRect);
}
