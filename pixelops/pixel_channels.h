#pragma once
// The five pixel layouts of the pixel operations (8, 15, 16, 24 and 32 bits) as channel
// values and as float fractions, the float blend of one channel, and the small integer
// channel routines.

#include <cmath>
#include <cstdint>
#include <cstring>

// Channel values of one pixel in some layout's widths (or sums of them).
struct Channels {
    int red = 0, green = 0, blue = 0, alpha = 0;
};

// Float fractions blue, green, red, alpha, each nominally 0..1.
struct Fractions {
    float blue = 0, green = 0, red = 0, alpha = 0;
};

// Reading factors. 1/63 and 1/255 are the nearest floats; the nearest float to 1/31 lies
// below 1/31 and would turn some 5-bit fields into one less when written back, so the
// 5-bit factor is the next float above it, which brings every field back exactly.
inline const float kRead5 = std::nextafter(1.0f / 31.0f, 1.0f);
inline constexpr float kRead6 = 1.0f / 63.0f;
inline constexpr float kRead8 = 1.0f / 255.0f;

inline int Truncate(float v) { return static_cast<int>(v); }

// A value of `from` bits rescaled to `to` bits by shifting (width 0 gives 0).
inline constexpr int Rescale(int value, int from, int to) {
    return to >= from ? value << (to - from) : value >> (from - to);
}

// Clamps a channel value into 0..maximum.
inline constexpr int ClampChannel(int value, int maximum) { return value < 0 ? 0 : value > maximum ? maximum : value; }

inline uint32_t LoadBytes(const uint8_t* p, int n) {
    uint32_t v = 0;
    std::memcpy(&v, p, static_cast<size_t>(n));
    return v;
}
inline void StoreBytes(uint8_t* p, int n, uint32_t v) { std::memcpy(p, &v, static_cast<size_t>(n)); }

// Each layout: bytes per pixel, the widths of its colour channels, the alpha width that
// conversions carry, the channel maxima, whether it has colour and alpha bits, and its
// reading and writing as channel values (Read/Write) and as fractions (ReadF/WriteF).
// Write stores each channel masked to its field; channels the layout lacks are dropped.
struct Layout8 {
    static constexpr int kKind = 8, kBytes = 1;
    static constexpr int kWidthR = 0, kWidthG = 0, kWidthB = 0, kWidthA = 8;
    static constexpr int kMaxR = 1, kMaxG = 1, kMaxB = 1, kMaxA = 255;
    static constexpr bool kHasColour = false, kHasAlpha = true;
    static Channels Read(const uint8_t* p) { return {0, 0, 0, p[0]}; }
    static void Write(uint8_t* p, const Channels& c) { p[0] = static_cast<uint8_t>(c.alpha); }
    static Fractions ReadF(const uint8_t* p) { return {0, 0, 0, static_cast<float>(p[0]) * kRead8}; }
    static void WriteF(uint8_t* p, const Fractions& f) { p[0] = static_cast<uint8_t>(Truncate(f.alpha * 255.0f)); }
};

struct Layout15 {
    static constexpr int kKind = 15, kBytes = 2;
    static constexpr int kWidthR = 5, kWidthG = 5, kWidthB = 5, kWidthA = 0;
    static constexpr int kMaxR = 31, kMaxG = 31, kMaxB = 31, kMaxA = 1;
    static constexpr bool kHasColour = true, kHasAlpha = true;
    static Channels Read(const uint8_t* p) {
        const uint32_t v = LoadBytes(p, 2);
        return {static_cast<int>((v >> 10) & 31), static_cast<int>((v >> 5) & 31), static_cast<int>(v & 31),
                static_cast<int>(v >> 15)};
    }
    static void Write(uint8_t* p, const Channels& c) {
        StoreBytes(
            p, 2,
            static_cast<uint32_t>((c.alpha & 1) << 15 | (c.red & 31) << 10 | (c.green & 31) << 5 | (c.blue & 31)));
    }
    static Fractions ReadF(const uint8_t* p) {
        const Channels c = Read(p);
        return {static_cast<float>(c.blue) * kRead5, static_cast<float>(c.green) * kRead5,
                static_cast<float>(c.red) * kRead5, 0};
    }
    // Bit 15 takes the alpha unscaled: 1 only for an alpha of 1.0 or more.
    static void WriteF(uint8_t* p, const Fractions& f) {
        Write(p, {Truncate(f.red * 31.0f), Truncate(f.green * 31.0f), Truncate(f.blue * 31.0f),
                  Truncate(f.alpha) > 0 ? 1 : 0});
    }
};

struct Layout16 {
    static constexpr int kKind = 16, kBytes = 2;
    static constexpr int kWidthR = 5, kWidthG = 6, kWidthB = 5, kWidthA = 0;
    static constexpr int kMaxR = 31, kMaxG = 63, kMaxB = 31, kMaxA = 1;
    static constexpr bool kHasColour = true, kHasAlpha = false;
    static Channels Read(const uint8_t* p) {
        const uint32_t v = LoadBytes(p, 2);
        return {static_cast<int>(v >> 11), static_cast<int>((v >> 5) & 63), static_cast<int>(v & 31), 0};
    }
    static void Write(uint8_t* p, const Channels& c) {
        StoreBytes(p, 2, static_cast<uint32_t>((c.red & 31) << 11 | (c.green & 63) << 5 | (c.blue & 31)));
    }
    static Fractions ReadF(const uint8_t* p) {
        const Channels c = Read(p);
        return {static_cast<float>(c.blue) * kRead5, static_cast<float>(c.green) * kRead6,
                static_cast<float>(c.red) * kRead5, 0};
    }
    static void WriteF(uint8_t* p, const Fractions& f) {
        Write(p, {Truncate(f.red * 31.0f), Truncate(f.green * 63.0f), Truncate(f.blue * 31.0f), 0});
    }
};

struct Layout24 {
    static constexpr int kKind = 24, kBytes = 3;
    static constexpr int kWidthR = 8, kWidthG = 8, kWidthB = 8, kWidthA = 0;
    static constexpr int kMaxR = 255, kMaxG = 255, kMaxB = 255, kMaxA = 1;
    static constexpr bool kHasColour = true, kHasAlpha = false;
    static Channels Read(const uint8_t* p) { return {p[2], p[1], p[0], 0}; }
    static void Write(uint8_t* p, const Channels& c) {
        p[0] = static_cast<uint8_t>(c.blue);
        p[1] = static_cast<uint8_t>(c.green);
        p[2] = static_cast<uint8_t>(c.red);
    }
    static Fractions ReadF(const uint8_t* p) {
        return {static_cast<float>(p[0]) * kRead8, static_cast<float>(p[1]) * kRead8, static_cast<float>(p[2]) * kRead8,
                0};
    }
    static void WriteF(uint8_t* p, const Fractions& f) {
        Write(p, {Truncate(f.red * 255.0f), Truncate(f.green * 255.0f), Truncate(f.blue * 255.0f), 0});
    }
};

struct Layout32 {
    static constexpr int kKind = 32, kBytes = 4;
    static constexpr int kWidthR = 8, kWidthG = 8, kWidthB = 8, kWidthA = 8;
    static constexpr int kMaxR = 255, kMaxG = 255, kMaxB = 255, kMaxA = 255;
    static constexpr bool kHasColour = true, kHasAlpha = true;
    static Channels Read(const uint8_t* p) { return {p[2], p[1], p[0], p[3]}; }
    static void Write(uint8_t* p, const Channels& c) {
        Layout24::Write(p, c);
        p[3] = static_cast<uint8_t>(c.alpha);
    }
    static Fractions ReadF(const uint8_t* p) {
        return {static_cast<float>(p[0]) * kRead8, static_cast<float>(p[1]) * kRead8, static_cast<float>(p[2]) * kRead8,
                static_cast<float>(p[3]) * kRead8};
    }
    static void WriteF(uint8_t* p, const Fractions& f) {
        Write(p, {Truncate(f.red * 255.0f), Truncate(f.green * 255.0f), Truncate(f.blue * 255.0f),
                  Truncate(f.alpha * 255.0f)});
    }
};

// A source pixel's channels rescaled to the destination's widths (colours by the colour
// widths, alpha by the alpha width conversions carry); equal layouts are taken as they are.
template <typename Src, typename Dst>
Channels ConvertChannels(const Channels& s) {
    if constexpr (Src::kKind == Dst::kKind) {
        return s;
    } else {
        return {Rescale(s.red, Src::kWidthR, Dst::kWidthR), Rescale(s.green, Src::kWidthG, Dst::kWidthG),
                Rescale(s.blue, Src::kWidthB, Dst::kWidthB), Rescale(s.alpha, Src::kWidthA, Dst::kWidthA)};
    }
}

// Clamped to 0..1 (0 and 1 themselves pass).
inline float ClampFraction(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// One channel's blend of a destination fraction d and a source fraction s by mode.
inline float BlendChannel(float d, float s, int mode) {
    switch (mode) {
    case -2: return d;
    case -1: return 0;
    case 0: return s;
    case 1: return ClampFraction(d + s - 1);
    case 2: return ClampFraction((d + s) * 0.5f);
    case 3: return ClampFraction(d + s);
    case 4: return 1;
    default: return d;
    }
}

// a * (1 - t) + b * t, computed in double and stored as a float: in single precision the
// products' rounding can take a fraction below its own value, so that a channel mixed with
// itself would be written back one lower.
inline float MixFractions(float a, float b, float t) {
    return static_cast<float>(static_cast<double>(a) * (1.0 - static_cast<double>(t)) +
                              static_cast<double>(b) * static_cast<double>(t));
}

// BlendChannel weighted by the source's transparency t (0 = opaque, 1 = invisible).
inline float BlendChannelWithOpacity(float d, float s, float t, int mode) {
    if (t <= 0) return BlendChannel(d, s, mode);
    if (t >= 1) return d;
    return MixFractions(BlendChannel(d, s, mode), d, t);
}

// Adds a pixel's own channel values, times weight, to accumulators (an 8-bit value goes
// to all four; layouts without alpha add nothing to it).
template <typename L>
void AccumulateChannels(Channels& sums, const uint8_t* p, int weight) {
    const Channels c = L::Read(p);
    if constexpr (L::kKind == 8) {
        sums.red += c.alpha * weight;
        sums.green += c.alpha * weight;
        sums.blue += c.alpha * weight;
        sums.alpha += c.alpha * weight;
    } else {
        sums.red += c.red * weight;
        sums.green += c.green * weight;
        sums.blue += c.blue * weight;
        sums.alpha += c.alpha * weight;
    }
}
