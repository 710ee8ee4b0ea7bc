/*
 * Test fixture that creates system-memory DirectDraw surfaces and reads or writes their pixels as
 * raw values. Make keeps each surface in surfaces_, so its reference lasts for the fixture's life.
 * Get, Set, Paint and Pixels each lock the whole surface, address pixels by row pitch and bytes
 * per pixel, and unlock again.
 */
#pragma once
// Memory surfaces of every depth for the blitter and pixel-operation tests, with pixel
// access by (x, y).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "media/pixel_format.h"
#include "media/surface.h"
#include "platform/ddraw/pixel_layout.h"
#include "platform/ddraw/system_memory_surface.h"

class BlitSurfaces : public ::testing::Test {
protected:
    BlitSurfaces() : dd_(new IDirectDraw7()) {}
    ~BlitSurfaces() override {
        // The surfaces are destroyed before the DirectDraw object they were created on is
        // released.
        surfaces_.clear();
        dd_->Release();
    }

    // A system-memory surface of depth 8, 15, 16, 24 or 32; 4444 makes the 4-4-4-4 layout.
    Surface& Make(int depth, LONG width, LONG height) {
        // 4444 is not a bit count: it asks for a 16-bit format whose masks are replaced below with
        // 4 bits each of alpha, red, green and blue, alpha in the top nibble.
        PixelFormat format(depth == 4444 ? 16 : depth);
        if (depth == 4444) {
            format.dwRBitMask = 0x0F00;
            format.dwGBitMask = 0x00F0;
            format.dwBBitMask = 0x000F;
            format.dwRGBAlphaBitMask = 0xF000;
            format.dwFlags |= DDPF_ALPHAPIXELS;
        }
        DDSURFACEDESC2 desc = SystemMemorySurfaceDesc(static_cast<DWORD>(width), static_cast<DWORD>(height), format);
        // Held through unique_ptr, so references already returned stay valid when the vector
        // reallocates.
        surfaces_.push_back(std::make_unique<Surface>());
        Surface& s = *surfaces_.back();
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void.
        EXPECT_EQ(s.CreateSurface(dd_, &desc), DD_OK);
        return s;
    }

    IDirectDraw7* DirectDraw() { return dd_; }

    static int BytesPerPixel(Surface& s) {
        // Refreshed first so the format, and the width and height that Paint and Pixels read next,
        // are current; bits round up to whole bytes, so 15 gives 2 and 24 gives 3.
        s.RefreshDesc();
        return static_cast<int>((s.Desc().ddpfPixelFormat.dwRGBBitCount + 7) / 8);
    }

    static uint32_t Get(Surface& s, LONG x, LONG y) {
        const int bpp = BytesPerPixel(s);
        EXPECT_EQ(s.LockRect(nullptr), DD_OK);
        const auto* bits = static_cast<const uint8_t*>(s.Desc().lpSurface);
        // Rows are lPitch bytes apart, which can exceed width times bytes per pixel: at 16 bits
        // with pitch 64, (3, 2) is at byte 2*64 + 3*2 = 134. x and y must lie inside the surface.
        const uint32_t v = ReadPixelValue(bits + y * s.Desc().lPitch + x * bpp, bpp);
        s.Unlock();
        return v;
    }

    static void Set(Surface& s, LONG x, LONG y, uint32_t v) {
        const int bpp = BytesPerPixel(s);
        EXPECT_EQ(s.LockRect(nullptr), DD_OK);
        auto* bits = static_cast<uint8_t*>(s.Desc().lpSurface);
        WritePixelValue(bits + y * s.Desc().lPitch + x * bpp, bpp, v);
        s.Unlock();
    }

    // Every pixel := f(x, y).
    static void Paint(Surface& s, const std::function<uint32_t(LONG, LONG)>& f) {
        const int bpp = BytesPerPixel(s);
        const LONG w = static_cast<LONG>(s.Desc().dwWidth), h = static_cast<LONG>(s.Desc().dwHeight);
        EXPECT_EQ(s.LockRect(nullptr), DD_OK);
        auto* bits = static_cast<uint8_t*>(s.Desc().lpSurface);
        const LONG pitch = s.Desc().lPitch;
        for (LONG y = 0; y < h; ++y)
            for (LONG x = 0; x < w; ++x) WritePixelValue(bits + y * pitch + x * bpp, bpp, f(x, y));
        s.Unlock();
    }

    // Pixels whose colour (the low 24 bits) is the given one.
    static int CountColour(Surface& s, uint32_t colour) {
        const std::vector<uint32_t> pixels = Pixels(s);
        // Only the low 24 bits are compared, so the alpha byte of a 32-bit pixel does not count.
        return static_cast<int>(
            std::count_if(pixels.begin(), pixels.end(), [&](uint32_t p) { return (p & 0xFFFFFF) == colour; }));
    }

    // All pixels, row by row.
    static std::vector<uint32_t> Pixels(Surface& s) {
        const int bpp = BytesPerPixel(s);
        const LONG w = static_cast<LONG>(s.Desc().dwWidth), h = static_cast<LONG>(s.Desc().dwHeight);
        std::vector<uint32_t> out;
        EXPECT_EQ(s.LockRect(nullptr), DD_OK);
        const auto* bits = static_cast<const uint8_t*>(s.Desc().lpSurface);
        for (LONG y = 0; y < h; ++y)
            for (LONG x = 0; x < w; ++x) out.push_back(ReadPixelValue(bits + y * s.Desc().lPitch + x * bpp, bpp));
        s.Unlock();
        return out;
    }

private:
    IDirectDraw7* dd_;
    std::vector<std::unique_ptr<Surface>> surfaces_;
};
