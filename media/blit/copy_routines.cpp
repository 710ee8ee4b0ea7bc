/*
 * Implements the converting copy, the mask-and-set of 32-bit pixels and the saturating add and
 * subtract blends on locked surfaces. Each routine checks bit depths first, then locks through
 * BlitPairLock or SurfaceLock and runs one row function over every row of the rectangle. The row
 * function is chosen from BestVectorUnit or CpuFeatures, between MMX kernels, wider row kernels
 * and portable loops. The MMX entry points return false without touching pixels when MMX is
 * absent, so the dispatcher can fall back to the Asm forms.
 */
#include "media/blit/copy_routines.h"

#include <cstring>

#include "media/blit/blit_pair_lock.h"
#include "media/blit/cpu_features.h"
#include "media/blit/mmx_rows.h"
#include "media/blit/pixel_component_tables.h"
#include "platform/ddraw/convert_rows.h"

namespace {

using ConvertRow = void (*)(uint8_t* dest, const uint8_t* source, int width);

// Same format on both sides: a plain copy of 4 bytes a pixel, alpha byte included.
void Row32To32(uint8_t* d, const uint8_t* s, int w) { std::memcpy(d, s, static_cast<size_t>(w) * 4); }

// Packs the first three source bytes through the 4-4-4-4 table. The fourth byte supplies alpha
// only for 32-bit sources; 24-bit sources pack alpha 0. Each 16-bit result is stored through
// memcpy, so the destination needs no 2-byte alignment.
template <int sourceBytes, bool withAlpha>
void RowTo4444(uint8_t* d, const uint8_t* s, int w) {
    for (int i = 0; i < w; ++i) {
        const uint8_t* p = s + i * sourceBytes;
        const uint16_t v = PackWithTable(kComponents4444, p[0], p[1], p[2], withAlpha ? p[3] : 0);
        std::memcpy(d + i * 2, &v, 2);
    }
}

#if defined(KOV_HAVE_MMX)
// The flag picks the 5-6-5 layout when true and 5-5-5 when false.
void Row32To565Mmx(uint8_t* d, const uint8_t* s, int w) { ConvertRow32To16Mmx(d, s, w, true); }
void Row32To555Mmx(uint8_t* d, const uint8_t* s, int w) { ConvertRow32To16Mmx(d, s, w, false); }
#endif

// The row conversion for a pair of depth classes, null when the pair is not converted: the
// MMX kernels where MMX is the widest unit, else the row kernels of the widest unit.
ConvertRow ChooseRow(int sourceClass, int destClass, bool dest4444) {
    // The unit is None whenever CpuFeatures is not positive, and ChooseConvertRow receives it as
    // it is.
    const VectorUnit unit = BestVectorUnit();
    // BltFastAsm passes only 24 or 32 here, so any class other than 32 is read as 24-bit BGR.
    const RowFormat from = sourceClass == 32 ? RowFormat::Bgrx32 : RowFormat::Bgr24;
    switch (destClass) {
    case 32:
        if (sourceClass == 32) return Row32To32;
        return ChooseConvertRow(from, RowFormat::Bgrx32, unit);
    case 24:
        // A 24 to 24 copy has no row function, so BltFastAsm fails for it.
        if (sourceClass == 24) return nullptr;
        return ChooseConvertRow(from, RowFormat::Bgr24, unit);
    case 16:
        // 4-4-4-4 destinations always use the table loop, whatever the vector unit, and are
        // checked before any 5-6-5 path.
        if (dest4444) return sourceClass == 32 ? RowTo4444<4, true> : RowTo4444<3, false>;
#if defined(KOV_HAVE_MMX)
        // The MMX packer is used only when MMX is the widest unit and the source is 32-bit; 24-bit
        // sources and wider units go through ChooseConvertRow.
        if (unit == VectorUnit::Mmx && sourceClass == 32) return Row32To565Mmx;
#endif
        return ChooseConvertRow(from, RowFormat::Rgb565, unit);
    case 15:
#if defined(KOV_HAVE_MMX)
        if (unit == VectorUnit::Mmx && sourceClass == 32) return Row32To555Mmx;
#endif
        return ChooseConvertRow(from, RowFormat::Rgb555, unit);
    // Any other destination class, such as 8 bits, is not converted.
    default: return nullptr;
    }
}

using CombineRow = void (*)(uint8_t* dest, const uint8_t* first, const uint8_t* second, int width);

// Works on each of the w * 4 bytes on its own, alpha included, computing in int before clamping.
// For example, 200 + 100 = 300 gives 255, and 50 - 100 = -50 gives 0.
template <bool add>
void SaturateRowPortable(uint8_t* d, const uint8_t* a, const uint8_t* b, int w) {
    for (int i = 0; i < w * 4; ++i) {
        const int v = add ? a[i] + b[i] : a[i] - b[i];
        d[i] = static_cast<uint8_t>(v > 255 ? 255 : (v < 0 ? 0 : v));
    }
}

// One-source form: first is the destination itself; two-source form: first and second are
// both read at the source rectangle.
bool CombineSurfaces(Surface& dest, LONG x, LONG y, Surface& source, Surface* source2, const RECT* sourceRect,
                     CombineRow combine) {
    // Every surface involved must be 32-bit, and this is checked before any lock is taken.
    if (dest.GetBitDepth() != 32 || source.GetBitDepth() != 32) return false;
    if (source2 && source2->GetBitDepth() != 32) return false;
    // The null rectangle is resolved here, because CombineSourceRows takes a RECT by reference.
    return CombineSourceRows(dest, x, y, source, source2, SourceRectOrWhole(source, sourceRect), combine);
}

// The MMX saturating add (add) or subtract; declines, touching nothing, without MMX.
bool CombineWithMmx(Surface& dest, LONG x, LONG y, Surface& source, Surface* source2, const RECT* sourceRect,
                    bool add) {
#if defined(KOV_HAVE_MMX)
    // A non-positive result covers a forced-off probe, no CPUID and no MMX; nothing is locked in
    // any of these cases.
    if (CpuFeatures() <= 0) return false;
    return CombineSurfaces(dest, x, y, source, source2, sourceRect, add ? AddRowMmx : SubRowMmx);
#else
    (void)dest, (void)x, (void)y, (void)source, (void)source2, (void)sourceRect, (void)add;
    return false;
#endif
}

}  // namespace

// The row function is chosen only after locking, so an unsupported pair such as 24 to 24 still
// takes and releases both locks before returning false.
bool BltFastAsm(Surface& dest, LONG x, LONG y, Surface& source, const RECT* sourceRect) {
    const int sourceClass = source.GetBitDepth();
    if (sourceClass != 24 && sourceClass != 32) return false;
    const int destClass = dest.GetBitDepth();
    // A 16-bit surface whose alpha mask is 0xF000 counts as 4-4-4-4; any other 16-bit surface is
    // treated as 5-6-5.
    const bool dest4444 = destClass == 16 && dest.Desc().ddpfPixelFormat.dwRGBAlphaBitMask == 0xF000;
    const BlitPairLock locks(dest, x, y, source, sourceRect);
    if (!locks.Locked()) return false;
    const RECT& s = locks.SourceRect();
    const ConvertRow convert = ChooseRow(sourceClass, destClass, dest4444);
    if (!convert) return false;
    for (LONG row = 0; row < RectHeight(s); ++row) {
        convert(locks.Dest().Row(row), locks.Source().Row(row), RectWidth(s));
    }
    return true;
}

// A null rectangle means the whole surface, and an empty rectangle fails. Example: the pixel
// 0x12345678 with andMask 0x00FFFFFF and orValue 0xFF000000 becomes 0xFF345678.
bool MaskColorAsm32(Surface& dest, const RECT* rect, uint32_t andMask, uint32_t orValue) {
    if (dest.GetBitDepth() != 32) return false;
    const RECT r = SourceRectOrWhole(dest, rect);
    if (RectEmpty(r)) return false;
    SurfaceLock lock(dest, r);
    if (!lock.Locked()) return false;
#if defined(KOV_HAVE_MMX)
    // The processor check is made once, before the row loop.
    const bool mmx = CpuFeatures() > 0;
#endif
    for (LONG row = 0; row < RectHeight(r); ++row) {
        uint8_t* p = lock.Row(row);
#if defined(KOV_HAVE_MMX)
        if (mmx) {
            MaskRow32Mmx(p, RectWidth(r), andMask, orValue);
            continue;
        }
#endif
        for (LONG i = 0; i < RectWidth(r); ++i) {
            uint32_t v;
            // Unaligned 32-bit access goes through memcpy.
            std::memcpy(&v, p + i * 4, 4);
            v = (v & andMask) | orValue;
            std::memcpy(p + i * 4, &v, 4);
        }
    }
    return true;
}

// The alpha argument is unnamed and never read.
bool AddBlendBltFastMMX(Surface& dest, LONG x, LONG y, Surface& source, Surface* source2, const RECT* sourceRect,
                        uint32_t) {
    return CombineWithMmx(dest, x, y, source, source2, sourceRect, true);
}

bool SubBlendBltFastMMX(Surface& dest, LONG x, LONG y, Surface& source, Surface* source2, const RECT* sourceRect,
                        uint32_t) {
    return CombineWithMmx(dest, x, y, source, source2, sourceRect, false);
}

bool AddBlendBltFastAsm(Surface& dest, LONG x, LONG y, Surface& source, Surface* source2, const RECT* sourceRect,
                        uint32_t) {
    return CombineSurfaces(dest, x, y, source, source2, sourceRect, SaturateRowPortable<true>);
}

bool SubBlendBltFastAsm(Surface& dest, LONG x, LONG y, Surface& source, Surface* source2, const RECT* sourceRect,
                        uint32_t) {
    return CombineSurfaces(dest, x, y, source, source2, sourceRect, SaturateRowPortable<false>);
}
