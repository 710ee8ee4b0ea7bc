// The blit dispatcher, the converting copy, the mask operation and the saturating blends;
// every case runs with the MMX probe on and forced off, and both paths agree bit for bit.

#include <gtest/gtest.h>

#include <cstring>

#include "media/blit/blt_params.h"
#include "media/blit/cpu_features.h"
#include "media/image_surface.h"
#include "tests/support/media_fixtures.h"

namespace {

struct ProbeOff {
    // The probe is set on construction and turned back on at scope exit, even when an ASSERT
    // returns early.
    explicit ProbeOff(bool off) { ForceCpuFeaturesOff(off); }
    ~ProbeOff() { ForceCpuFeaturesOff(false); }
};

// Runs one dispatcher call on fresh surfaces filled with a pattern; returns the
// destination's bytes and the routine's name.
struct Outcome {
    // Outcome holds the dispatcher's return value, the routine name it reported (empty when none)
    // and the destination's bytes.
    bool result;
    std::string routine;
    std::string bytes;
};

// The destination is width x 9 and the sources 23 x 7, so the blit must clip to the smaller
// surface.
Outcome RunBlit(uint32_t op, int destDepth, int sourceDepth, bool withSecond, bool probeOff, int width = 37) {
    ProbeOff probe(probeOff);
    TestDirectDraw dd;
    ImageSurface dest, source, second;
    EXPECT_TRUE(MakeSurface(dest, dd.get(), width, 9, destDepth));
    EXPECT_TRUE(MakeSurface(source, dd.get(), 23, 7, sourceDepth));
    EXPECT_TRUE(MakeSurface(second, dd.get(), 23, 7, 32));
    FillPattern(dest, 1);
    FillPattern(source, 2);
    FillPattern(second, 3);
    BltParams params;
    params.op = op;
    params.colorB = 0x00FF00FF;
    params.colorA = 0x12000034;
    RECT destRect = MakeRect(5, 1, 28, 8);
    // The mask op has no source and takes a full rectangle; the others take a rectangle with only
    // its top-left set.
    RECT* rect = op == BltOpMaskColor ? &destRect : nullptr;
    RECT at = MakeRect(3, 2, 0, 0);
    const bool r = dest.BltDispatch(&params, op == BltOpMaskColor ? rect : &at,
                                    op == BltOpMaskColor ? nullptr : &source, withSecond ? &second : nullptr, nullptr);
    // A call that names no routine leaves it null, so an empty string is stored instead.
    return {r, params.routine ? params.routine : "", PixelBytes(dest)};
}

TEST(BlitPaths, MmxAndPortableAgree) {
    struct Case {
        uint32_t op;
        int dest, source;
        bool second;
        bool succeeds;
    };
    const Case cases[] = {
        {BltOpConvertCopy, 32, 32, false, true},  {BltOpConvertCopy, 24, 32, false, true},
        {BltOpConvertCopy, 16, 32, false, true},  {BltOpConvertCopy, 15, 32, false, true},
        {BltOpConvertCopy, 32, 24, false, true},  {BltOpConvertCopy, 16, 24, false, true},
        {BltOpConvertCopy, 15, 24, false, true},  {BltOpConvertCopy, 24, 24, false, false},
        {BltOpConvertCopy, 32, 16, false, false}, {BltOpMaskColor, 32, 32, false, true},
        {BltOpMaskColor, 16, 32, false, false},   {BltOpAddBlend, 32, 32, false, true},
        {BltOpAddBlend, 32, 32, true, true},      {BltOpSubBlend, 32, 32, false, true},
        {BltOpSubBlend, 32, 32, true, true},      {BltOpAddBlend, 24, 32, false, false},
    };
    for (const Case& c : cases) {
        // Widths 37 and 38 give odd and even rows.
        for (int width : {37, 38}) {
            SCOPED_TRACE(testing::Message() << "op " << c.op << " " << c.dest << "<-" << c.source << " second "
                                            << c.second << " width " << width);
            const Outcome mmx = RunBlit(c.op, c.dest, c.source, c.second, false, width);
            const Outcome portable = RunBlit(c.op, c.dest, c.source, c.second, true, width);
            EXPECT_EQ(mmx.result, c.succeeds);
            EXPECT_EQ(portable.result, c.succeeds);
            // Bytes must agree even for cases that fail, so neither path may write before
            // declining.
            EXPECT_EQ(mmx.bytes, portable.bytes);
        }
    }
    EXPECT_EQ(RunBlit(BltOpAddBlend, 32, 32, false, false).routine, "AddBlendBltFastMMX");
    EXPECT_EQ(RunBlit(BltOpAddBlend, 32, 32, false, true).routine, "AddBlendBltFastAsm");
}

// Single pixels through the converting copy, against the values the layouts define.
uint32_t ConvertOnePixel(uint32_t source, int destDepth, bool probeOff, bool as4444 = false) {
    ProbeOff probe(probeOff);
    TestDirectDraw dd;
    ImageSurface dest, src;
    EXPECT_TRUE(MakeSurface(src, dd.get(), 5, 1, 32));
    if (as4444) {
        DDSURFACEDESC2 desc;
        desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
        desc.dwWidth = 5;
        desc.dwHeight = 1;
        // A 4-4-4-4 layout: alpha in the top nibble, then red, green and blue.
        desc.ddpfPixelFormat.dwFlags = DDPF_RGB | DDPF_ALPHAPIXELS;
        desc.ddpfPixelFormat.dwRGBBitCount = 16;
        desc.ddpfPixelFormat.dwRBitMask = 0x0F00;
        desc.ddpfPixelFormat.dwGBitMask = 0x00F0;
        desc.ddpfPixelFormat.dwBBitMask = 0x000F;
        desc.ddpfPixelFormat.dwRGBAlphaBitMask = 0xF000;
        EXPECT_EQ(dest.CreateSurface(dd.get(), &desc), DD_OK);
    } else {
        EXPECT_TRUE(MakeSurface(dest, dd.get(), 5, 1, destDepth));
    }
    EXPECT_EQ(src.LockRect(nullptr), DD_OK);
    for (int i = 0; i < 5; ++i) std::memcpy(static_cast<uint8_t*>(src.Desc().lpSurface) + i * 4, &source, 4);
    src.Unlock();
    BltParams params;
    params.op = BltOpConvertCopy;
    RECT zero = MakeRect(0, 0, 0, 0);
    EXPECT_TRUE(dest.BltDispatch(&params, &zero, &src, nullptr, nullptr));
    const std::string bytes = PixelBytes(dest);
    uint32_t v = 0;
    // A fifth of the bytes is one pixel's size; the last pixel starts at four times that, and its
    // bytes fill the low end of v.
    std::memcpy(&v, bytes.data() + 4 * (bytes.size() / 5), bytes.size() / 5);
    return v;
}

TEST(BlitPaths, ConvertingCopyValues) {
    for (bool off : {false, true}) {
        EXPECT_EQ(ConvertOnePixel(0x00FFFFFF, 16, off), 0xFFFFu);
        // Each channel is below its step (7 >> 3, 3 >> 2, 7 >> 3), so all truncate to 0.
        EXPECT_EQ(ConvertOnePixel(0x00070307, 16, off), 0x0000u);
        EXPECT_EQ(ConvertOnePixel(0x00FF0000, 15, off), 0x7C00u);
        // Each 8-bit channel keeps its top nibble: alpha F, red 3, green 2, blue 1.
        EXPECT_EQ(ConvertOnePixel(0xF0302010, 16, off, true), 0xF321u);
        // The 24-bit form drops the alpha byte.
        EXPECT_EQ(ConvertOnePixel(0xAB123456, 24, off), 0x123456u);
    }
}

TEST(BlitPaths, SaturationAndMaskValues) {
    TestDirectDraw dd;
    for (bool off : {false, true}) {
        ProbeOff probe(off);
        ImageSurface a, b;
        ASSERT_TRUE(MakeSurface(a, dd.get(), 3, 1, 32));
        ASSERT_TRUE(MakeSurface(b, dd.get(), 3, 1, 32));
        const uint32_t av = 0xC0C0C0C0, bv = 0x80808080;
        for (Surface* s : {static_cast<Surface*>(&a), static_cast<Surface*>(&b)}) {
            ASSERT_EQ(s->LockRect(nullptr), DD_OK);
            for (int i = 0; i < 3; ++i)
                std::memcpy(static_cast<uint8_t*>(s->Desc().lpSurface) + i * 4, s == &a ? &av : &bv, 4);
            s->Unlock();
        }
        BltParams params;
        params.op = BltOpAddBlend;
        ASSERT_TRUE(a.BltDispatch(&params, nullptr, &b, nullptr, nullptr));
        // 0xC0 + 0x80 saturates to 0xFF in every byte.
        EXPECT_EQ(PixelBytes(a), std::string(12, '\xFF'));
        params.op = BltOpSubBlend;
        // a now holds 0xFF bytes, so 0x80 - 0xFF clamps to 0.
        ASSERT_TRUE(b.BltDispatch(&params, nullptr, &a, nullptr, nullptr));
        EXPECT_EQ(PixelBytes(b), std::string(12, '\0'));
        params.op = BltOpMaskColor;
        params.colorB = 0x00FFFFFF;
        params.colorA = 0;
        // The mask op takes no source; with these colours each pixel becomes 0x00FFFFFF.
        ASSERT_TRUE(a.BltDispatch(&params, nullptr, nullptr, nullptr, nullptr));
        EXPECT_EQ(PixelBytes(a), std::string("\xFF\xFF\xFF\0\xFF\xFF\xFF\0\xFF\xFF\xFF\0", 12));
    }
}

TEST(BlitPaths, DispatcherTableAndRectangles) {
    TestDirectDraw dd;
    ImageSurface dest, src;
    ASSERT_TRUE(MakeSurface(dest, dd.get(), 8, 8, 32));
    ASSERT_TRUE(MakeSurface(src, dd.get(), 4, 4, 32));
    FillPattern(src, 9);
    BltParams params;
    params.routine = "unchanged";
    // Unknown op codes are refused before the routine name is touched.
    for (uint32_t code : {3u, 0x4000u}) {
        params.op = code;
        EXPECT_FALSE(dest.BltDispatch(&params, nullptr, &src, nullptr, nullptr));
        EXPECT_STREQ(params.routine, "unchanged");
    }
    // A destination hanging over the top-left edge: the visible part lands at the edge.
    params.op = BltOpConvertCopy;
    RECT over = MakeRect(-1, -2, 3, 2);
    // The rectangle starts at (-1, -2), so only source column 1 onward of row 2 onward is visible
    // at dest (0, 0).
    ASSERT_TRUE(dest.BltDispatch(&params, &over, &src, nullptr, nullptr));
    const std::string d = PixelBytes(dest), s = PixelBytes(src);
    // Source rows are 16 bytes (4 pixels of 4), so offset 2 * 16 + 4 is row 2, column 1; three
    // pixels are compared.
    EXPECT_EQ(d.substr(0, 12), s.substr(2 * 16 + 4, 12));
    params.op = BltOpBlt;
    RECT whole = MakeRect(4, 4, 8, 8);
    EXPECT_TRUE(dest.BltDispatch(&params, &whole, &src, nullptr, nullptr));
    EXPECT_STREQ(params.routine, "Blt");
    // Dest rows are 32 bytes, so 4 * 32 + 16 is row 4, column 4, which must hold source row 0.
    EXPECT_EQ(PixelBytes(dest).substr(4 * 32 + 16, 16), s.substr(0, 16));
}

}  // namespace
