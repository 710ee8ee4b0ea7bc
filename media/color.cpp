/*
 * Converts one colour between packed 5-5-5, 5-6-5, 8-8-8 and 8-8-8-8 layouts and floats, and
 * builds 16- and 32-bit masks from 32-bit source pixels. Color keeps one copy per format and a
 * valid_ flag for each. The Set methods make one format current and clear the other flags. Convert
 * fills a missing format from the current one on demand, so each format is computed at most once
 * until the next Set. GetPixelValue picks the layout a surface needs from its bit count and red
 * mask.
 */
#include "media/color.h"

#include <cstring>

namespace {

// Truncates toward zero. For example, 0.999 * 31 = 30.97 gives 30, so only 1.0 reaches the top
// value 31.
uint32_t Trunc(float x) { return static_cast<uint32_t>(static_cast<int32_t>(x)); }

// A component of at most 8 bits, scaled to 0..1 by the inverse of its largest value.
float Scaled(uint32_t component, float inverse) { return static_cast<float>(component) * inverse; }

}  // namespace

void Color555::FromColorF(const ColorF& c) { SetFromFloats(c.red, c.green, c.blue, c.alpha); }
void Color555::SetFromFloats(float r, float g, float b, float a) {
    // Alpha is truncated without scaling: 1.0 gives 1 and anything below gives 0, fitting the
    // single alpha bit.
    Set(Trunc(r * 31.0f), Trunc(g * 31.0f), Trunc(b * 31.0f), Trunc(a));
}

void Color565::FromColorF(const ColorF& c) { SetFromFloats(c.red, c.green, c.blue, c.alpha); }
void Color565::SetFromFloats(float r, float g, float b, float) {
    Set(Trunc(r * 31.0f), Trunc(g * 63.0f), Trunc(b * 31.0f), 0);
}

void Color888::FromColorF(const ColorF& c) { SetFromFloats(c.red, c.green, c.blue, c.alpha); }
void Color888::SetFromFloats(float r, float g, float b, float) {
    Set(Trunc(r * 255.0f), Trunc(g * 255.0f), Trunc(b * 255.0f));
}

void Color8888::FromColorF(const ColorF& c) { SetFromFloats(c.red, c.green, c.blue, c.alpha); }
void Color8888::SetFromFloats(float r, float g, float b, float a) {
    Set(Trunc(r * 255.0f), Trunc(g * 255.0f), Trunc(b * 255.0f), Trunc(a * 255.0f));
}
void Color8888::FromColor565(Color565 c) {
    const uint32_t v = c.value;
    // Each field is shifted into the top of its byte, and the low bits stay zero. For example,
    // 0xFFFF gives red 0xF8, green 0xFC and blue 0xF8.
    Set((v >> 8) & 0xF8, ((v >> 5) << 2) & 0xFF, (v & 0x1F) << 3, 0);
}
void Color8888::FromColor888(Color888 c) { Set(c.red, c.green, c.blue, 0); }

// Each 0..255 channel is scaled to 0..1 by kInv255.
void ColorF::FromColor8888(Color8888 c) {
    *this = ColorF(c.red * kInv255, c.green * kInv255, c.blue * kInv255, c.alpha * kInv255);
}

Color::Color(float red, float green, float blue, float alpha) : cf_(red, green, blue, alpha) {
    valid_[FormatFloat] = true;
}

const ColorF& Color::SetColorF(const ColorF& c) {
    cf_ = c;
    current_ = FormatFloat;
    // Every cached copy is marked stale, so the next Convert recomputes it from this value.
    for (bool& v : valid_) v = false;
    valid_[FormatFloat] = true;
    return cf_;
}

const Color8888& Color::SetColor8888(const Color8888& c) {
    c8888_ = c;
    current_ = Format8888;
    for (bool& v : valid_) v = false;
    valid_[Format8888] = true;
    return c8888_;
}

void Color::ComputeFrom555(int n) {
    const Color555 s = c555_;
    switch (n) {
    case Format565: c565_.Set(s.GetRed(5), s.GetGreen(6), s.GetBlue(5), 0); break;
    case Format888: c888_.Set(s.GetRed(8), s.GetGreen(8), s.GetBlue(8)); break;
    case Format8888: c8888_.Set(s.GetRed(8), s.GetGreen(8), s.GetBlue(8), 0); break;
    case FormatFloat:
        cf_ = ColorF(Scaled(s.GetRed(5), kInv31), Scaled(s.GetGreen(5), kInv31), Scaled(s.GetBlue(5), kInv31), 0);
        break;
    }
}

void Color::ComputeFrom565(int n) {
    const Color565 s = c565_;
    switch (n) {
    case Format555: c555_.Set(s.GetRed(5), s.GetGreen(5), s.GetBlue(5), 0); break;
    case Format888: c888_.Set(s.GetRed(8), s.GetGreen(8), s.GetBlue(8)); break;
    case Format8888: c8888_.Set(s.GetRed(8), s.GetGreen(8), s.GetBlue(8), 0); break;
    case FormatFloat:
        cf_ = ColorF(Scaled(s.GetRed(5), kInv31), Scaled(s.GetGreen(6), kInv63), Scaled(s.GetBlue(5), kInv31), 0);
        break;
    }
}

void Color::ComputeFrom888(int n) {
    const Color888 s = c888_;
    switch (n) {
    case Format555: c555_.Set(s.GetRed(5), s.GetGreen(5), s.GetBlue(5), 0); break;
    case Format565: c565_.Set(s.GetRed(5), s.GetGreen(6), s.GetBlue(5), 0); break;
    case Format8888: c8888_.Set(s.red, s.green, s.blue, 0); break;
    case FormatFloat: cf_ = ColorF(s.red * kInv255, s.green * kInv255, s.blue * kInv255, 0); break;
    }
}

void Color::ComputeFrom8888(int n) {
    const Color8888 s = c8888_;
    switch (n) {
    case Format555: c555_.Set(s.GetRed(5), s.GetGreen(5), s.GetBlue(5), s.GetAlpha(0)); break;
    case Format565: c565_.Set(s.GetRed(5), s.GetGreen(6), s.GetBlue(5), 0); break;
    case Format888: c888_.Set(s.red, s.green, s.blue); break;
    case FormatFloat: cf_.FromColor8888(s); break;
    }
}

void Color::ComputeFromFloat(int n) {
    switch (n) {
    case Format555: c555_.FromColorF(cf_); break;
    case Format565: c565_.FromColorF(cf_); break;
    case Format888: c888_.FromColorF(cf_); break;
    case Format8888: c8888_.FromColorF(cf_); break;
    }
}

// Returns false for an out-of-range format. It also returns false when the asked-for format is the
// current one yet not marked valid, since there is then nothing to compute it from.
bool Color::Convert(int n) {
    if (n < Format555 || n > FormatFloat) return false;
    if (valid_[n]) return true;
    if (n == current_) return false;
    switch (current_) {
    case Format555: ComputeFrom555(n); break;
    case Format565: ComputeFrom565(n); break;
    case Format888: ComputeFrom888(n); break;
    case Format8888: ComputeFrom8888(n); break;
    // The default case covers the float format.
    default: ComputeFromFloat(n); break;
    }
    valid_[n] = true;
    return true;
}

// Example: 16 bits with red mask 0xF800 gives 5-6-5, and any other 16-bit mask gives 5-5-5. Depths
// other than 16, 24 and 32 give 0.
uint32_t Color::GetPixelValue(const DDPIXELFORMAT& format) {
    switch (format.dwRGBBitCount) {
    case 16:
        if (format.dwRBitMask == 0xF800) {
            Convert(Format565);
            return c565_.value;
        }
        Convert(Format555);
        return c555_.value;
    case 24: Convert(Format888); return c888_.Value();
    case 32:
        // The 32-bit value is built straight from the current copy instead of through Convert,
        // then cached as valid.
        if (!valid_[Format8888]) {
            switch (current_) {
            case Format555: c8888_.Set(c555_.GetRed(8), c555_.GetGreen(8), c555_.GetBlue(8), 0); break;
            case Format565: c8888_.FromColor565(c565_); break;
            case Format888: c8888_.FromColor888(c888_); break;
            case FormatFloat: c8888_.FromColorF(cf_); break;
            }
            valid_[Format8888] = true;
        }
        return c8888_.Value();
    default: return 0;
    }
}

namespace {

// Source pixels are always read as 4 bytes each, whatever the destination size. memcpy avoids
// unaligned access. The rule gets whether any mask bit is set in the source pixel, plus the old
// destination pixel.
template <typename Pixel, typename Rule>
void MaskRows(int width, int height, void* dest, const void* source, int destPitch, int sourcePitch, uint32_t mask,
              Rule rule) {
    auto* d = static_cast<uint8_t*>(dest);
    const auto* s = static_cast<const uint8_t*>(source);
    for (int y = 0; y < height; ++y, d += destPitch, s += sourcePitch) {
        for (int x = 0; x < width; ++x) {
            uint32_t src;
            std::memcpy(&src, s + x * 4, 4);
            Pixel out;
            std::memcpy(&out, d + x * static_cast<int>(sizeof(Pixel)), sizeof(Pixel));
            out = rule((src & mask) != 0, out);
            std::memcpy(d + x * static_cast<int>(sizeof(Pixel)), &out, sizeof(Pixel));
        }
    }
}

}  // namespace

// A source pixel with a masked bit set writes 0, and any other writes 0xFFFF. For example, mask
// 0xFF000000 with pixel 0x80000000 writes 0.
void BuildMask16(int width, int height, void* dest, const void* source, int destPitch, int sourcePitch, uint32_t mask) {
    MaskRows<uint16_t>(width, height, dest, source, destPitch, sourcePitch, mask,
                       [](bool hit, uint16_t) { return static_cast<uint16_t>(hit ? 0 : 0xFFFF); });
}
// Unhit pixels get 0xFFFFFF00, with their low byte left clear.
void BuildMask32(int width, int height, void* dest, const void* source, int destPitch, int sourcePitch, uint32_t mask) {
    MaskRows<uint32_t>(width, height, dest, source, destPitch, sourcePitch, mask,
                       [](bool hit, uint32_t) { return hit ? 0u : 0xFFFFFF00u; });
}
// Only hit pixels are cleared to 0; the others keep their old destination value.
void ClearMask16(int width, int height, void* dest, const void* source, int destPitch, int sourcePitch, uint32_t mask) {
    MaskRows<uint16_t>(width, height, dest, source, destPitch, sourcePitch, mask,
                       [](bool hit, uint16_t old) { return static_cast<uint16_t>(hit ? 0 : old); });
}
void ClearMask32(int width, int height, void* dest, const void* source, int destPitch, int sourcePitch, uint32_t mask) {
    MaskRows<uint32_t>(width, height, dest, source, destPitch, sourcePitch, mask,
                       [](bool hit, uint32_t old) { return hit ? 0u : old; });
}
