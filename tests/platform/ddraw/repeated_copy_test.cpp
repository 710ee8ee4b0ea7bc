// A plain copy that repeats the last copy into a row, with neither row written since, is
// passed over; whatever wrote either row in between makes the copy happen again.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/dib.h"
#include "platform/ddraw/system_memory_surface.h"

namespace {

// Eight by four pixels; Pixels flattens rows in order, so pixel (x, y) sits at index y * kWidth +
// x in every comparison below.
constexpr LONG kWidth = 8;
constexpr LONG kHeight = 4;

// Holds three surfaces made in SetUp and released in TearDown: background is the copy's source,
// target its destination, and sprite a 2 by 2 keyed picture drawn over the target.
class RepeatedCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        dd = new IDirectDraw7();
        // Distinct seeds give each surface different pixels, so a copy that did not happen shows
        // up as a mismatch.
        background = Make(kWidth, kHeight, 1);
        target = Make(kWidth, kHeight, 2);
        sprite = Make(2, 2, 3);
        // Key range 0 to 0: Make never writes 0, so every sprite pixel is drawn.
        DDCOLORKEY key{0, 0};
        ASSERT_EQ(sprite->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    }
    void TearDown() override {
        // A surface may be null when Make failed, and background may be a replacement made inside
        // a case.
        for (IDirectDrawSurface7* s : {background, target, sprite}) {
            if (s) s->Release();
        }
        // The device goes last, after every surface made from it.
        dd->Release();
    }

    // A 32-bit surface whose pixels count up from seed.
    IDirectDrawSurface7* Make(LONG width, LONG height, uint32_t seed) {
        DDPIXELFORMAT format;
        format.dwFlags = DDPF_RGB;
        format.dwRGBBitCount = 32;
        format.dwRBitMask = 0xFF0000;
        format.dwGBitMask = 0xFF00;
        format.dwBBitMask = 0xFF;
        DDSURFACEDESC2 desc = SystemMemorySurfaceDesc(static_cast<DWORD>(width), static_cast<DWORD>(height), format);
        IDirectDrawSurface7* s = nullptr;
        // EXPECT rather than ASSERT, since ASSERT cannot return from a function that returns a
        // value; on failure the function returns nullptr.
        EXPECT_EQ(dd->CreateSurface(&desc, &s, nullptr), DD_OK);
        if (!s) return nullptr;
        for (LONG y = 0; y < height; ++y) {
            // Each pixel is seed * 0x10000 plus its row-major index plus 1: with seed 2 and width
            // 8, pixel (5, 1) gets 0x20000 + 13 + 1 = 0x2000E.
            for (LONG x = 0; x < width; ++x) Write(s, x, y, seed * 0x10000u + static_cast<uint32_t>(y * width + x) + 1);
        }
        return s;
    }

    // Locks only the one-pixel rectangle, and that lock is what counts as a write to the row.
    static void Write(IDirectDrawSurface7* s, LONG x, LONG y, uint32_t value) {
        RECT r{x, y, x + 1, y + 1};
        DDSURFACEDESC2 locked;
        ASSERT_EQ(s->Lock(&r, &locked, DDLOCK_WAIT, nullptr), DD_OK);
        std::memcpy(locked.lpSurface, &value, 4);
        s->Unlock(&r);
    }

    // The pixels, read from a copy: a lock of the surface itself would count as a write.
    std::vector<uint32_t> Pixels(IDirectDrawSurface7* s) {
        DDSURFACEDESC2 desc;
        EXPECT_EQ(s->GetSurfaceDesc(&desc), DD_OK);
        // The copy is a fresh surface of the same size; its seed 0 pixels are all overwritten by
        // the Blt below.
        IDirectDrawSurface7* copy = Make(static_cast<LONG>(desc.dwWidth), static_cast<LONG>(desc.dwHeight), 0);
        EXPECT_EQ(copy->Blt(nullptr, s, nullptr, DDBLT_WAIT, nullptr), DD_OK);
        DDSURFACEDESC2 locked;
        EXPECT_EQ(copy->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DD_OK);
        std::vector<uint32_t> pixels;
        for (DWORD y = 0; y < locked.dwHeight; ++y) {
            // Rows step by lPitch, which may exceed width * 4.
            const auto* row = static_cast<const uint8_t*>(locked.lpSurface) + static_cast<size_t>(y) * locked.lPitch;
            for (DWORD x = 0; x < locked.dwWidth; ++x) {
                uint32_t v = 0;
                std::memcpy(&v, row + x * 4, 4);
                pixels.push_back(v);
            }
        }
        copy->Unlock(nullptr);
        copy->Release();
        return pixels;
    }

    // Whole background onto whole target with no key: the plain copy whose repetition these tests
    // look at.
    HRESULT CopyBackground() { return target->Blt(nullptr, background, nullptr, DDBLT_WAIT, nullptr); }

    IDirectDraw7* dd = nullptr;
    IDirectDrawSurface7* background = nullptr;
    IDirectDrawSurface7* target = nullptr;
    IDirectDrawSurface7* sprite = nullptr;
};

TEST_F(RepeatedCopyTest, AnyWriteToEitherRowInBetweenMakesTheCopyHappenAgain) {
    struct Case {
        const char* name;
        std::function<void()> between;
    };
    // Each case writes to the source or the target rows in a different way, or not at all.
    const std::vector<Case> cases{
        {"nothing", [] {}},
        {"the source written through a lock", [&] { Write(background, 3, 2, 0xABCDEF); }},
        {"the target written through a lock", [&] { Write(target, 5, 1, 0x123456); }},
        {"a keyed sprite over the target",
         [&] { ASSERT_EQ(target->BltFast(1, 1, sprite, nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK); }},
        {"a colour fill of the target",
         [&] {
             DDBLTFX fx;
             fx.dwFillColor = 0x777777;
             ASSERT_EQ(target->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
         }},
        {"a copy from another surface",
         [&] {
             IDirectDrawSurface7* other = Make(kWidth, kHeight, 9);
             ASSERT_EQ(target->Blt(nullptr, other, nullptr, DDBLT_WAIT, nullptr), DD_OK);
             other->Release();
         }},
        {"the source's rows copied elsewhere in the target",
         [&] {
             RECT from{0, 0, 4, kHeight};
             ASSERT_EQ(target->BltFast(4, 0, background, &from, 0), DD_OK);
         }},
        {"the source replaced by a new surface",
         [&] {
             background->Release();
             // The lambda captures this by reference, so the member changes and TearDown releases
             // the new surface.
             background = Make(kWidth, kHeight, 7);
         }},
        {"a device context on the target",
         [&] {
             HDC dc = nullptr;
             ASSERT_EQ(target->GetDC(&dc), DD_OK);
             // Writes the first pixel of the target's first row through the device context's bits.
             std::memset(dc->bits, 0x55, 4);
             target->ReleaseDC(dc);
         }},
    };
    for (const Case& c : cases) {
        // The first copy becomes each target row's last copy, and the check confirms that it
        // landed.
        ASSERT_EQ(CopyBackground(), DD_OK) << c.name;
        ASSERT_EQ(Pixels(target), Pixels(background)) << c.name;
        c.between();
        // The repeat: when nothing came in between it may be skipped, since the target already
        // matches.
        ASSERT_EQ(CopyBackground(), DD_OK) << c.name;
        EXPECT_EQ(Pixels(target), Pixels(background)) << "after " << c.name;
    }
}

// The repeat is passed over: bytes changed behind the surface's back (no lock) stay.
TEST_F(RepeatedCopyTest, ARepeatOverUnchangedRowsWritesNothing) {
    ASSERT_EQ(CopyBackground(), DD_OK);
    DDSURFACEDESC2 locked;
    // The lock and unlock count as a write, so the next copy is done and becomes the row's last
    // copy; locked.lpSurface is kept past Unlock.
    ASSERT_EQ(target->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DD_OK);
    target->Unlock(nullptr);
    ASSERT_EQ(CopyBackground(), DD_OK);
    const uint32_t marker = 0xDEADBE;
    // Bytes changed through the kept pointer without a lock, so the surface does not learn of
    // them.
    std::memcpy(locked.lpSurface, &marker, 4);
    ASSERT_EQ(CopyBackground(), DD_OK);
    // The repeat was skipped, so the marker survives in pixel 0.
    EXPECT_EQ(Pixels(target)[0], marker);
    // A sprite drawn over the row since: the repeat restores its columns, and only those.
    ASSERT_EQ(target->BltFast(4, 0, sprite, nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK);
    // The sprite at (4, 0) covered columns 4 and 5 of rows 0 and 1, which are the indices 4, 5, 12
    // and 13 checked below.
    ASSERT_EQ(CopyBackground(), DD_OK);
    const std::vector<uint32_t> restored = Pixels(target), source = Pixels(background);
    EXPECT_EQ(restored[0], marker);
    for (size_t x : {size_t{4}, size_t{5}, size_t{kWidth + 4}, size_t{kWidth + 5}})
        EXPECT_EQ(restored[x], source[x]) << x;
    RECT other{0, 0, kWidth - 1, kHeight};
    // A width of 7 instead of 8 is not a repeat, so the whole rectangle is copied and the marker
    // is overwritten.
    ASSERT_EQ(target->BltFast(0, 0, background, &other, 0), DD_OK);
    EXPECT_EQ(Pixels(target), Pixels(background)) << "a copy of another width is another copy";
}

// A copy that differs from the row's last one only in where it comes from or goes to is
// another copy.
TEST_F(RepeatedCopyTest, ACopyFromOrToAnotherPlaceIsAnotherCopy) {
    struct Case {
        const char* name;
        RECT first;
        POINT firstAt;
        RECT second;
        POINT secondAt;
    };
    const Case cases[] = {
        {"another place in the row", {0, 0, 4, 1}, {0, 0}, {0, 0, 4, 1}, {4, 0}},
        {"another part of the source row", {0, 0, 4, 1}, {0, 0}, {4, 0, 8, 1}, {0, 0}},
        {"another source row", {0, 0, kWidth, 1}, {0, 0}, {0, 1, kWidth, 2}, {0, 0}},
    };
    // One lock of the whole source: its rows were written together.
    DDSURFACEDESC2 locked;
    ASSERT_EQ(background->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DD_OK);
    background->Unlock(nullptr);
    for (const Case& c : cases) {
        // The first copy sets the row's last copy; the second differs only in destination x,
        // source x or source row.
        ASSERT_EQ(target->BltFast(static_cast<DWORD>(c.firstAt.x), static_cast<DWORD>(c.firstAt.y), background,
                                  const_cast<RECT*>(&c.first), 0),
                  DD_OK);
        RECT second = c.second;
        ASSERT_EQ(
            target->BltFast(static_cast<DWORD>(c.secondAt.x), static_cast<DWORD>(c.secondAt.y), background, &second, 0),
            DD_OK);
        const std::vector<uint32_t> shown = Pixels(target), source = Pixels(background);
        // Checks each copied pixel against its source: for another source row, second is {0, 1, 8,
        // 2} placed at (0, 0), so shown[0..7] must equal source[8..15].
        for (LONG x = second.left; x < second.right; ++x) {
            EXPECT_EQ(shown[static_cast<size_t>(c.secondAt.y * kWidth + c.secondAt.x + x - second.left)],
                      source[static_cast<size_t>(second.top * kWidth + x)])
                << c.name << ", pixel " << x;
        }
    }
}

}  // namespace
