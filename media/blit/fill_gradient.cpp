// Surface::ColorFill and Surface::FourCornerGradient.

#include <cmath>

#include "media/blit/blit_pair_lock.h"
#include "media/color.h"
#include "media/surface.h"
#include "platform/ddraw/pixel_layout.h"

namespace {

// A corner in a pixel form: blue, green, red, alpha as field values.
struct Corner {
    // c holds blue, green, red and alpha at indices 0 to 3.
    int c[4];
};

// The pixel forms of the gradient: field maxima and packing.
struct Form555 {
    static constexpr int kBytes = 2;
    // A maximum of 0 marks a form without alpha, and Lerp writes 0 into that field.
    static constexpr int kMax[4] = {31, 31, 31, 0};
    // Calls Convert on the caller's Color, taken by non-const reference, before reading the packed
    // fields.
    static Corner From(Color& color) {
        color.Convert(Color::Format555);
        const Color555 v = color.Form555();
        // Blue is bits 0 to 4, green bits 5 to 9 and red bits 10 to 14; Pack puts them back in the
        // same places.
        return {{static_cast<int>(v.value & 0x1F), static_cast<int>((v.value >> 5) & 0x1F),
                 static_cast<int>((v.value >> 10) & 0x1F), 0}};
    }
    static uint32_t Pack(const Corner& p) { return static_cast<uint32_t>(p.c[2] << 10 | p.c[1] << 5 | p.c[0]); }
};

struct Form565 {
    static constexpr int kBytes = 2;
    static constexpr int kMax[4] = {31, 63, 31, 0};
    static Corner From(Color& color) {
        color.Convert(Color::Format565);
        const Color565 v = color.Form565();
        // Red needs no mask because the value is 16 bits, so the shift by 11 leaves 5 bits.
        return {{static_cast<int>(v.value & 0x1F), static_cast<int>((v.value >> 5) & 0x3F),
                 static_cast<int>(v.value >> 11), 0}};
    }
    static uint32_t Pack(const Corner& p) { return static_cast<uint32_t>(p.c[2] << 11 | p.c[1] << 5 | p.c[0]); }
};

struct Form888 {
    static constexpr int kBytes = 3;
    static constexpr int kMax[4] = {255, 255, 255, 0};
    static Corner From(Color& color) {
        color.Convert(Color::Format888);
        const Color888 v = color.Form888();
        return {{v.blue, v.green, v.red, 0}};
    }
    static uint32_t Pack(const Corner& p) { return static_cast<uint32_t>(p.c[2] << 16 | p.c[1] << 8 | p.c[0]); }
};

struct Form8888 {
    static constexpr int kBytes = 4;
    static constexpr int kMax[4] = {255, 255, 255, 255};
    static Corner From(Color& color) {
        color.Convert(Color::Format8888);
        const Color8888 v = color.Form8888();
        return {{v.blue, v.green, v.red, v.alpha}};
    }
    static uint32_t Pack(const Corner& p) {
        // Alpha is shifted as uint32_t, because 255 << 24 would overflow int; the other fields fit
        // in int.
        return static_cast<uint32_t>(p.c[3]) << 24 | static_cast<uint32_t>(p.c[2] << 16 | p.c[1] << 8 | p.c[0]);
    }
};

// Component-wise a + (b - a) * t, truncated: the blend (a / M)(1 - t) + (b / M) t scaled
// back by M, evaluated so that equal ends give exactly that value.
template <typename Form>
Corner Lerp(const Corner& a, const Corner& b, float t) {
    // The ends come back unchanged, so t of 0 or 1 reproduces a corner exactly.
    if (t <= 0) return a;
    if (t >= 1) return b;
    Corner out;
    for (int k = 0; k < 4; ++k) {
        // Truncation rounds toward a: for example, a = 0, b = 31 and t = 0.5 give 15.5, which
        // becomes 15.
        out.c[k] = Form::kMax[k] == 0
                       ? 0
                       : static_cast<int>(static_cast<double>(a.c[k]) + static_cast<double>(b.c[k] - a.c[k]) * t);
    }
    return out;
}

// The fraction quantised to 1/255 steps.
float Quantise(float f) { return std::floor(f * 255.0f) / 255.0f; }

template <typename Form>
bool FillGradient(Surface& surface, const RECT& r, Color& tl, Color& tr, Color& bl, Color& br) {
    const Corner topLeft = Form::From(tl), topRight = Form::From(tr);
    const Corner bottomLeft = Form::From(bl), bottomRight = Form::From(br);
    SurfaceLock lock(surface, r);
    if (!lock.Locked()) return false;
    const LONG width = RectWidth(r), height = RectHeight(r);
    // Since i never reaches width, tu stays below 1. For example, with width 4, i = 3 gives 0.75,
    // quantised to 191/255. The right and bottom corners are therefore approached but not reached,
    // and a width of 1 keeps tu at 0.
    const float du = 1.0f / static_cast<float>(width), dv = 1.0f / static_cast<float>(height);
    for (LONG j = 0; j < height; ++j) {
        const float tv = Quantise(static_cast<float>(j) * dv);
        uint8_t* row = lock.Row(j);
        for (LONG i = 0; i < width; ++i) {
            const float tu = Quantise(static_cast<float>(i) * du);
            // Bilinear: the top and bottom edges are blended across first, then the two results
            // are blended down the rows.
            const Corner top = Lerp<Form>(topLeft, topRight, tu);
            const Corner bottom = Lerp<Form>(bottomLeft, bottomRight, tu);
            // Each pixel writes kBytes bytes, so 24-bit rows take 3 bytes a pixel.
            WritePixelValue(row + i * Form::kBytes, Form::kBytes, Form::Pack(Lerp<Form>(top, bottom, tv)));
        }
    }
    return true;
}

}  // namespace

// value is the raw pixel value for the surface's format. A null rect goes unchanged to the
// colour-fill Blt.
HRESULT Surface::ColorFill(uint32_t value, RECT* rect) {
    if (!Interface()) return kNoSurface;
    DDBLTFX fx;
    fx.dwFillColor = value;
    return Interface()->Blt(rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

bool Surface::FourCornerGradient(Color* topLeft, Color* topRight, Color* bottomLeft, Color* bottomRight, RECT* rect) {
    // Any null corner fails before the surface is touched.
    if (!topLeft || !topRight || !bottomLeft || !bottomRight) return false;
    const int depthClass = GetBitDepth();
    if (depthClass != 15 && depthClass != 16 && depthClass != 24 && depthClass != 32) return false;
    const RECT r = SourceRectOrWhole(*this, rect);
    if (RectEmpty(r)) return false;
    Color& tl = *topLeft;
    Color& tr = *topRight;
    Color& bl = *bottomLeft;
    Color& br = *bottomRight;
    switch (depthClass) {
    case 15: return FillGradient<Form555>(*this, r, tl, tr, bl, br);
    case 16: return FillGradient<Form565>(*this, r, tl, tr, bl, br);
    case 24: return FillGradient<Form888>(*this, r, tl, tr, bl, br);
    // Only depth class 32 reaches the default, because of the check above.
    default: return FillGradient<Form8888>(*this, r, tl, tr, bl, br);
    }
}
