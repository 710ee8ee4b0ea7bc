// The memory DirectDraw surfaces under the Surface wrapper, and the colour values.

#include <gtest/gtest.h>

#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "media/color.h"
#include "media/image_surface.h"
#include "media/pixel_format.h"
#include "platform/ddraw/ddraw_screen.h"
#include "tests/support/media_fixtures.h"

namespace {

// Each size is paired with the result CreateSurface must give. A zero width is an invalid
// parameter. A width of 16385 is too big even at height 1, and so is 16384 by 16384. 0xFFFFFFFF
// squared, whose product overflows 32 bits, is refused as too big rather than wrapping.
TEST(SurfaceDdraw, CreateSurfaceRefusesAbsurdSizes) {
    TestDirectDraw dd;
    struct Size {
        DWORD w, h;
        HRESULT expected;
    };
    for (const Size& s : {Size{0, 5, DDERR_INVALIDPARAMS}, Size{16385, 1, DDERR_TOOBIGSIZE},
                          Size{0xFFFFFFFFu, 0xFFFFFFFFu, DDERR_TOOBIGSIZE}, Size{16384, 16384, DDERR_TOOBIGSIZE},
                          Size{64, 32, DD_OK}}) {
        Surface surface;
        DDSURFACEDESC2 desc;
        desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
        desc.dwWidth = s.w;
        desc.dwHeight = s.h;
        desc.ddpfPixelFormat = PixelFormat(32);
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
        EXPECT_EQ(surface.CreateSurface(dd.get(), &desc), s.expected) << s.w << "x" << s.h;
        if (s.expected == DD_OK) {
            // RefreshDesc comes before Desc so that the caps read are the created surface's. Video
            // and offscreen caps are kept as they were asked for.
            ASSERT_EQ(surface.RefreshDesc(), DD_OK);
            EXPECT_EQ(surface.Desc().ddsCaps.dwCaps, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY);
        }
    }
    Surface primary;
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    // A primary surface without a cooperative level is refused. Without a DirectDraw object the
    // wrapper returns -1 instead of a DirectDraw code.
    EXPECT_EQ(primary.CreateSurface(dd.get(), &desc), DDERR_NOCOOPERATIVELEVELSET);
    EXPECT_EQ(primary.CreateSurface(nullptr, &desc), -1);
}

// Pixels start on a cache line, so that no vector store of a row kernel straddles two.
TEST(SurfaceDdraw, PixelsStartOnACacheLine) {
    TestDirectDraw dd;
    // Widths 1 and 3 give rows of a few bytes at every depth, for example 9 bytes at 24 bits. The
    // first pixel must still be aligned, whatever the row length.
    for (int depth : {8, 16, 24, 32}) {
        for (int width : {1, 3, 640, 1000}) {
            Surface s;
            ASSERT_TRUE(MakeSurface(s, dd.get(), width, 5, depth));
            ASSERT_EQ(s.LockRect(nullptr), DD_OK);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(s.Desc().lpSurface) % kPixelAlignment, 0u) << width << " " << depth;
            s.Unlock();
        }
    }
}

// The bytes the alignment leaves before and after the pixels are out of bounds for the
// address sanitizer, as the pixels' own block ends were before.
TEST(SurfaceDdraw, BytesBesideThePixelsAreOutOfBoundsForTheSanitizer) {
#if defined(__SANITIZE_ADDRESS__)
    TestDirectDraw dd;
    for (int width : {1, 3, 17, 640}) {
        Surface s;
        ASSERT_TRUE(MakeSurface(s, dd.get(), width, 3, 24));
        ASSERT_EQ(s.LockRect(nullptr), DD_OK);
        const auto* first = static_cast<const uint8_t*>(s.Desc().lpSurface);
        // The surface has 3 rows, so this is one past the last pixel of the last row. For width 1
        // that is first + 2*pitch + 3.
        const uint8_t* end = first + 2 * s.Desc().lPitch + width * 3;
        EXPECT_FALSE(__asan_address_is_poisoned(first)) << width;
        EXPECT_FALSE(__asan_address_is_poisoned(end - 1)) << width;
        // end plus the rest of the row is first + 3*pitch, the byte just past the pitch-wide
        // block. The padding inside the last row is not checked.
        EXPECT_TRUE(__asan_address_is_poisoned(end + (s.Desc().lPitch - width * 3))) << width;
        EXPECT_TRUE(__asan_address_is_poisoned(first - 1)) << width;
        s.Unlock();
    }
#else
    GTEST_SKIP() << "an address sanitizer build checks this";
#endif
}

TEST(SurfaceDdraw, LockGivesTheRectanglesFirstPixelAndRefusesOutside) {
    TestDirectDraw dd;
    Surface s;
    ASSERT_TRUE(MakeSurface(s, dd.get(), 10, 10, 24));
    RECT r = MakeRect(2, 3, 5, 6);
    ASSERT_EQ(s.LockRect(&r), DD_OK);
    uint8_t* first = static_cast<uint8_t*>(s.Desc().lpSurface);
    const LONG pitch = s.Desc().lPitch;
    ASSERT_EQ(s.Unlock(), DD_OK);
    ASSERT_EQ(s.LockRect(nullptr), DD_OK);
    // Locking (2,3)-(5,6) gives the byte 3 rows and 2 pixels of 3 bytes in, the same address the
    // whole-surface lock yields.
    EXPECT_EQ(first, static_cast<uint8_t*>(s.Desc().lpSurface) + 3 * pitch + 2 * 3);
    s.Unlock();
    RECT outside = MakeRect(8, 8, 11, 9);
    // x 11 passes the 10-pixel width, so the lock is refused.
    EXPECT_EQ(s.LockRect(&outside), DDERR_INVALIDRECT);
    const HRESULT before = s.LastResult();
    RECT empty = MakeRect(10, 10, 10, 20);
    // A zero-width rectangle gives -1 without touching LastResult, and it leaves nothing locked,
    // so Unlock reports DDERR_NOTLOCKED.
    EXPECT_EQ(s.LockRect(&empty), -1);
    EXPECT_EQ(s.LastResult(), before);
    EXPECT_EQ(s.Unlock(), DDERR_NOTLOCKED);
}

TEST(SurfaceDdraw, ReferenceCountsAndBitDepths) {
    TestDirectDraw dd;
    Surface s;
    EXPECT_EQ(s.Release(), -1);
    ASSERT_TRUE(MakeSurface(s, dd.get(), 4, 4, 15));
    EXPECT_EQ(s.GetBitDepth(), 15);
    s.Interface()->AddRef();
    IDirectDrawSurface7* held = s.Interface();
    // After the extra AddRef, the wrapper's Release returns the count left, 1. The held pointer's
    // Release then brings it to 0.
    EXPECT_EQ(s.Release(), 1);
    EXPECT_EQ(held->Release(), 0u);
    ASSERT_TRUE(MakeSurface(s, dd.get(), 4, 4, 16));
    EXPECT_EQ(s.GetBitDepth(), 16);
    void* ddOut = nullptr;
    ASSERT_EQ(s.GetDDInterface(&ddOut), DD_OK);
    EXPECT_EQ(ddOut, dd.get());
    // The returned object carries a reference that the caller must release.
    static_cast<IDirectDraw7*>(ddOut)->Release();
}

TEST(SurfaceDdraw, BltFastWithColorKeyAndBltRules) {
    TestDirectDraw dd;
    KeyedImageSurface sprite;
    Surface target;
    ASSERT_TRUE(MakeSurface(sprite, dd.get(), 2, 1, 16));
    ASSERT_TRUE(MakeSurface(target, dd.get(), 4, 1, 16));
    ASSERT_EQ(sprite.LockRect(nullptr), DD_OK);
    const uint16_t px[2] = {0x07E0, 0x1234};
    std::memcpy(sprite.Desc().lpSurface, px, 4);
    sprite.Unlock();
    ASSERT_EQ(sprite.ApplyColorKey(), DD_OK);
    EXPECT_EQ(DisplayBitDepth, 16);
    FillPattern(target, 4);
    const std::string before = PixelBytes(target);
    // The sprite's green pixel 0x07E0 is keyed out. Target pixel 1 keeps its pattern, and target
    // pixel 2 gets 0x1234 as bytes 34 12.
    ASSERT_EQ(target.BltFast(1, 0, sprite.Interface(), nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
    const std::string after = PixelBytes(target);
    EXPECT_EQ(after.substr(0, 4), before.substr(0, 4));
    EXPECT_EQ(after.substr(4, 2), std::string("\x34\x12", 2));
    // At x 3 the 2-pixel sprite would end at x 5, past the 4-pixel target.
    EXPECT_EQ(target.BltFast(3, 0, sprite.Interface(), nullptr, 0), DDERR_INVALIDRECT);
    // Fill with a raw value; a layout change or a stretch fails.
    DDBLTFX fx;
    // The fill value is written as it is into each 16-bit pixel, with no colour conversion.
    fx.dwFillColor = 0xABCD;
    ASSERT_EQ(target.Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    EXPECT_EQ(PixelBytes(target), std::string("\xCD\xAB\xCD\xAB\xCD\xAB\xCD\xAB", 8));
    Surface other;
    ASSERT_TRUE(MakeSurface(other, dd.get(), 2, 1, 15));
    // A 15-bit source into a 16-bit target would change the layout, so it is refused.
    EXPECT_EQ(target.Blt(nullptr, other.Interface(), nullptr, DDBLT_WAIT, nullptr), DDERR_UNSUPPORTED);
}

TEST(SurfaceDdraw, ExtensionChoosesTheDecoder) {
    // A 1x1 24-bit TGA; read as BMP under other names, which fails.
    std::string tga(18, '\0');
    // Type 2 is an uncompressed true-colour TGA. The header gives width 1, height 1 and 24 bits,
    // followed by one BGR pixel.
    tga[2] = 2;
    tga[12] = 1;
    tga[14] = 1;
    tga[16] = 24;
    tga += "\x01\x02\x03";
    TestDirectDraw dd;
    // Only the last extension counts, in any case, so "A.16.TGA" still picks the TGA decoder.
    for (const char* name : {"A.16.TGA", "a.tga", "x.Tga"}) {
        ImageSurface s;
        EXPECT_TRUE(s.LoadFromMemory(dd.get(), tga, name, nullptr)) << name;
    }
    for (const char* name : {"PICTURE", "a.TG", "a.bmp"}) {
        ImageSurface s;
        EXPECT_FALSE(s.LoadFromMemory(dd.get(), tga, name, nullptr)) << name;
    }
}

TEST(ColorValues, ConversionsShiftWithoutRounding) {
    Color green(0, 1.0f, 0, 0);
    EXPECT_EQ(green.GetPixelValue(PixelFormat(15)), 0x03E0u);
    EXPECT_EQ(green.GetPixelValue(PixelFormat(16)), 0x07E0u);
    EXPECT_EQ(green.GetPixelValue(PixelFormat(24)), 0x00FF00u);
    EXPECT_EQ(green.GetPixelValue(PixelFormat(32)), 0x0000FF00u);
    Color555 white;
    white.value = 0x7FFF;
    // The 5-bit red 31 is shifted left by 3 to give 248, with no low bits filled.
    EXPECT_EQ(white.GetRed(8), 248u);
    Color555 a;
    // The alpha bit is set only at 1.0; 0.99 truncates to 0.
    a.SetFromFloats(0, 0, 0, 0.99f);
    EXPECT_EQ(a.value >> 15, 0);
    a.SetFromFloats(0, 0, 0, 1.0f);
    EXPECT_EQ(a.value >> 15, 1);
    Color8888 c;
    Color565 v;
    v.value = 0xFFFF;
    c.FromColor565(v);
    // 565 white widens to 31<<3 = 0xF8 for red and blue and 63<<2 = 0xFC for green, with the alpha
    // byte zero.
    EXPECT_EQ(c.Value(), 0x00F8FCF8u);
}

TEST(ColorValues, MaskBuilders) {
    const uint32_t source[3] = {0, 0xFF000000, 0x00FFFFFF};
    uint16_t mask16[3] = {1, 1, 1};
    // By these expectations, entries with no bits under the 0xFF000000 mask become 0xFFFF and an
    // entry with them set becomes 0.
    BuildMask16(3, 1, mask16, source, 6, 12, 0xFF000000);
    EXPECT_EQ(mask16[0], 0xFFFF);
    EXPECT_EQ(mask16[1], 0);
    EXPECT_EQ(mask16[2], 0xFFFF);
    uint32_t keep[3] = {7, 7, 7};
    // Where the source has no masked bits the value stays; where it has them the value is cleared.
    // Entry 2 is not checked.
    ClearMask32(3, 1, keep, source, 12, 12, 0xFF000000);
    EXPECT_EQ(keep[0], 7u);
    EXPECT_EQ(keep[1], 0u);
}

}  // namespace
