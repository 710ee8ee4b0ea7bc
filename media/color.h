#pragma once
// Colour values: the pixel records of each format with their packers and component
// getters, and Color, one colour kept in up to five formats at once.

#include <cstdint>
#include <cstring>

#include "platform/ddraw/ddraw.h"

// A field of `from` bits rescaled to `to` bits by shifting (31 in 5 bits is 248 in 8).
inline constexpr uint32_t RescaleBits(uint32_t value, int from, int to) {
    return to >= from ? value << (to - from) : value >> (from - to);
}

struct ColorF;

// bit 15 alpha, bits 10-14 red, 5-9 green, 0-4 blue.
struct Color555 {
    uint16_t value = 0;

    uint16_t Set(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
        value =
            static_cast<uint16_t>(((alpha & 1) << 15) | ((red & 0x1F) << 10) | ((green & 0x1F) << 5) | (blue & 0x1F));
        return value;
    }
    uint32_t GetRed(int bits) const { return RescaleBits((value >> 10) & 0x1F, 5, bits); }
    uint32_t GetGreen(int bits) const { return RescaleBits((value >> 5) & 0x1F, 5, bits); }
    uint32_t GetBlue(int bits) const { return RescaleBits(value & 0x1F, 5, bits); }
    uint32_t GetAlpha(int bits) const { return RescaleBits(value >> 15, 1, bits); }
    void FromColorF(const ColorF& c);
    void SetFromFloats(float red, float green, float blue, float alpha);
};

// bits 11-15 red, 5-10 green, 0-4 blue.
struct Color565 {
    uint16_t value = 0;

    uint16_t Set(uint32_t red, uint32_t green, uint32_t blue, uint32_t /*alpha*/) {
        value = static_cast<uint16_t>(((red & 0x1F) << 11) | ((green & 0x3F) << 5) | (blue & 0x1F));
        return value;
    }
    uint32_t GetRed(int bits) const { return RescaleBits(value >> 11, 5, bits); }
    uint32_t GetGreen(int bits) const { return RescaleBits((value >> 5) & 0x3F, 6, bits); }
    uint32_t GetBlue(int bits) const { return RescaleBits(value & 0x1F, 5, bits); }
    void FromColorF(const ColorF& c);
    void SetFromFloats(float red, float green, float blue, float alpha);
};

// Bytes blue, green, red in memory order.
struct Color888 {
    uint8_t blue = 0, green = 0, red = 0;

    Color888() = default;
    Color888(uint32_t r, uint32_t g, uint32_t b, uint32_t /*alpha*/ = 0)
        : blue(static_cast<uint8_t>(b)), green(static_cast<uint8_t>(g)), red(static_cast<uint8_t>(r)) {}
    // Stores the bytes; returns the pixel as blue | green << 8 | red << 16.
    uint32_t Set(uint32_t r, uint32_t g, uint32_t b) {
        *this = Color888(r, g, b);
        return Value();
    }
    uint32_t Value() const { return blue | (green << 8) | (static_cast<uint32_t>(red) << 16); }
    uint32_t GetRed(int bits) const { return RescaleBits(red, 8, bits); }
    uint32_t GetGreen(int bits) const { return RescaleBits(green, 8, bits); }
    uint32_t GetBlue(int bits) const { return RescaleBits(blue, 8, bits); }
    void FromColorF(const ColorF& c);
    void SetFromFloats(float red, float green, float blue, float alpha);
};

// Bytes blue, green, red, alpha in memory order: the value A<<24 | R<<16 | G<<8 | B.
struct Color8888 {
    uint8_t blue = 0, green = 0, red = 0, alpha = 0;

    Color8888() = default;
    Color8888(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
        : blue(static_cast<uint8_t>(b)),
          green(static_cast<uint8_t>(g)),
          red(static_cast<uint8_t>(r)),
          alpha(static_cast<uint8_t>(a)) {}
    uint32_t Set(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
        *this = Color8888(r, g, b, a);
        return Value();
    }
    uint32_t Value() const {
        return blue | (green << 8) | (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(alpha) << 24);
    }
    // Copies a 4-byte pixel value.
    Color8888& Assign(const void* source) {
        std::memcpy(this, source, 4);
        return *this;
    }
    uint32_t GetRed(int bits) const { return RescaleBits(red, 8, bits); }
    uint32_t GetGreen(int bits) const { return RescaleBits(green, 8, bits); }
    uint32_t GetBlue(int bits) const { return RescaleBits(blue, 8, bits); }
    uint32_t GetAlpha(int bits) const { return RescaleBits(alpha, 8, bits); }
    void FromColorF(const ColorF& c);
    void FromColor565(Color565 c);
    void FromColor888(Color888 c);
    void SetFromFloats(float red, float green, float blue, float alpha);
};

// Floats blue, green, red, alpha, each nominally 0.0 to 1.0.
struct ColorF {
    float blue = 0, green = 0, red = 0, alpha = 0;

    ColorF() = default;
    ColorF(float r, float g, float b, float a) : blue(b), green(g), red(r), alpha(a) {}
    void FromColor8888(Color8888 c);
};

inline constexpr float kInv31 = 1.0f / 31.0f;
inline constexpr float kInv63 = 1.0f / 63.0f;
inline constexpr float kInv255 = 1.0f / 255.0f;

class Color {
public:
    enum Format : int { Format555 = 1, Format565 = 2, Format888 = 3, Format8888 = 4, FormatFloat = 5 };

    Color(float red, float green, float blue, float alpha);

    const ColorF& SetColorF(const ColorF& c);
    // Replaces the colour by its 8-8-8-8 form; current format 4; only that form is valid.
    const Color8888& SetColor8888(const Color8888& c);
    // Makes format n valid, computed from the current format's form; true when valid.
    bool Convert(int n);
    // The raw pixel value for a surface of that format; 0 for depths other than 16, 24, 32.
    uint32_t GetPixelValue(const DDPIXELFORMAT& format);

    int CurrentFormat() const { return current_; }
    bool IsValid(int n) const { return n >= Format555 && n <= FormatFloat && valid_[n]; }
    const Color555& Form555() const { return c555_; }
    const Color565& Form565() const { return c565_; }
    const Color888& Form888() const { return c888_; }
    const Color8888& Form8888() const { return c8888_; }
    const ColorF& FormF() const { return cf_; }

private:
    void ComputeFrom555(int n);
    void ComputeFrom565(int n);
    void ComputeFrom888(int n);
    void ComputeFrom8888(int n);
    void ComputeFromFloat(int n);

    Color555 c555_;
    Color565 c565_;
    Color888 c888_;
    Color8888 c8888_;
    ColorF cf_;
    int current_ = FormatFloat;
    bool valid_[6] = {};
};

// Masks from the alpha of a 32-bit picture: where (source AND mask) is not 0 the
// destination pixel becomes 0; elsewhere the Build forms write 0xFFFF (16-bit) or
// 0xFFFFFF00 (32-bit) and the Clear forms leave it. Pitches are in bytes.
void BuildMask16(int width, int height, void* dest, const void* source, int destPitch, int sourcePitch, uint32_t mask);
void BuildMask32(int width, int height, void* dest, const void* source, int destPitch, int sourcePitch, uint32_t mask);
void ClearMask16(int width, int height, void* dest, const void* source, int destPitch, int sourcePitch, uint32_t mask);
void ClearMask32(int width, int height, void* dest, const void* source, int destPitch, int sourcePitch, uint32_t mask);
