/*
 * Applies one per-pixel operation over a destination rectangle, reading a source surface when the
 * operation needs one. ApplyPixelOp checks the layout pair, the insets and the source
 * neighbourhood the operation reads, which comes from ReachOf. It then locks the destination
 * rectangle and after it the whole source, and fills a Walk with the first pixels, pitches and
 * size. Run picks the source layout, destination layout and operation through three nested
 * switches, so RunRows makes no format switch per pixel. The locks are released on return in
 * reverse order, source before destination.
 */
#include "pixelops/apply_pixel_op.h"

#include <cstdint>
#include <optional>

#include "media/surface_lock.h"
#include "pixelops/pixel_op_context.h"
#include "platform/rect.h"

namespace {

// How far beyond the current source pixel an operation reads: columns left and right,
// rows above and below; -1 when it does not read the source.
struct Reach {
    int left, right, up, down;
};

// A negative left reach is the only test ApplyPixelOp uses to tell that an operation ignores the
// source.
constexpr Reach kNoSource{-1, -1, -1, -1};

// The diamond operations read two pixels in every direction and AddBelow reads one row down. The
// kNoSource group touches only the destination or the accumulators. Every other operation, for
// example Copy, reads just the current source pixel.
Reach ReachOf(PixelOp op) {
    switch (op) {
    case PixelOp::MaxDiamondAverage:
    case PixelOp::DiamondBlur: return {2, 2, 2, 2};
    case PixelOp::AddBelow: return {0, 0, 0, 1};
    case PixelOp::GreyDestination:
    case PixelOp::InvertDestination:
    case PixelOp::ClearAccumulators:
    case PixelOp::WriteAccumulated: return kNoSource;
    default: return {0, 0, 0, 0};
    }
}

// The walk over the locked pixels: first pixels, pitches and the walked size.
struct Walk {
    uint8_t* dest;
    intptr_t destPitch;
    const uint8_t* source;  // null without a source
    intptr_t sourcePitch;
    int32_t width, height;
};

template <typename Src, typename Dst, PixelOp op>
void RunRows(const Walk& w, const PixelOpParams& params) {
    // One context serves the whole walk, so its accumulators and divisor carry over from pixel to
    // pixel and start afresh, with a divisor of 1, on each call.
    PixelOpContext<Src, Dst> context(params, w.sourcePitch);
    uint8_t* destRow = w.dest;
    const uint8_t* sourceRow = w.source;
    for (int32_t y = 0; y < w.height; ++y) {
        uint8_t* d = destRow;
        const uint8_t* s = sourceRow;
        for (int32_t x = 0; x < w.width; ++x) {
            context.At(d, s);
            // Only the branch matching op survives instantiation, so each pixel costs one direct
            // call.
            if constexpr (op == PixelOp::Copy) context.Copy();
            if constexpr (op == PixelOp::CopyAlpha) context.CopyAlpha();
            if constexpr (op == PixelOp::MaxDiamondAverage) context.MaxDiamondAverage();
            if constexpr (op == PixelOp::SourceOverBlend) context.SourceOverBlend();
            if constexpr (op == PixelOp::Average) context.Average();
            if constexpr (op == PixelOp::GreyDestination) context.GreyDestination();
            if constexpr (op == PixelOp::AlphaFromGrey) context.AlphaFromGrey();
            if constexpr (op == PixelOp::InvertDestination) context.InvertDestination();
            if constexpr (op == PixelOp::CrossFade) context.CrossFade();
            if constexpr (op == PixelOp::AddSaturate) context.AddSaturate();
            if constexpr (op == PixelOp::DiamondBlur) context.DiamondBlur();
            if constexpr (op == PixelOp::AddBelow) context.AddBelow();
            if constexpr (op == PixelOp::ClearAccumulators) context.ClearAccumulators();
            if constexpr (op == PixelOp::WriteAccumulated) context.WriteAccumulated();
            d += Dst::kBytes;
            // When the operation ignores the source, s is null and is left unstepped, so no
            // arithmetic is done on a null pointer.
            if (s) s += Src::kBytes;
        }
        destRow += w.destPitch;
        if (sourceRow) sourceRow += w.sourcePitch;
    }
}

template <typename Src, typename Dst>
bool RunPair(PixelOp op, const Walk& w, const PixelOpParams& p) {
    switch (op) {
    case PixelOp::Copy: RunRows<Src, Dst, PixelOp::Copy>(w, p); return true;
    case PixelOp::CopyAlpha: RunRows<Src, Dst, PixelOp::CopyAlpha>(w, p); return true;
    case PixelOp::MaxDiamondAverage: RunRows<Src, Dst, PixelOp::MaxDiamondAverage>(w, p); return true;
    case PixelOp::SourceOverBlend: RunRows<Src, Dst, PixelOp::SourceOverBlend>(w, p); return true;
    case PixelOp::Average: RunRows<Src, Dst, PixelOp::Average>(w, p); return true;
    case PixelOp::GreyDestination: RunRows<Src, Dst, PixelOp::GreyDestination>(w, p); return true;
    case PixelOp::AlphaFromGrey: RunRows<Src, Dst, PixelOp::AlphaFromGrey>(w, p); return true;
    case PixelOp::InvertDestination: RunRows<Src, Dst, PixelOp::InvertDestination>(w, p); return true;
    case PixelOp::CrossFade: RunRows<Src, Dst, PixelOp::CrossFade>(w, p); return true;
    case PixelOp::AddSaturate: RunRows<Src, Dst, PixelOp::AddSaturate>(w, p); return true;
    case PixelOp::DiamondBlur: RunRows<Src, Dst, PixelOp::DiamondBlur>(w, p); return true;
    case PixelOp::AddBelow: RunRows<Src, Dst, PixelOp::AddBelow>(w, p); return true;
    case PixelOp::ClearAccumulators: RunRows<Src, Dst, PixelOp::ClearAccumulators>(w, p); return true;
    case PixelOp::WriteAccumulated: RunRows<Src, Dst, PixelOp::WriteAccumulated>(w, p); return true;
    default: return false;
    }
}

template <typename Src>
bool RunForDestination(int destKind, PixelOp op, const Walk& w, const PixelOpParams& p) {
    // Any kind other than 8, 15, 16 or 24 runs as 32 bits.
    switch (destKind) {
    case 8: return RunPair<Src, Layout8>(op, w, p);
    case 15: return RunPair<Src, Layout15>(op, w, p);
    case 16: return RunPair<Src, Layout16>(op, w, p);
    case 24: return RunPair<Src, Layout24>(op, w, p);
    default: return RunPair<Src, Layout32>(op, w, p);
    }
}

bool Run(int sourceKind, int destKind, PixelOp op, const Walk& w, const PixelOpParams& p) {
    switch (sourceKind) {
    case 8: return RunForDestination<Layout8>(destKind, op, w, p);
    case 15: return RunForDestination<Layout15>(destKind, op, w, p);
    case 16: return RunForDestination<Layout16>(destKind, op, w, p);
    case 24: return RunForDestination<Layout24>(destKind, op, w, p);
    default: return RunForDestination<Layout32>(destKind, op, w, p);
    }
}

// Kinds 15, 16 and anything else unlisted count as 2 bytes; for example, kind 24 with skipLeft 5
// starts 15 bytes into the row.
int BytesOfKind(int kind) { return kind == 8 ? 1 : kind == 24 ? 3 : kind == 32 ? 4 : 2; }

// An 8-bit destination takes only an 8- or 32-bit source. A missing source counts as 32, so an
// 8-bit destination without a source passes.
bool Supported(int sourceKind, int destKind) { return destKind != 8 || sourceKind == 8 || sourceKind == 32; }

}  // namespace

int PixelFormatKind(Surface* surface) { return surface ? surface->GetBitDepth() : 32; }

bool ApplyPixelOp(Surface& dest, Surface* source, PixelOp op, const PixelOpParams& params, const RECT* rect) {
    // These two take arguments that RunRows has no way to pass.
    if (op == PixelOp::SetDivisor || op == PixelOp::Accumulate) return false;
    const int sourceKind = PixelFormatKind(source);
    if (sourceKind == 0) return false;
    const int destKind = PixelFormatKind(&dest);
    if (destKind == 0 || !Supported(sourceKind, destKind)) return false;
    const Reach reach = ReachOf(op);
    const bool readsSource = reach.left >= 0;
    if (readsSource && !source) return false;
    if (rect && RectEmpty(*rect)) return false;
    const RECT r =
        rect ? *rect : MakeRect(0, 0, static_cast<LONG>(dest.Desc().dwWidth), static_cast<LONG>(dest.Desc().dwHeight));
    // Done in 64 bits so that subtracting insets from extreme LONG coordinates cannot overflow; a
    // rectangle 10..50 with skipLeft 3 and dropRight 2 walks 40 - 3 - 2 = 35 columns.
    const int64_t width = int64_t{r.right} - r.left, height = int64_t{r.bottom} - r.top;
    // The walk stays inside the rectangle.
    if (params.skipLeft < 0 || params.skipTop < 0 || params.dropRight < 0 || params.dropBottom < 0) return false;
    const int64_t walkW = width - params.skipLeft - params.dropRight;
    const int64_t walkH = height - params.skipTop - params.dropBottom;
    // The first source position walked, so the source offset moves along with the inset.
    const int64_t x0 = int64_t{params.sourceX} + params.skipLeft, y0 = int64_t{params.sourceY} + params.skipTop;
    // The walked source positions, widened by the operation's reach, stay inside the source.
    if (source && readsSource && walkW > 0 && walkH > 0) {
        source->RefreshDesc();
        const int64_t sw = source->Desc().dwWidth, sh = source->Desc().dwHeight;
        // For DiamondBlur (reach 2) with x0 2, walkW 8 and sw 12, the sum 2 + 8 + 2 = 12 passes,
        // and the last walked column 9 reads column 11. With x0 1 the left test fails, because 1 -
        // 2 < 0.
        if (x0 - reach.left < 0 || y0 - reach.up < 0 || x0 + walkW + reach.right > sw || y0 + walkH + reach.down > sh)
            return false;
    }
    // Row 0 of this lock is rect.top. Declared before sourceLock, it is destroyed after it.
    SurfaceLock destLock(dest, rect);
    if (!destLock.Locked()) return false;
    std::optional<SurfaceLock> sourceLock;
    if (source) {
        sourceLock.emplace(*source, nullptr);
        // Returning here lets destLock's destructor unlock the destination.
        if (!sourceLock->Locked()) return false;
    }
    // A walk with no pixels succeeds only after both locks were taken; for example, insets that
    // use up the whole rectangle leave every pixel unchanged.
    if (walkW <= 0 || walkH <= 0) return true;
    Walk w{};
    // Starts skipTop rows down and skipLeft pixels across inside the locked rectangle.
    w.dest = destLock.Row(params.skipTop) + params.skipLeft * BytesOfKind(destKind);
    w.destPitch = destLock.Pitch();
    if (sourceLock) {
        // The pitch is set whenever a source exists, because the context takes it even when no
        // source address is given.
        w.sourcePitch = sourceLock->Pitch();
        // Only operations that read the source get a source address; the others step a
        // null pointer that never addresses a pixel.
        if (readsSource) w.source = sourceLock->Row(static_cast<LONG>(y0)) + x0 * BytesOfKind(sourceKind);
    }
    w.width = static_cast<int32_t>(walkW);
    w.height = static_cast<int32_t>(walkH);
    // The result is RunPair's, which is true for every operation that got this far.
    return Run(sourceKind, destKind, op, w, params);
}
