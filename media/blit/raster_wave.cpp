/*
 * Implements the raster-wave copies and blends. Each routine locks destination and source, then
 * BuildLineTable turns the wave parameters into one source-row pointer per destination row, and a
 * row routine copies, converts or blends along those pointers. The table points into locked
 * memory, so it is built after the locks and used while they are held. In the waved paths, a row
 * the wave would move outside the source makes the whole call return false before any pixel is
 * written.
 */
#include "media/blit/raster_wave.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "media/blit/blend_rows.h"
#include "media/blit/blit_pair_lock.h"
#include "media/blit/cpu_features.h"
#include "media/blit/dispatch_routines.h"
#include "media/blit/pixel_component_tables.h"
#include "platform/ddraw/pixel_layout.h"

namespace {

// trunc(v) when it fits an int32; nothing for NaN, infinities and values beyond.
std::optional<int32_t> TruncateToInt(long double v) {
    // The bounds lie one beyond the int32 range because the cast truncates: -2147483648.9 still
    // gives -2147483648. NaN fails both comparisons and is refused.
    if (!(v > -2147483649.0L && v < 2147483648.0L)) return std::nullopt;
    return static_cast<int32_t>(v);
}

// The first source pixel of every destination row. Rows whose shifted pixels would leave
// the source surface, or whose row index stays outside the rectangle after one wrap,
// refuse the whole call: the routine never reads outside the surface.
std::optional<std::vector<const uint8_t*>> BuildLineTable(const BltParams& p, const SurfaceLock& source, const RECT& s,
                                                          LONG surfaceWidth) {
    const LONG h = RectHeight(s);
    std::vector<const uint8_t*> lines(static_cast<size_t>(h));
    for (LONG i = 0; i < h; ++i) {
        const long double t = static_cast<long double>(p.level) + i;
        const auto r = TruncateToInt(std::sin(t * p.frequencyY) * p.amountY + i);
        const auto dx = TruncateToInt(std::sin(t * p.frequencyX) * p.amountX);
        if (!r || !dx) return std::nullopt;
        int64_t row = *r;
        // There is only one wrap back into the rectangle. With h = 100, row 103 becomes 3 and -2
        // becomes 98, but 250 becomes 150 and fails the check below.
        if (row < 0) {
            row += h;
        } else if (row >= h) {
            row -= h;
        }
        // The shifted span may leave the rectangle but not the surface. With s.left = 10, a shift
        // of -10 is accepted and -11 refuses the call.
        if (row < 0 || row >= h || s.left + int64_t{*dx} < 0 || s.right + int64_t{*dx} > surfaceWidth)
            return std::nullopt;
        // Row pointers start at the locked rectangle's left edge, so a negative dx reaches pixels
        // to the left of the rectangle.
        lines[static_cast<size_t>(i)] = source.Row(static_cast<LONG>(row)) + static_cast<intptr_t>(*dx) * 4;
    }
    return lines;
}

template <int bytes, typename Pixel>
void ConvertRow(uint8_t* d, const uint8_t* s, LONG w, Pixel pixel) {
    for (LONG j = 0; j < w; ++j) WritePixelValue(d + j * bytes, bytes, pixel(s + j * 4));
}

// Runs row(dest, under, over, width) for the waved blend: over is the waved source (the
// second source when there is one), under the destination or the first source.
template <typename Row>
bool RasterBlend(const BltParams& params, Surface& dest, LONG x, LONG y, Surface& source, Surface* source2,
                 const RECT* sourceRect, Row row) {
    // All surfaces must be 32-bit. The rectangle comes from the waved surface, and a destination
    // rectangle of the same size is placed at (x, y). Locks are taken destination, first source,
    // then waved source, and are released in reverse order.
    if (dest.GetBitDepth() != 32 || source.GetBitDepth() != 32) return false;
    if (source2 && source2->GetBitDepth() != 32) return false;
    Surface& waved = source2 ? *source2 : source;
    const RECT s = SourceRectOrWhole(waved, sourceRect);
    if (RectEmpty(s)) return false;
    const RECT d = MakeRect(x, y, x + RectWidth(s), y + RectHeight(s));
    SurfaceLock destLock(dest, d);
    if (!destLock.Locked()) return false;
    std::optional<SurfaceLock> firstLock;
    if (source2) {
        firstLock.emplace(source, s);
        if (!firstLock->Locked()) return false;
    }
    SurfaceLock wavedLock(waved, s);
    if (!wavedLock.Locked()) return false;
    const auto lines = BuildLineTable(params, wavedLock, s, static_cast<LONG>(waved.Desc().dwWidth));
    if (!lines) return false;
    // Without source2, the destination row is both read and written, so the blend happens in
    // place.
    const SurfaceLock& under = source2 ? *firstLock : destLock;
    for (LONG i = 0; i < RectHeight(s); ++i)
        row(destLock.Row(i), under.Row(i), (*lines)[static_cast<size_t>(i)], static_cast<int>(RectWidth(s)));
    return true;
}

}  // namespace

bool RasterBltFastAsm(const BltParams& params, Surface& dest, LONG x, LONG y, Surface& source, const RECT* sourceRect) {
    if (source.GetBitDepth() != 32) return false;
    const int destClass = dest.GetBitDepth();
    if (destClass != 15 && destClass != 16 && destClass != 24 && destClass != 32) return false;
    const BlitPairLock locks(dest, x, y, source, sourceRect);
    if (!locks.Locked()) return false;
    const RECT& s = locks.SourceRect();
    const LONG w = RectWidth(s), h = RectHeight(s);
    const SurfaceLock& destLock = locks.Dest();
    const SurfaceLock& sourceLock = locks.Source();
    // 24-bit destinations get an unshifted copy of the low three bytes of each source pixel; the
    // line table is not built for them.
    if (destClass == 24) {
        for (LONG i = 0; i < h; ++i)
            ConvertRow<3>(destLock.Row(i), sourceLock.Row(i), w, [](const uint8_t* p) { return ReadPixelValue(p, 3); });
        return true;
    }
    const auto lines = BuildLineTable(params, sourceLock, s, static_cast<LONG>(source.Desc().dwWidth));
    if (!lines) return false;
    // Only the 15- and 16-bit branch reads this table; the 32-bit branch copies bytes, alpha
    // included.
    const PixelComponentTable& table = destClass == 15 ? kComponents555 : kComponents565;
    for (LONG i = 0; i < h; ++i) {
        const uint8_t* from = (*lines)[static_cast<size_t>(i)];
        if (destClass == 32) {
            std::memcpy(destLock.Row(i), from, static_cast<size_t>(w) * 4);
        } else {
            // p[0], p[1] and p[2] are passed as blue, green and red; byte 3 is dropped.
            ConvertRow<2>(destLock.Row(i), from, w,
                          [&table](const uint8_t* p) { return PackWithTable(table, p[0], p[1], p[2]); });
        }
    }
    return true;
}

bool RasterConstBlendBltFastMMX(const BltParams& params, Surface& dest, LONG x, LONG y, Surface& source,
                                Surface* source2, const RECT* sourceRect) {
#if defined(__MMX__)
    // MMX is needed both at build time and, checked through CpuFeatures, at run time; otherwise
    // the call returns false without locking anything.
    if (CpuFeatures() <= 0) return false;
    const uint32_t c = params.alpha;
    return RasterBlend(params, dest, x, y, source, source2, sourceRect,
                       [c](uint8_t* d, const uint8_t* u, const uint8_t* o, int w) { ConstBlendRowMmx(d, u, o, w, c); });
#else
    (void)params, (void)dest, (void)x, (void)y, (void)source, (void)source2, (void)sourceRect;
    return false;
#endif
}

bool RasterConstBlendBltFastAsmTable(const BltParams& params, Surface& dest, LONG x, LONG y, Surface& source,
                                     Surface* source2, const RECT* sourceRect) {
    // The tables for params.alpha are built once per call and outlive every row call made through
    // the reference.
    const ConstBlendTables tables(params.alpha);
    return RasterBlend(
        params, dest, x, y, source, source2, sourceRect,
        [&tables](uint8_t* d, const uint8_t* u, const uint8_t* o, int w) { ConstBlendRowTable(d, u, o, w, tables); });
}

bool RunRaster(const BltCall& c) {
    // Each Run entry needs a source surface; without one it returns false.
    return c.source && RasterBltFastAsm(c.params, c.dest, c.X(), c.Y(), *c.source, &c.sourceRect);
}
bool RunRasterConstBlendMmx(const BltCall& c) {
    return c.source && RasterConstBlendBltFastMMX(c.params, c.dest, c.X(), c.Y(), *c.source, c.source2, &c.sourceRect);
}
bool RunRasterConstBlendTable(const BltCall& c) {
    return c.source &&
           RasterConstBlendBltFastAsmTable(c.params, c.dest, c.X(), c.Y(), *c.source, c.source2, &c.sourceRect);
}
