/*
 * Implements the box-filter shrink. Shrink adds fy source rows of fx-pixel groups into one row of
 * 16-bit per-channel sums, writes each sum divided by fx * fy, then clears the sums. SmallFineAsm
 * checks the factors and depths and locks both rectangles. Surface::SmallFineAsm swaps a smaller
 * system-memory surface into this Surface and shrinks the former surface into it.
 * CreateSystemSurfaceLike also serves the alpha growth.
 */
#include "media/blit/shrink_routines.h"

#include <vector>

#include "media/blit/blit_pair_lock.h"
#include "media/blit/dispatch_routines.h"
#include "media/pixel_format.h"
#include "platform/ddraw/system_memory_surface.h"

namespace {

// Sums the fx values of each column group of one source row into the accumulators.
template <int channels, int bytes>
void AddRow(uint16_t* sums, const uint8_t* row, int cols, int fx) {
    for (int c = 0; c < cols; ++c) {
        uint32_t group[channels] = {};
        const uint8_t* p = row + c * fx * bytes;
        for (int i = 0; i < fx; ++i, p += bytes)
            for (int k = 0; k < channels; ++k) group[k] += p[k];
        for (int k = 0; k < channels; ++k)
            sums[c * channels + k] = static_cast<uint16_t>(sums[c * channels + k] + group[k]);
    }
}

template <int channels, int bytes>
void Shrink(const SurfaceLock& dest, const SurfaceLock& source, int cols, int rows, int fx, int fy) {
    std::vector<uint16_t> sums(static_cast<size_t>(cols) * channels);
    const uint32_t n = static_cast<uint32_t>(fx * fy) & 0xFFFF;
    int shift = -1;
    // For one channel with a power-of-two cell, a shift replaces the division: fx = fy = 4 gives n
    // = 16 and shift 4. Averages truncate, so a sum of 1000 over 16 writes 62.
    if (channels == 1 && (n & (n - 1)) == 0) shift = __builtin_ctz(n);
    for (int r = 0; r < rows; ++r) {
        for (int j = 0; j < fy; ++j) AddRow<channels, bytes>(sums.data(), source.Row(r * fy + j), cols, fx);
        uint8_t* out = dest.Row(r);
        for (int c = 0; c < cols; ++c) {
            for (int k = 0; k < channels; ++k) {
                const uint32_t sum = sums[static_cast<size_t>(c * channels + k)];
                out[c * bytes + k] = static_cast<uint8_t>(shift >= 0 ? sum >> shift : sum / n);
            }
        }
        // The sums are cleared after each output row because AddRow adds onto the existing values.
        std::fill(sums.begin(), sums.end(), uint16_t{0});
    }
}

}  // namespace

bool SmallFineAsm(Surface& dest, LONG x, LONG y, Surface& source, const RECT* sourceRect, int fx, int fy) {
    if (fx < 1 || fy < 1) return false;
    // The cell size is taken to 16 bits; a size of 0 there would divide by zero.
    if ((static_cast<int64_t>(fx) * fy & 0xFFFF) == 0) return false;
    const int depthClass = dest.GetBitDepth();
    if (depthClass != source.GetBitDepth()) return false;
    const RECT s = SourceRectOrWhole(source, sourceRect);
    // Only whole cells are used. Width 10 with fx 3 gives 3 columns, and source column 9 is never
    // read.
    const int cols = static_cast<int>(RectWidth(s) / fx), rows = static_cast<int>(RectHeight(s) / fy);
    const RECT d = MakeRect(x, y, x + cols, y + rows);
    if (RectEmpty(s) || RectEmpty(d)) return false;
    SurfaceLock destLock(dest, d);
    if (!destLock.Locked()) return false;
    SurfaceLock sourceLock(source, s);
    if (!sourceLock.Locked()) return false;
    // 15- and 16-bit depths reach default and return false; the locks already taken are released
    // on return.
    switch (depthClass) {
    case 8: Shrink<1, 1>(destLock, sourceLock, cols, rows, fx, fy); return true;
    case 24: Shrink<3, 3>(destLock, sourceLock, cols, rows, fx, fy); return true;
    case 32: Shrink<4, 4>(destLock, sourceLock, cols, rows, fx, fy); return true;
    default: return false;
    }
}

HRESULT CreateSystemSurfaceLike(Surface& owner, Surface& out, DWORD width, DWORD height, const DDPIXELFORMAT& format) {
    IDirectDraw7* dd = nullptr;
    if (owner.GetDDInterface(reinterpret_cast<void**>(&dd)) != DD_OK || !dd) return kNoSurface;
    DDSURFACEDESC2 desc = SystemMemorySurfaceDesc(width, height, format);
    const HRESULT result = out.CreateSurface(dd, &desc);
    // The DirectDraw reference obtained above is released whether or not creation succeeded.
    dd->Release();
    return result;
}

bool Surface::SmallFineAsm(int fx, int fy) {
    if (fx < 1 || fy < 1) return false;
    if (FAILED(RefreshDesc())) return false;
    const int depthClass = GetBitDepth();
    Surface small;
    const HRESULT created = CreateSystemSurfaceLike(*this, small, desc_.dwWidth / static_cast<DWORD>(fx),
                                                    desc_.dwHeight / static_cast<DWORD>(fy), PixelFormat(depthClass));
    if (created != DD_OK) return false;
    // Exchange: this holds the small surface, `large` the former one.
    Surface large;
    large.AttachSurface(DetachSurface());
    AttachSurface(small.DetachSurface());
    OnSurfaceChanged(RefreshDesc());
    // On success, the former surface is left only in large.
    if (::SmallFineAsm(*this, 0, 0, large, nullptr, fx, fy)) return true;
    // On failure the swap is undone, so this Surface again holds its original surface and
    // refreshed description.
    small.AttachSurface(DetachSurface());
    AttachSurface(large.DetachSurface());
    OnSurfaceChanged(RefreshDesc());
    return false;
}

bool RunShrink(const BltCall& c) {
    // Without a source, the destination shrinks in place, using amountX and amountY as factors.
    if (!c.source) return c.dest.SmallFineAsm(c.params.amountX, c.params.amountY);
    return SmallFineAsm(c.dest, c.X(), c.Y(), *c.source, &c.sourceRect, c.params.amountX, c.params.amountY);
}
