#pragma once
// The per-pixel context of one (source layout, destination layout) pair: the current
// pixels, the source position, the accumulators and the divisor, and the sixteen
// operations on them. Everything is resolved at compile time, so the row loop makes no
// virtual call and no format switch per pixel.

#include <algorithm>
#include <cstdint>

#include "pixelops/pixel_channels.h"
#include "pixelops/pixel_op_params.h"

template <typename Src, typename Dst>
class PixelOpContext {
public:
    PixelOpContext(const PixelOpParams& params, intptr_t sourcePitch) : params_(params), sourcePitch_(sourcePitch) {}

    // Points the context at the current destination and source pixels.
    void At(uint8_t* destPixel, const uint8_t* sourcePixel) {
        destPixel_ = destPixel;
        sourcePixel_ = sourcePixel;
    }

    void Copy() { Dst::Write(destPixel_, Converted(SourceChannels())); }

    void CopyAlpha() {
        if constexpr (Dst::kHasAlpha) {
            Channels d = Dst::Read(destPixel_);
            d.alpha = Converted(SourceChannels()).alpha;
            Dst::Write(destPixel_, d);
        }
    }

    // The average red of the 13 source pixels within two steps, written unscaled into the
    // destination's red when it is larger than the centre's own red.
    void MaxDiamondAverage() {
        if constexpr (Dst::kHasColour) {
            int sum = 0;
            for (int dy = -2; dy <= 2; ++dy) {
                const int reach = 2 - (dy < 0 ? -dy : dy);
                for (int dx = -reach; dx <= reach; ++dx) sum += RedOf(Fetch(dx, dy));
            }
            const int m = sum / 13;
            if (m > RedOf(sourcePixel_)) {
                Channels d = Dst::Read(destPixel_);
                d.red = m;
                Dst::Write(destPixel_, d);
            }
        }
    }

    void SourceOverBlend() {
        const Fractions d = Dst::ReadF(destPixel_);
        const Fractions s = Src::ReadF(sourcePixel_);
        const float t = s.alpha;
        Fractions out;
        out.alpha = t <= 0 ? s.alpha : t >= 1 ? d.alpha : MixFractions(s.alpha, d.alpha, t);
        out.blue = BlendChannelWithOpacity(d.blue, s.blue, t, 0);
        out.green = BlendChannelWithOpacity(d.green, s.green, t, 0);
        out.red = BlendChannelWithOpacity(d.red, s.red, t, 0);
        Dst::WriteF(destPixel_, out);
    }

    void Average() {
        const Channels d = Dst::Read(destPixel_);
        const Channels s = MixedSource();
        Dst::Write(destPixel_,
                   {(d.red + s.red) / 2, (d.green + s.green) / 2, (d.blue + s.blue) / 2, (d.alpha + s.alpha) / 2});
    }

    void GreyDestination() {
        if constexpr (Dst::kHasColour) {
            Channels d = Dst::Read(destPixel_);
            const float sum = static_cast<float>(290 * Rescale(d.red, Dst::kWidthR, 8) +
                                                 140 * Rescale(d.blue, Dst::kWidthB, 8) +
                                                 570 * Rescale(d.green, Dst::kWidthG, 8));
            const float k = 1.0f / 255000.0f;
            d.red = Truncate(sum * k * static_cast<float>(Dst::kMaxR));
            d.green = Truncate(sum * k * static_cast<float>(Dst::kMaxG));
            d.blue = Truncate(sum * k * static_cast<float>(Dst::kMaxB));
            Dst::Write(destPixel_, d);
        }
    }

    void AlphaFromGrey() {
        if constexpr (Dst::kHasAlpha) {
            const Channels s = SourceChannels();
            const int grey = (290 * Rescale(s.red, Src::kWidthR, Dst::kWidthA) +
                              570 * Rescale(s.green, Src::kWidthG, Dst::kWidthA) +
                              140 * Rescale(s.blue, Src::kWidthB, Dst::kWidthA)) /
                             1000;
            Channels d = Dst::Read(destPixel_);
            d.alpha = grey;
            Dst::Write(destPixel_, d);
        }
    }

    void InvertDestination() {
        if constexpr (Dst::kHasColour) {
            Channels d = Dst::Read(destPixel_);
            d.red = Dst::kMaxR - d.red;
            d.green = Dst::kMaxG - d.green;
            d.blue = Dst::kMaxB - d.blue;
            Dst::Write(destPixel_, d);
        }
    }

    void CrossFade() {
        const float weight = params_.fadeWeight * 255.0f;
        // Out-of-range weights (and NaN) count as 0 rather than overflowing the conversion.
        const int q = weight > -2147483648.0f && weight < 2147483648.0f
                          ? static_cast<int>(static_cast<int64_t>(weight) & 0xFF)
                          : 0;
        const float w = static_cast<float>(q) / 255.0f;
        uint8_t converted[4] = {};
        Dst::Write(converted, MixedSource());
        const Fractions s = Dst::ReadF(converted);
        const Fractions d = Dst::ReadF(destPixel_);
        const auto mix = [w](float dv, float sv) { return w <= 0 ? dv : w >= 1 ? sv : MixFractions(dv, sv, w); };
        Dst::WriteF(destPixel_, {mix(d.blue, s.blue), mix(d.green, s.green), mix(d.red, s.red), mix(d.alpha, s.alpha)});
    }

    void AddSaturate() {
        const Channels d = Dst::Read(destPixel_);
        const Channels s = MixedSource();
        Dst::Write(destPixel_,
                   {ClampChannel(d.red + s.red, Dst::kMaxR), ClampChannel(d.green + s.green, Dst::kMaxG),
                    ClampChannel(d.blue + s.blue, Dst::kMaxB), ClampChannel(d.alpha + s.alpha, Dst::kMaxA)});
    }

    // Weighted sum of the 13 source pixels within two steps (weights 4, 2, 1, 1; total 20).
    void DiamondBlur() {
        accum_ = {};
        AccumulateChannels<Src>(accum_, sourcePixel_, 4);
        static constexpr int kNear[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
        static constexpr int kFar[8][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {0, -2}, {-2, 0}, {2, 0}, {0, 2}};
        for (const auto& o : kNear) AccumulateChannels<Src>(accum_, Fetch(o[0], o[1]), 2);
        for (const auto& o : kFar) AccumulateChannels<Src>(accum_, Fetch(o[0], o[1]), 1);
        WriteScaled(20);
    }

    void AddBelow() {
        const Channels a = Src::Read(sourcePixel_), b = Src::Read(Fetch(0, 1));
        Dst::Write(destPixel_,
                   ConvertChannels<Src, Dst>({a.red + b.red, a.green + b.green, a.blue + b.blue, a.alpha + b.alpha}));
    }

    void SetDivisor(int32_t n) { divisor_ = n; }
    void ClearAccumulators() { accum_ = {}; }

    void Accumulate(int32_t dx, int32_t dy) {
        const uint8_t* p = Fetch(dx, dy);
        std::copy(p, p + Src::kBytes, sourceScratch_);
        AccumulateChannels<Src>(accum_, p, 1);
    }

    // The accumulators scaled to the destination's maxima and divided by the divisor;
    // nothing is written while the divisor is 0.
    void WriteAccumulated() {
        if (divisor_ != 0) WriteScaled(divisor_);
    }

    const Channels& Accumulators() const { return accum_; }
    // The source pixel Accumulate fetched last.
    const uint8_t* LastFetched() const { return sourceScratch_; }
    int32_t Divisor() const { return divisor_; }

private:
    Channels SourceChannels() const { return Src::Read(sourcePixel_); }
    static Channels Converted(const Channels& s) { return ConvertChannels<Src, Dst>(s); }

    // The converted source of Average, AddSaturate and CrossFade: an 8-bit source converts
    // to 0 for every other destination layout.
    Channels MixedSource() const {
        if constexpr (Src::kKind == 8 && Dst::kKind != 8) {
            return {};
        } else {
            return Converted(SourceChannels());
        }
    }

    // The source pixel dx columns right and dy rows below the current one.
    const uint8_t* Fetch(int dx, int dy) const { return sourcePixel_ + dy * sourcePitch_ + dx * Src::kBytes; }

    // Red in the source's own width; an 8-bit source's value itself.
    static int RedOf(const uint8_t* p) {
        const Channels c = Src::Read(p);
        return Src::kKind == 8 ? c.alpha : c.red;
    }

    // Each accumulator times the destination maximum over the source maximum, divided by
    // divisor (integer divisions truncated, in this order).
    void WriteScaled(int32_t divisor) {
        const auto scale = [divisor](int v, int dmax, int smax) { return v * dmax / smax / divisor; };
        Dst::Write(destPixel_,
                   {scale(accum_.red, Dst::kMaxR, Src::kMaxR), scale(accum_.green, Dst::kMaxG, Src::kMaxG),
                    scale(accum_.blue, Dst::kMaxB, Src::kMaxB), scale(accum_.alpha, Dst::kMaxA, Src::kMaxA)});
    }

    PixelOpParams params_;
    intptr_t sourcePitch_;
    uint8_t* destPixel_ = nullptr;
    const uint8_t* sourcePixel_ = nullptr;
    uint8_t sourceScratch_[4] = {};
    Channels accum_;
    int32_t divisor_ = 1;
};
