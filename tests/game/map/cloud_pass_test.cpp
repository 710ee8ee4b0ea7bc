// The map's cloud layer on the Direct3D device over a small back buffer: nothing at a level
// of 0 or less (not even on a fresh device, whose default states would draw the texture
// opaque), the level held to 255 as the vertices' alpha, and the drift with the frame.

#include <gtest/gtest.h>

#include <cstring>

#include "game/map/cloud_pass.h"
#include "platform/ddraw/d3dx.h"

namespace {

constexpr uint32_t kBackground = 0x204060;

class CloudPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        dd = new IDirectDraw7();
        ASSERT_EQ(CreateRenderTarget(*dd, 32, 640, 480, &back), DD_OK);
        ASSERT_EQ(CreateDirect3DDevice(back, &device), DD_OK);
        // Opaque red texels in the left half, opaque blue in the right.
        DWORD flags = D3DX_TEXTURE_NOMIPMAP, width = 8, height = 8;
        D3DX_SURFACEFORMAT format = D3DX_SF_A8R8G8B8;
        ASSERT_EQ(D3DXCreateTexture(device, &flags, &width, &height, &format, nullptr, &texture, nullptr), DD_OK);
        DDSURFACEDESC2 locked;
        ASSERT_EQ(texture->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DD_OK);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const uint32_t texel = x < 4 ? 0xFFFF0000u : 0xFF0000FFu;
                std::memcpy(static_cast<uint8_t*>(locked.lpSurface) + y * locked.lPitch + x * 4, &texel, 4);
            }
        }
        texture->Unlock(nullptr);
        Fill();
    }
    void TearDown() override {
        texture->Release();
        device->Release();
        back->Release();
        dd->Release();
    }

    void Fill() {
        DDBLTFX fx;
        fx.dwFillColor = kBackground;
        ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    }
    uint32_t Pixel(LONG x, LONG y) {
        DDSURFACEDESC2 d;
        EXPECT_EQ(back->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
        uint32_t v;
        std::memcpy(&v, static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch + x * 4, 4);
        back->Unlock(nullptr);
        return v & 0xFFFFFF;
    }
    bool Pass(int32_t level, uint32_t frame) {
        EXPECT_EQ(device->BeginScene(), DD_OK);
        const bool drawn = DrawCloudLayer(*device, texture, level, frame);
        EXPECT_EQ(device->EndScene(), DD_OK);
        return drawn;
    }
    // Every 16th pixel of the screen keeps the background.
    bool Untouched() {
        for (LONG y = 0; y < 480; y += 16) {
            for (LONG x = 0; x < 640; x += 16) {
                if (Pixel(x, y) != kBackground) return false;
            }
        }
        return true;
    }

    IDirectDraw7* dd = nullptr;
    IDirectDrawSurface7* back = nullptr;
    IDirectDrawSurface7* texture = nullptr;
    IDirect3DDevice7* device = nullptr;
};

TEST_F(CloudPassTest, ALevelOfZeroOrLessDrawsNothingOnAFreshDevice) {
    for (int32_t level : {0, -1, -256, INT32_MIN}) {
        EXPECT_TRUE(Pass(level, 1)) << level;
        EXPECT_TRUE(Untouched()) << level;
    }
    // Nor after a frame that drew.
    ASSERT_TRUE(Pass(128, 1));
    Fill();
    EXPECT_TRUE(Pass(0, 2));
    EXPECT_TRUE(Untouched());
    // Without a texture there is nothing to draw either.
    EXPECT_TRUE(DrawCloudLayer(*device, nullptr, 255, 3));
}

// The diamond's centre (320, 240) samples u = u0 + 0.25, v = 0.25: the red half of the
// texture at frame 0, the blue half once the drift has moved it by half a texture.
TEST_F(CloudPassTest, TheLevelIsTheAlphaHeldTo255AndTheLayerDrifts) {
    struct Case {
        int32_t level;
        uint32_t frame;
        uint32_t centre;
    } cases[] = {
        {255, 0, 0xFF0000},
        {300, 0, 0xFF0000},
        {INT32_MAX, 0, 0xFF0000},
        // 128 / 255 of red over (32, 64, 96): 128 + 16 = 144, 64 x 127 / 255 = 32, 96 x 127 / 255 = 48.
        {128, 0, 0x902030},
        {255, kCloudDriftFrames / 2, 0x0000FF},
        {255, kCloudDriftFrames, 0xFF0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", frame " << c.frame);
        Fill();
        ASSERT_TRUE(Pass(c.level, c.frame));
        const uint32_t centre = Pixel(320, 240);
        for (int shift : {16, 8, 0}) {
            EXPECT_NEAR(int((centre >> shift) & 0xFF), int((c.centre >> shift) & 0xFF), 1) << std::hex << centre;
        }
        // The diamond covers the whole screen, corners included.
        EXPECT_NE(Pixel(0, 0), kBackground);
        EXPECT_NE(Pixel(639, 479), kBackground);
    }
}

}  // namespace
