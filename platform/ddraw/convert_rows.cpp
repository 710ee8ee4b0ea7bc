/*
 * Picks one row converter per pair of formats. The portable templates read each pixel into 8-bit
 * channels and write it back in the target format. On x86-64 a table lists each pair's vector
 * kernels, each wrapped so that the pair's portable kernel finishes the row. ChooseConvertRow
 * takes the first allowed kernel of the matching entry, else the portable one.
 */
#include "platform/ddraw/convert_rows.h"

#include <cstring>
#include <utility>

#include "platform/ddraw/convert_rows_simd.h"

namespace {

// Channels on the 8-bit scale; a channel widened from 5 or 6 bits keeps zero low bits.
struct Rgb8 {
    uint32_t r, g, b;
};

template <RowFormat F>
Rgb8 ReadPixel(const uint8_t* p) {
    if constexpr (F == RowFormat::Rgb555 || F == RowFormat::Rgb565) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        if constexpr (F == RowFormat::Rgb555) {
            // Each 5-bit field is shifted to the top of its byte: 0x7FFF gives 248, 248, 248, not
            // 255.
            return {((v >> 10) & 0x1Fu) << 3, ((v >> 5) & 0x1Fu) << 3, (v & 0x1Fu) << 3};
        } else {
            // Green has 6 bits here, so it shifts by 2; v >> 11 needs no mask because v has 16
            // bits.
            return {static_cast<uint32_t>(v >> 11) << 3, ((v >> 5) & 0x3Fu) << 2, (v & 0x1Fu) << 3};
        }
    } else {
        // The 24- and 32-bit rows hold blue, green, red in that byte order; the fourth byte of a
        // 32-bit pixel is not read.
        return {p[2], p[1], p[0]};
    }
}

template <RowFormat F>
void WritePixel(uint8_t* p, const Rgb8& c) {
    if constexpr (F == RowFormat::Rgb555 || F == RowFormat::Rgb565) {
        // Narrowing keeps the top bits of each channel: red 255 becomes 31. In 5-5-5 bit 15 is
        // left clear.
        const uint16_t v = F == RowFormat::Rgb555
                               ? static_cast<uint16_t>(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3))
                               : static_cast<uint16_t>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3));
        std::memcpy(p, &v, 2);
    } else {
        p[0] = static_cast<uint8_t>(c.b);
        p[1] = static_cast<uint8_t>(c.g);
        p[2] = static_cast<uint8_t>(c.r);
        // The fourth byte is written as 0, which is why a converted 32-bit row has alpha 0.
        if constexpr (F == RowFormat::Bgrx32) p[3] = 0;
    }
}

template <RowFormat From, RowFormat To>
void Portable(uint8_t* dest, const uint8_t* source, int32_t width) {
    constexpr int kFrom = RowFormatBytes(From), kTo = RowFormatBytes(To);
    if (width <= 0) return;
    // A same-format pair copies bytes, so a 32-bit to 32-bit copy keeps its fourth byte.
    if constexpr (From == To) {
        std::memcpy(dest, source, static_cast<size_t>(width) * kFrom);
    } else {
        for (int32_t i = 0; i < width; ++i) WritePixel<To>(dest + i * kTo, ReadPixel<From>(source + i * kFrom));
    }
}

template <RowFormat From>
ConvertRowKernel PortableFrom(RowFormat to) {
    // Bgrx32 breaks to the return after the switch, which also serves any value outside the four.
    switch (to) {
    case RowFormat::Rgb555: return Portable<From, RowFormat::Rgb555>;
    case RowFormat::Rgb565: return Portable<From, RowFormat::Rgb565>;
    case RowFormat::Bgr24: return Portable<From, RowFormat::Bgr24>;
    case RowFormat::Bgrx32: break;
    }
    return Portable<From, RowFormat::Bgrx32>;
}

ConvertRowKernel PortableKernel(RowFormat from, RowFormat to) {
    switch (from) {
    case RowFormat::Rgb555: return PortableFrom<RowFormat::Rgb555>(to);
    case RowFormat::Rgb565: return PortableFrom<RowFormat::Rgb565>(to);
    case RowFormat::Bgr24: return PortableFrom<RowFormat::Bgr24>(to);
    case RowFormat::Bgrx32: break;
    }
    return PortableFrom<RowFormat::Bgrx32>(to);
}

#if defined(__x86_64__)
using VectorKernel = void (*)(uint8_t*, const uint8_t*, int32_t, ConvertRowKernel);
using Vector16Kernel = void (*)(uint8_t*, const uint8_t*, int32_t, bool, ConvertRowKernel);

// A vector kernel with the portable kernel of its pair for the end of the row.
template <VectorKernel kernel, RowFormat From, RowFormat To>
void Whole(uint8_t* dest, const uint8_t* source, int32_t width) {
    // Binds the pair's portable kernel as the tail handler, giving the vector kernel the plain
    // ConvertRowKernel signature.
    kernel(dest, source, width, Portable<From, To>);
}

template <Vector16Kernel kernel, RowFormat From, RowFormat To>
void Whole16(uint8_t* dest, const uint8_t* source, int32_t width) {
    // is565 is true when either side is 5-6-5, so the 5-5-5 pairs pass false.
    kernel(dest, source, width, To == RowFormat::Rgb565 || From == RowFormat::Rgb565, Portable<From, To>);
}

// The vector kernels of a pair, null where a unit has none.
struct PairKernels {
    RowFormat from, to;
    ConvertRowKernel avx2, ssse3, sse2;
};

constexpr RowFormat k555 = RowFormat::Rgb555, k565 = RowFormat::Rgb565, k24 = RowFormat::Bgr24, k32 = RowFormat::Bgrx32;

// Pairs missing here, such as 5-5-5 to 5-6-5 or 16 to 24 bits, always get the portable kernel.
constexpr PairKernels kVectorKernels[] = {
    {k24, k32, Whole<Bgr24ToBgrx32Avx2, k24, k32>, Whole<Bgr24ToBgrx32Ssse3, k24, k32>, nullptr},
    {k32, k24, nullptr, Whole<Bgrx32ToBgr24Ssse3, k32, k24>, nullptr},
    {k32, k565, Whole16<Bgrx32To16Avx2, k32, k565>, nullptr, Whole16<Bgrx32To16Sse2, k32, k565>},
    {k32, k555, Whole16<Bgrx32To16Avx2, k32, k555>, nullptr, Whole16<Bgrx32To16Sse2, k32, k555>},
    {k24, k565, Whole16<Bgr24To16Avx2, k24, k565>, Whole16<Bgr24To16Ssse3, k24, k565>, nullptr},
    {k24, k555, Whole16<Bgr24To16Avx2, k24, k555>, Whole16<Bgr24To16Ssse3, k24, k555>, nullptr},
    {k565, k32, Whole16<Rgb16ToBgrx32Avx2, k565, k32>, nullptr, Whole16<Rgb16ToBgrx32Sse2, k565, k32>},
    {k555, k32, Whole16<Rgb16ToBgrx32Avx2, k555, k32>, nullptr, Whole16<Rgb16ToBgrx32Sse2, k555, k32>},
};
#endif

}  // namespace

ConvertRowKernel ChooseConvertRow(RowFormat from, RowFormat to, VectorUnit unit, VectorUnit* chosen) {
    if (chosen) *chosen = VectorUnit::None;
#if defined(__x86_64__)
    for (const PairKernels& k : kVectorKernels) {
        if (k.from != from || k.to != to) continue;
        // The slots are tried AVX2, SSSE3, SSE2, skipping a null one or one that needs more than
        // unit. For 32 to 24 bits only the SSSE3 slot is set, so a unit below SSSE3 falls through
        // to the portable kernel.
        const std::pair<VectorUnit, ConvertRowKernel> widestFirst[] = {
            {VectorUnit::Avx2, k.avx2}, {VectorUnit::Ssse3, k.ssse3}, {VectorUnit::Sse2, k.sse2}};
        for (const auto& [needs, kernel] : widestFirst) {
            if (!kernel || unit < needs) continue;
            if (chosen) *chosen = needs;
            return kernel;
        }
    }
#else
    (void)unit;
#endif
    // Reached off x86-64, for a pair with no table entry, or when no slot was allowed; chosen
    // stays None from the first line.
    return PortableKernel(from, to);
}
