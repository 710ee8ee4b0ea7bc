/*
 * Writes depth masks from a 32-bit picture into a depth surface. WriteMask locks both surfaces,
 * walks their common rows and columns, and for each pixel picks a covered or open byte pattern by
 * the pixel's top byte. The two entry points differ only in the pattern table they pass and the
 * starting column. The cloud mask starts at column 0 and also reopens uncovered pixels for 2- and
 * 4-byte depths. The portrait mask starts at left and writes only covered pixels.
 */
#include "game/map/cloud_masks.h"

#include <algorithm>
#include <cstring>

#include "media/surface_lock.h"

namespace {

constexpr uint32_t kAlphaMask = 0xFF000000u;
constexpr uint8_t kLowOneByte = 0x7F;
constexpr uint8_t kLowThreeBytes[3] = {0xFF, 0xFF, 0x7F};
constexpr uint16_t kOpenTwoBytes = 0xFFFF;
constexpr uint32_t kOpenFourBytes = 0xFFFFFF00u;
constexpr uint8_t kZero[4] = {};

struct MaskBytes {
    const void* covered;  // null: left as it is
    const void* open;
};

// The depth values written under covered and open picture pixels, by the depth's width.
MaskBytes CloudMaskBytes(int bytes) {
    switch (bytes) {
    case 1: return {&kLowOneByte, nullptr};
    case 2: return {kZero, &kOpenTwoBytes};
    case 3: return {kLowThreeBytes, nullptr};
    // WriteMask accepts only widths 1 to 4, so this case serves the 4-byte depth.
    default: return {kZero, &kOpenFourBytes};
    }
}

MaskBytes PortraitMaskBytes(int bytes) {
    // Every width but 1 byte writes zeros, taking as many bytes of kZero as the depth has, at most
    // four.
    return {bytes == 1 ? static_cast<const void*>(&kLowOneByte) : kZero, nullptr};
}

// Writes the mask of picture into depth from column left: per picture pixel with alpha,
// the covered bytes, else the open bytes (when there are any).
bool WriteMask(Surface& depth, Surface& picture, int32_t left, MaskBytes (*bytesOf)(int)) {
    const SurfaceLock depthLock(depth, nullptr);
    if (!depthLock.Locked()) return false;
    const SurfaceLock pictureLock(picture, nullptr);
    if (!pictureLock.Locked()) return false;
    const DDSURFACEDESC2& pictureDesc = picture.Desc();
    const DDSURFACEDESC2& depthDesc = depth.Desc();
    // The bytes per pixel come from the RGB bit count: 16 gives 2 and 24 gives 3. A count under 8
    // gives 0 and is refused.
    const int depthBytes = static_cast<int>(depthDesc.ddpfPixelFormat.dwRGBBitCount / 8);
    if (pictureDesc.ddpfPixelFormat.dwRGBBitCount != 32 || depthBytes < 1 || depthBytes > 4) return false;
    // Columns past the depth's right edge are cut. Example: a 100-wide picture at left 60 on a
    // 128-wide depth writes 68 columns. A left at or past the width writes nothing but still
    // returns true.
    const int64_t columns = std::min<int64_t>(pictureDesc.dwWidth, int64_t{depthDesc.dwWidth} - left);
    const int64_t rows = std::min(pictureDesc.dwHeight, depthDesc.dwHeight);
    if (columns <= 0) return true;
    const MaskBytes values = bytesOf(depthBytes);
    for (int64_t y = 0; y < rows; ++y) {
        const uint8_t* from = pictureLock.Row(static_cast<LONG>(y));
        // Each depth pixel is depthBytes wide, so column left begins left * depthBytes bytes into
        // the row.
        uint8_t* to = depthLock.Row(static_cast<LONG>(y)) + left * depthBytes;
        for (int64_t x = 0; x < columns; ++x, from += 4, to += depthBytes) {
            uint32_t pixel;
            std::memcpy(&pixel, from, sizeof pixel);
            // Any nonzero bit in the pixel's top byte counts as covered.
            const void* value = (pixel & kAlphaMask) ? values.covered : values.open;
            // A null pattern leaves that pixel's stored depth as it was.
            if (value) std::memcpy(to, value, static_cast<size_t>(depthBytes));
        }
    }
    return true;
}

}  // namespace

bool BuildCloudMask(Surface& depth, Surface& picture) { return WriteMask(depth, picture, 0, CloudMaskBytes); }

bool BuildPortraitMask(Surface& depth, Surface& picture, int32_t left) {
    // A negative left fails before either surface is locked.
    return left >= 0 && WriteMask(depth, picture, left, PortraitMaskBytes);
}
