// TextRenderer: the DIB's pure-black pixels onto the target surface, directly or reduced.

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/text/text_renderer.h"
#include "media/blit/alpha_blend.h"
#include "media/blit/shrink_routines.h"
#include "media/pixel_format.h"
#include "media/surface_lock.h"
#include "pixelops/apply_pixel_op.h"

namespace {

// Whether pixel x of a row of the DIB's ink is pure black.
bool IsInk(const uint8_t* row, int32_t x) { return (row[x >> 3] & (0x80 >> (x & 7))) != 0; }

const uint8_t* InkRow(const MonoBitmap& dib, int32_t y) {
    return dib.bits.data() + static_cast<size_t>(y) * static_cast<size_t>(dib.pitch);
}

template <int Bytes>
void PutPixel(uint8_t* p, uint32_t value) {
    if constexpr (Bytes == 1) {
        *p = static_cast<uint8_t>(value);
    } else {
        std::memcpy(p, &value, Bytes);
    }
}

#if defined(__SSE2__)
// Writes the fill into the 16 bytes at out whose lanes hold a set bit: each lane holds the
// ink byte of its eight pixels, and bit the bit of its own pixel.
void PutSixteen(uint8_t* out, __m128i spread, __m128i bit, __m128i fill) {
    const __m128i set = _mm_cmpeq_epi8(_mm_and_si128(spread, bit), bit);
    auto* block = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(block, _mm_or_si128(_mm_andnot_si128(set, _mm_loadu_si128(block)), _mm_and_si128(set, fill)));
}
#endif

// The first x of a row from which the scalar loop goes on: the 8-bit coverage maps are
// written 64 pixels at a time from eight bytes of ink (skipped when all are clear), then 16
// at a time from two.
template <int Bytes>
int32_t WriteRowBlocks([[maybe_unused]] uint8_t* row, [[maybe_unused]] const uint8_t* ink,
                       [[maybe_unused]] int32_t width, [[maybe_unused]] uint32_t value) {
#if defined(__SSE2__)
    if constexpr (Bytes == 1) {
        const __m128i bit = _mm_setr_epi8(-128, 64, 32, 16, 8, 4, 2, 1, -128, 64, 32, 16, 8, 4, 2, 1);
        const __m128i fill = _mm_set1_epi8(static_cast<char>(value));
        int32_t x = 0;
        for (; x + 64 <= width; x += 64) {
            uint64_t eight = 0;
            std::memcpy(&eight, ink + (x >> 3), 8);
            if (eight == 0) continue;
            const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(ink + (x >> 3)));
            const __m128i pairs = _mm_unpacklo_epi8(bytes, bytes);
            const __m128i low = _mm_unpacklo_epi16(pairs, pairs);   // bytes 0 to 3, four times each
            const __m128i high = _mm_unpackhi_epi16(pairs, pairs);  // bytes 4 to 7
            PutSixteen(row + x, _mm_unpacklo_epi32(low, low), bit, fill);
            PutSixteen(row + x + 16, _mm_unpackhi_epi32(low, low), bit, fill);
            PutSixteen(row + x + 32, _mm_unpacklo_epi32(high, high), bit, fill);
            PutSixteen(row + x + 48, _mm_unpackhi_epi32(high, high), bit, fill);
        }
        for (; x + 16 <= width; x += 16) {
            const int pair = ink[x >> 3] | ink[(x >> 3) + 1] << 8;
            if (pair == 0) continue;
            const __m128i pairs = _mm_unpacklo_epi8(_mm_cvtsi32_si128(pair), _mm_cvtsi32_si128(pair));
            const __m128i low = _mm_unpacklo_epi16(pairs, pairs);
            PutSixteen(row + x, _mm_unpacklo_epi32(low, low), bit, fill);
        }
        return x;
    }
#endif
    return 0;
}

// Horizontal: DIB (x, y) to locked (x, y).
template <int Bytes>
void WriteRows(const SurfaceLock& lock, uint32_t value, const MonoBitmap& dib) {
    for (int32_t y = 0; y < dib.height; ++y) {
        const uint8_t* ink = InkRow(dib, y);
        uint8_t* row = lock.Row(y);
        for (int32_t x = WriteRowBlocks<Bytes>(row, ink, dib.width, value); x < dib.width; ++x) {
            if (IsInk(ink, x)) PutPixel<Bytes>(row + x * Bytes, value);
        }
    }
}

// Vertical: DIB (x, y) to locked (height - 1 - y, x), a quarter turn clockwise.
template <int Bytes>
void WriteTurned(const SurfaceLock& lock, uint32_t value, const MonoBitmap& dib) {
    for (int32_t y = 0; y < dib.height; ++y) {
        const uint8_t* ink = InkRow(dib, y);
        const int32_t column = (dib.height - 1 - y) * Bytes;
        for (int32_t x = 0; x < dib.width; ++x) {
            if (IsInk(ink, x)) PutPixel<Bytes>(lock.Row(x) + column, value);
        }
    }
}

template <int Bytes>
void WriteInk(const SurfaceLock& lock, bool vertical, uint32_t value, const MonoBitmap& dib) {
    if (vertical) {
        WriteTurned<Bytes>(lock, value, dib);
    } else {
        WriteRows<Bytes>(lock, value, dib);
    }
}

uint32_t Value8888(Color& color) {
    color.Convert(Color::Format8888);
    return color.Form8888().Value();
}

}  // namespace

bool TextRenderer::WriteInkMask(Surface& surface, LONG x, LONG y, uint32_t value, const MonoBitmap& dib) {
    const RECT area = vertical_ ? RECT{x - dib.height, y, x, y + dib.width} : RECT{x, y, x + dib.width, y + dib.height};
    SurfaceLock lock(surface, area);
    if (!lock.Locked()) return false;
    switch (surface.Desc().ddpfPixelFormat.dwRGBBitCount) {
    case 8: WriteInk<1>(lock, vertical_, value, dib); return true;
    case 16: WriteInk<2>(lock, vertical_, value, dib); return true;
    case 24: WriteInk<3>(lock, vertical_, value, dib); return true;
    case 32: WriteInk<4>(lock, vertical_, value, dib); return true;
    default: return false;
    }
}

RECT TextRenderer::TargetCell(const RECT& rect, const MonoBitmap& dib) const {
    const LONG across = (vertical_ ? dib.height : dib.width) / scale_;
    const LONG down = (vertical_ ? dib.width : dib.height) / scale_;
    const LONG left = vertical_ ? rect.left - across : rect.left;
    return RECT{left, rect.top, left + across, rect.top + down};
}

bool TextRenderer::TransferInk(const RECT& rect, const MonoBitmap& dib) {
    if (FAILED(target_->RefreshDesc())) return false;
    if (scale_ == 1) {
        const uint32_t ink = colors_[0].GetPixelValue(target_->Desc().ddpfPixelFormat);
        return WriteInkMask(*target_, rect.left, rect.top, ink, dib);
    }
    if (scale_ < 1) return false;
    const int depth = target_->GetBitDepth();
    if ((scale_ == 4 || scale_ == 6) && (depth == 32 || depth == 16)) return TransferInkFast(rect, dib);
    return TransferInkGeneric(rect, dib);
}

bool TextRenderer::MakeCoverage(Surface& coverage, uint32_t background, const MonoBitmap& dib) {
    const DWORD across = static_cast<DWORD>(vertical_ ? dib.height : dib.width);
    const DWORD down = static_cast<DWORD>(vertical_ ? dib.width : dib.height);
    if (CreateSystemSurfaceLike(*target_, coverage, across, down, PixelFormat(8)) != DD_OK) return false;
    coverage.ColorFill(background, nullptr);
    WriteInkMask(coverage, vertical_ ? static_cast<LONG>(across) : 0, 0, 0, dib);
    return true;
}

bool TextRenderer::TransferInkFast(const RECT& rect, const MonoBitmap& dib) {
    // The coverage map: 0 where the glyph is, 1 elsewhere.
    Surface coverage;
    if (!MakeCoverage(coverage, 1, dib)) return false;
    const RECT cell = TargetCell(rect, dib);
    const RECT source{0, 0, cell.right - cell.left, cell.bottom - cell.top};
    AntialiasAsm(*target_, cell.left, cell.top, coverage, &source, Value8888(colors_[0]), Value8888(colors_[5]),
                 scale_);
    return true;
}

bool TextRenderer::TransferInkGeneric(const RECT& rect, const MonoBitmap& dib) {
    // Coverage 0 where the glyph is, 255 elsewhere, shrunk to target pixels.
    Surface coverage;
    if (!MakeCoverage(coverage, 255, dib) || !coverage.SmallFineAsm(scale_, scale_)) return false;
    // The glyph colour with the coverage as its transparency.
    const RECT cell = TargetCell(rect, dib);
    Surface glyph;
    if (CreateSystemSurfaceLike(*target_, glyph, static_cast<DWORD>(cell.right - cell.left),
                                static_cast<DWORD>(cell.bottom - cell.top), PixelFormat(32)) != DD_OK ||
        glyph.ColorFill(Value8888(colors_[0]), nullptr) != DD_OK) {
        return false;
    }
    if (!glyph.GrayToAlpha(0, 0, coverage, nullptr)) return false;
    if (BlendBltFastMMX3(*target_, cell.left, cell.top, glyph, nullptr, nullptr)) return true;
    const PixelOpParams params(0, 0, RECT{0, 0, 0, 0});
    return ApplyPixelOp(*target_, &glyph, PixelOp::SourceOverBlend, params, &cell);
}
