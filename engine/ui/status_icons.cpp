/*
 * Places and draws the row of status icons. Position mirrors the stored corner when flipped, and
 * Draw stores the display flags and a frames-a-second figure before it decides whether to draw at
 * all. LatenessPart picks the lateness icon.
 */
#include "engine/ui/status_icons.h"

#include <cstdint>
#include <limits>

#include "media/blit/cpu_features.h"

namespace {

constexpr int64_t kFlipRight = 608;
constexpr int64_t kFlipBottom = 448;
constexpr LONG kIconStep = 32;
constexpr int32_t kMmxPart = 219;
constexpr int32_t kDirect3DPart = 220;
constexpr int32_t kLowColourPart = 221;
constexpr int32_t kHighColourPart = 222;

// Keeps the low 32 bits of the sum and reads them as signed, so a value outside the int32 range
// wraps instead of being narrowed.
LONG Wrap32(int64_t v) { return static_cast<LONG>(static_cast<int32_t>(static_cast<uint32_t>(v))); }

}  // namespace

StatusIcons::StatusIcons() : mmx(CpuFeatures() > 0) {}

POINT StatusIcons::Position() const {
    return POINT{flipX ? Wrap32(kFlipRight - x) : x, flipY ? Wrap32(kFlipBottom - y) : y};
}

int32_t StatusIcons::LatenessPart(double lateSeconds) {
    if (lateSeconds > 0.04) return 223;
    if (lateSeconds > 1.0 / 35.0) return 224;
    if (lateSeconds >= 0.025) return 225;
    return 226;
}

void StatusIcons::Draw(Surface& target, InterfaceSheets& sheets, int32_t mode, bool controlHeld, bool useDirect3D,
                       bool useHighColour, double lateSeconds) {
    const POINT at = Position();
    direct3D = useDirect3D;
    highColour = useHighColour;
    // Written as !(x > 0), so NaN gives 0 as well as zero or negative lateness. The figures are
    // stored even when no icon is drawn, and a tiny lateness is capped at INT32_MAX.
    if (!(lateSeconds > 0.0)) {
        framesPerSecond = 0;
    } else {
        const double fps = 1.0 / lateSeconds;
        framesPerSecond = fps >= static_cast<double>(std::numeric_limits<int32_t>::max())
                              ? std::numeric_limits<int32_t>::max()
                              : static_cast<int32_t>(fps);
    }
    if (mode != kTitleMenuMode && !controlHeld) return;
    // When flipped, d is -32, so from x = 600 the Direct3D icon lands at 600 - 96 = 504.
    const LONG d = flipX ? -kIconStep : kIconStep;
    if (direct3D) sheets.DrawPart(target, Wrap32(int64_t{at.x} + 3 * d), at.y, kDirect3DPart);
    if (mmx) sheets.DrawPart(target, Wrap32(int64_t{at.x} + 2 * d), at.y, kMmxPart);
    sheets.DrawPart(target, Wrap32(int64_t{at.x} + d), at.y, highColour ? kHighColourPart : kLowColourPart);
    sheets.DrawPart(target, at.x, at.y, LatenessPart(lateSeconds));
}
