/*
 * Routes the blends between 32-bit surfaces to row kernels. Each entry point checks the bit depths
 * and, for the MMX forms, the processor, and returns false when it declines. It then either hands
 * a row callback to CombineSourceRows or walks the rows itself. The Run adapters unpack a BltCall
 * into these entry points. GrayToAlpha copies an 8-bit surface into the alpha bytes of a 32-bit
 * one.
 */
#include "media/blit/alpha_blend.h"

#include <optional>

#include "media/blit/blend_rows.h"
#include "media/blit/blit_pair_lock.h"
#include "media/blit/cpu_features.h"
#include "media/blit/dispatch_routines.h"

namespace {

// A missing second source does not count against the check; only the surfaces actually given must
// be 32-bit.
bool AllThirtyTwo(Surface& dest, Surface& source, Surface* source2) {
    return dest.GetBitDepth() == 32 && source.GetBitDepth() == 32 && (!source2 || source2->GetBitDepth() == 32);
}

// The source rectangle of the per-pixel blend: whole source, or in the two-source form
// the destination's whole rectangle.
RECT AlphaBlendRect(Surface& dest, Surface& source, Surface* source2, const RECT* sourceRect) {
    return SourceRectOrWhole(source2 ? dest : source, sourceRect);
}

// Without MMX compiled in this is false whatever the processor reports, so every MMX form
// declines.
bool MmxAvailable() {
#if defined(__MMX__)
    return CpuFeatures() > 0;
#else
    return false;
#endif
}

}  // namespace

bool BlendBltFastMMX3(Surface& dest, LONG x, LONG y, Surface& source, Surface* source2, const RECT* sourceRect) {
#if defined(__MMX__)
    if (!MmxAvailable() || !AllThirtyTwo(dest, source, source2)) return false;
    // The kernel is whichever vector unit FastAlphaBlendRow picks, not necessarily MMX; MMX
    // availability only gates entry.
    return CombineSourceRows(dest, x, y, source, source2, AlphaBlendRect(dest, source, source2, sourceRect),
                             FastAlphaBlendRow());
#else
    (void)dest, (void)x, (void)y, (void)source, (void)source2, (void)sourceRect;
    return false;
#endif
}

bool BlendBltFastAsm(Surface& dest, LONG x, LONG y, Surface& source, Surface* source2, const RECT* sourceRect) {
    if (!AllThirtyTwo(dest, source, source2)) return false;
    return CombineSourceRows(dest, x, y, source, source2, AlphaBlendRect(dest, source, source2, sourceRect),
                             AlphaBlendRowPortable);
}

bool ConstBlendBltFastMMX3(const BltParams& params, Surface& dest, LONG x, LONG y, Surface& source, Surface* source2,
                           const RECT* sourceRect) {
#if defined(__MMX__)
    // A colour key makes this form decline because its kernel has no key test; the table form
    // handles keyed blends.
    if (!MmxAvailable() || params.colorKey != kBltNoColorKey || !AllThirtyTwo(dest, source, source2)) return false;
    const uint32_t c = ConstBlendFactor(params);
    const ConstBlendRowKernel row = FastConstBlendRow();
    // Unlike the per-pixel blend, the default rectangle here is the source's even with a second
    // source. The lambda binds the factor so the five-argument kernel fits the four-argument row
    // callback.
    return CombineSourceRows(dest, x, y, source, source2, SourceRectOrWhole(source, sourceRect),
                             [c, row](uint8_t* d, const uint8_t* u, const uint8_t* o, int w) { row(d, u, o, w, c); });
#else
    (void)params, (void)dest, (void)x, (void)y, (void)source, (void)source2, (void)sourceRect;
    return false;
#endif
}

bool ConstBlendBltFastAsmTable(const BltParams& params, Surface& dest, LONG x, LONG y, Surface& source,
                               Surface* source2, const RECT* sourceRect) {
    if (!AllThirtyTwo(dest, source, source2)) return false;
    // Both lookup tables are built once per call from the factor, and every row shares them
    // through the captured reference.
    const ConstBlendTables tables(ConstBlendFactor(params));
    const RECT s = SourceRectOrWhole(source, sourceRect);
    const uint32_t key = params.colorKey;
    // -1 is no key: opaque white, whose value it is, is blended like every other pixel.
    if (key == kBltNoColorKey) {
        return CombineSourceRows(dest, x, y, source, source2, s,
                                 [&tables](uint8_t* d, const uint8_t* u, const uint8_t* o, int w) {
                                     ConstBlendRowTable(d, u, o, w, tables);
                                 });
    }
    return CombineSourceRows(dest, x, y, source, source2, s,
                             [&tables, key](uint8_t* d, const uint8_t* u, const uint8_t* o, int w) {
                                 ConstBlendRowTable(d, u, o, w, tables, key);
                             });
}

bool BlendBltFast2MMX(Surface& dest, LONG x, LONG y, Surface& source, Surface* source2, const RECT* sourceRect,
                      uint32_t level, int variant, uint32_t flipFlags) {
#if defined(__MMX__)
    if (!MmxAvailable() || !AllThirtyTwo(dest, source, source2)) return false;
    // The rectangle and the row width come from the surface blended over: the second source if
    // given, else the first.
    Surface& over = source2 ? *source2 : source;
    const RECT s = SourceRectOrWhole(over, sourceRect);
    // An empty rectangle declines instead of succeeding with nothing drawn.
    if (RectEmpty(s)) return false;
    const LONG h = RectHeight(s);
    const RECT d = MakeRect(x, y, x + RectWidth(s), y + h);
    SurfaceLock destLock(dest, d);
    // Any lock that fails declines the whole blend before a row is written.
    if (!destLock.Locked()) return false;
    // The first source is read at the destination's own position.
    std::optional<SurfaceLock> firstLock;
    if (source2) {
        firstLock.emplace(source, d);
        if (!firstLock->Locked()) return false;
    }
    SurfaceLock overLock(over, s);
    if (!overLock.Locked()) return false;
    // In the one-source form the rows read below are the destination's own, so reads and writes go
    // through the same lock.
    const SurfaceLock& under = source2 ? *firstLock : destLock;
    // Stretches level toward 0..256 so that 255 weighs fully: 255 becomes 256, 128 becomes 129,
    // 127 stays 127.
    const uint32_t scaled = level >= 128 ? level + 1 : level;
    // Each flag reverses its own stream independently: with h = 10, row 0 maps to row 9 for a
    // flagged stream and stays 0 for the others.
    const auto pick = [h](uint32_t flag, LONG r) { return flag ? h - 1 - r : r; };
    for (LONG r = 0; r < h; ++r) {
        uint8_t* written = destLock.Row(pick(flipFlags & kFlipWrittenRows, r));
        const uint8_t* below = under.Row(pick(flipFlags & kFlipUnderRows, r));
        const uint8_t* above = overLock.Row(pick(flipFlags & kFlipOverRows, r));
        LevelBlendRowMmx(written, below, above, static_cast<int>(RectWidth(s)), scaled, variant);
    }
    return true;
#else
    (void)dest, (void)x, (void)y, (void)source, (void)source2, (void)sourceRect, (void)level, (void)variant,
        (void)flipFlags;
    return false;
#endif
}

// Each adapter declines when the call has no source and passes the call's rectangle by address.
bool RunConstBlendMmx(const BltCall& c) {
    return c.source && ConstBlendBltFastMMX3(c.params, c.dest, c.X(), c.Y(), *c.source, c.source2, &c.sourceRect);
}
bool RunConstBlendTable(const BltCall& c) {
    return c.source && ConstBlendBltFastAsmTable(c.params, c.dest, c.X(), c.Y(), *c.source, c.source2, &c.sourceRect);
}
bool RunAlphaBlendMmx(const BltCall& c) {
    return c.source && BlendBltFastMMX3(c.dest, c.X(), c.Y(), *c.source, c.source2, &c.sourceRect);
}
bool RunAlphaBlendPortable(const BltCall& c) {
    return c.source && BlendBltFastAsm(c.dest, c.X(), c.Y(), *c.source, c.source2, &c.sourceRect);
}
bool RunLevelBlendMmx(const BltCall& c) {
    // The variant operation selects kernel variant 1, which reads the alpha as an opacity; the
    // operation also supplies the flip flags.
    return c.source && BlendBltFast2MMX(c.dest, c.X(), c.Y(), *c.source, c.source2, &c.sourceRect, c.params.alpha,
                                        IsBltOpVariant(c.params.op) ? 1 : 0, BltOpFlipFlags(c.params.op));
}

bool Surface::GrayToAlpha(LONG x, LONG y, Surface& source, const RECT* sourceRect) {
    // Both surfaces are locked over a shared rectangle, the destination at (x, y), before the
    // depths are checked.
    const BlitPairLock locks(*this, x, y, source, sourceRect);
    if (!locks.Locked()) return false;
    const RECT& s = locks.SourceRect();
    const SurfaceLock& destLock = locks.Dest();
    const SurfaceLock& sourceLock = locks.Source();
    // Only an 8-bit source into a 32-bit destination is handled; any other pair of depths
    // declines.
    if (GetBitDepth() != 32 || source.GetBitDepth() != 8) return false;
    for (LONG r = 0; r < RectHeight(s); ++r) {
        uint8_t* out = destLock.Row(r);
        const uint8_t* in = sourceLock.Row(r);
        // Each gray byte becomes the alpha byte of the pixel in the same column; the destination's
        // three colour bytes keep their values.
        for (LONG i = 0; i < RectWidth(s); ++i) out[i * 4 + 3] = in[i];
    }
    return true;
}
