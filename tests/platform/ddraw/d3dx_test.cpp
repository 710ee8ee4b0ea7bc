// The D3DX stand-in on SDL's dummy video driver: contexts in a window and in full screen at
// the depths the desktop allows, the references their getters hand out, restoring, and the
// texture helpers against pictures of every depth.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/ddraw/d3dx.h"
#include "platform/ddraw/ddraw_screen.h"
#include "tests/support/window_fixture.h"

namespace {

// SetUp initialises D3DX after the window fixture and makes the window contexts are created in;
// TearDown uninitialises it and resets the desktop-depth and initialise-result hooks, so no test's
// settings carry over to the next.
class D3DXTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_EQ(D3DXInitialize(), DD_OK);
        mainWindow = CreateRecordedWindow();
    }
    void TearDown() override {
        D3DXUninitialize();
        ResetDisplayTestHooks();
        ResetD3DXTestHooks();
        WindowTest::TearDown();
    }

    // Only the colour bits and the full-screen flag vary; the window is the fixture's and the size
    // is always 640 x 480.
    HRESULT Create(DWORD colourBits, bool fullScreen, ID3DXContext** out) {
        return D3DXCreateContextEx(D3DX_DEFAULT, fullScreen ? D3DX_CONTEXT_FULLSCREEN : 0, mainWindow, nullptr,
                                   colourBits, 0, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 640, 480, D3DX_DEFAULT,
                                   out);
    }

    HWND mainWindow = nullptr;
};

DDPIXELFORMAT FormatOf(IDirectDrawSurface7* s) {
    DDSURFACEDESC2 d;
    EXPECT_EQ(s->GetSurfaceDesc(&d), DD_OK);
    return d.ddpfPixelFormat;
}

struct ContextCase {
    int desktop;
    DWORD colourBits;
    bool fullScreen;
    // Both the back buffer and the primary are expected at this bit count.
    DWORD made;  // the back buffer's bit count, 0 when the context is refused
};

// In a window the back buffer is shown without conversion, so it takes the desktop's
// depth; 32 bits in a window need a 32-bit desktop. Full screen sets its own mode.
const ContextCase kContextCases[] = {
    {32, 32, false, 32},
    {16, 32, false, 0},
    {16, D3DX_DEFAULT, false, 16},
    {32, D3DX_DEFAULT, false, 32},
    {24, D3DX_DEFAULT, false, 0},
    {15, D3DX_DEFAULT, false, 0},
    {16, 32, true, 32},
    {16, D3DX_DEFAULT, true, 16},
    {24, D3DX_DEFAULT, true, 0},
};

TEST_F(D3DXTest, MakesContextsAtTheDepthsTheDesktopAllows) {
    for (const ContextCase& c : kContextCases) {
        SCOPED_TRACE(testing::Message() << "desktop " << c.desktop << ", asked " << c.colourBits
                                        << (c.fullScreen ? ", full screen" : ", window"));
        // The desktop depth is set before each case and reset in TearDown.
        SetTestDesktopDepth(c.desktop);
        ID3DXContext* context = nullptr;
        const HRESULT result = Create(c.colourBits, c.fullScreen, &context);
        // A refused context must come back null as well as failed.
        if (c.made == 0) {
            EXPECT_TRUE(FAILED(result));
            EXPECT_EQ(context, nullptr);
            continue;
        }
        ASSERT_EQ(result, DD_OK);
        // The getters hand out references, which are released at the end of the case along with
        // the context.
        IDirectDrawSurface7* back = context->GetBackBuffer(0);
        IDirectDrawSurface7* primary = context->GetPrimary();
        EXPECT_EQ(FormatOf(back).dwRGBBitCount, c.made);
        EXPECT_EQ(FormatOf(primary).dwRGBBitCount, c.made);
        DDSURFACEDESC2 backDesc;
        back->GetSurfaceDesc(&backDesc);
        EXPECT_EQ(backDesc.dwWidth, 640u);
        EXPECT_EQ(backDesc.dwHeight, 480u);
        // Full screen flips the back buffer into view; a window blits it.
        DDSCAPS2 caps;
        caps.dwCaps = DDSCAPS_BACKBUFFER;
        IDirectDrawSurface7* attached = nullptr;
        // The back buffer is attached to the primary only in full screen.
        EXPECT_EQ(SUCCEEDED(primary->GetAttachedSurface(&caps, &attached)), c.fullScreen);
        if (attached) {
            EXPECT_EQ(attached, back);
            attached->Release();
            // In full screen the frame is shown with Flip.
            EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
        } else {
            RECT client{0, 0, 640, 480};
            // In a window the frame is shown by blitting the back buffer over the 640 x 480 client
            // area.
            EXPECT_EQ(primary->Blt(&client, back, nullptr, DDBLT_WAIT, nullptr), DD_OK);
        }
        primary->Release();
        back->Release();
        context->Release();
    }
}

// The engine takes one reference from each getter and releases it; with the context's
// own gone, each release of the engine's is the last.
TEST_F(D3DXTest, GettersHandOutReferencesThatBalanceTheCallersReleases) {
    ID3DXContext* context = nullptr;
    ASSERT_EQ(Create(D3DX_DEFAULT, false, &context), DD_OK);
    IDirectDraw7* dd = context->GetDD();
    IDirectDrawSurface7* primary = context->GetPrimary();
    IDirectDrawSurface7* back = context->GetBackBuffer(0);
    IDirectDrawSurface7* depth = context->GetZBuffer();
    IDirect3DDevice7* device = context->GetD3DDevice();
    // There is just one back buffer, so index 1 gives null.
    EXPECT_EQ(context->GetBackBuffer(1), nullptr);
    // The device draws into the back buffer the context hands out.
    EXPECT_EQ(device->RenderTarget(), back);
    DDSURFACEDESC2 depthDesc;
    depth->GetSurfaceDesc(&depthDesc);
    EXPECT_EQ(depthDesc.ddpfPixelFormat.dwFlags, DDPF_ZBUFFER);
    // The context's Z-buffer has 16-bit depths, the size the device test's WriteDepthColumn
    // writes.
    EXPECT_EQ(depthDesc.ddpfPixelFormat.dwRGBBitCount, 16u);
    // Once the context is gone, the references from the getters are the only ones left, so each
    // release below brings its count to 0.
    EXPECT_EQ(context->Release(), 0u);
    EXPECT_EQ(device->Release(), 0u);
    EXPECT_EQ(depth->Release(), 0u);
    EXPECT_EQ(back->Release(), 0u);
    EXPECT_EQ(primary->Release(), 0u);
    EXPECT_EQ(dd->Release(), 0u);
}

TEST_F(D3DXTest, RestoresItsSurfacesWithTheZBufferCleared) {
    ID3DXContext* context = nullptr;
    ASSERT_EQ(Create(D3DX_DEFAULT, false, &context), DD_OK);
    IDirectDrawSurface7* primary = context->GetPrimary();
    IDirectDrawSurface7* depth = context->GetZBuffer();
    DDSURFACEDESC2 d;
    ASSERT_EQ(depth->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    // The first depth value is set to 0 so that the restore can be seen to clear it.
    std::memset(d.lpSurface, 0, 2);
    depth->Unlock(nullptr);
    primary->MarkLost();
    depth->MarkLost();
    EXPECT_EQ(context->RestoreSurfaces(), DD_OK);
    // IsLost returns DD_OK for a surface that is not lost.
    EXPECT_EQ(primary->IsLost(), DD_OK);
    ASSERT_EQ(depth->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    uint16_t first;
    std::memcpy(&first, d.lpSurface, 2);
    depth->Unlock(nullptr);
    // The depth is back at 0xFFFF, not the 0 written before the loss.
    EXPECT_EQ(first, 0xFFFF);
    depth->Release();
    primary->Release();
    context->Release();
}

TEST_F(D3DXTest, ContextsNeedTheLibraryInitialisedAndTheArgumentsTheyTake) {
    ID3DXContext* context = nullptr;
    // Once uninitialised, creating a context fails with D3DXERR_NOTINITIALIZED until
    // D3DXInitialize runs again.
    ASSERT_EQ(D3DXUninitialize(), DD_OK);
    EXPECT_EQ(Create(D3DX_DEFAULT, false, &context), D3DXERR_NOTINITIALIZED);
    ASSERT_EQ(D3DXInitialize(), DD_OK);
    // An explicit 16 for the colour bits is refused here with D3DXERR_INVALIDCOLORDEPTH.
    EXPECT_EQ(D3DXCreateContextEx(D3DX_DEFAULT, 0, mainWindow, nullptr, 16, 0, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT,
                                  640, 480, D3DX_DEFAULT, &context),
              D3DXERR_INVALIDCOLORDEPTH);
    // 24 in the seventh argument is refused the same way.
    EXPECT_EQ(D3DXCreateContextEx(D3DX_DEFAULT, 0, mainWindow, nullptr, D3DX_DEFAULT, 0, 24, D3DX_DEFAULT, D3DX_DEFAULT,
                                  640, 480, D3DX_DEFAULT, &context),
              D3DXERR_INVALIDCOLORDEPTH);
    // A null window is refused with DDERR_INVALIDPARAMS.
    EXPECT_EQ(D3DXCreateContextEx(D3DX_DEFAULT, 0, nullptr, nullptr, D3DX_DEFAULT, 0, D3DX_DEFAULT, D3DX_DEFAULT,
                                  D3DX_DEFAULT, 640, 480, D3DX_DEFAULT, &context),
              DDERR_INVALIDPARAMS);
    // After every refusal the context pointer is still null.
    EXPECT_EQ(context, nullptr);
    // The hook makes D3DXInitialize return E_FAIL; TearDown resets it.
    SetTestD3DXInitializeResult(E_FAIL);
    EXPECT_EQ(D3DXInitialize(), E_FAIL);
}

// A picture of red 0xF8, green 0x80, blue 0x08 (what 5-6-5 holds of them) in each depth.
TEST_F(D3DXTest, LoadsTexturesFromPicturesOfEveryDepth) {
    // The device and DirectDraw object come from the getters and are released at the end.
    ID3DXContext* context = nullptr;
    ASSERT_EQ(Create(D3DX_DEFAULT, false, &context), DD_OK);
    IDirect3DDevice7* device = context->GetD3DDevice();
    IDirectDraw7* dd = context->GetDD();
    struct PictureCase {
        DWORD bits, r, g, b, a;
        uint32_t pixel;
        uint32_t texel;
    } cases[] = {
        {16, 0xF800, 0x07E0, 0x001F, 0, 0xFC01, 0xFFF88008},
        {16, 0x7C00, 0x03E0, 0x001F, 0x8000, 0xFE01, 0x80F88008},  // one alpha bit reads as 0x80
        {24, 0xFF0000, 0xFF00, 0xFF, 0, 0xF88008, 0xFFF88008},
        {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, 0x40F88008, 0x40F88008},
        {32, 0xFF0000, 0xFF00, 0xFF, 0, 0x40F88008, 0xFFF88008},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, alpha mask " << c.a);
        DDSURFACEDESC2 desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.dwWidth = 2;
        desc.dwHeight = 2;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        // Alpha is flagged only for the formats with an alpha mask; the 32-bit case without one
        // shows its alpha byte ignored (0x40F88008 becomes 0xFFF88008).
        desc.ddpfPixelFormat.dwFlags = DDPF_RGB | (c.a ? DDPF_ALPHAPIXELS : 0);
        desc.ddpfPixelFormat.dwRGBBitCount = c.bits;
        desc.ddpfPixelFormat.dwRBitMask = c.r;
        desc.ddpfPixelFormat.dwGBitMask = c.g;
        desc.ddpfPixelFormat.dwBBitMask = c.b;
        desc.ddpfPixelFormat.dwRGBAlphaBitMask = c.a;
        IDirectDrawSurface7* picture = nullptr;
        ASSERT_EQ(dd->CreateSurface(&desc, &picture, nullptr), DD_OK);
        DDSURFACEDESC2 locked;
        ASSERT_EQ(picture->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DD_OK);
        // Pixel (1, 1) holds the colour, the others 0.
        std::memcpy(static_cast<uint8_t*>(locked.lpSurface) + locked.lPitch + c.bits / 8, &c.pixel, c.bits / 8);
        picture->Unlock(nullptr);

        // Twice the picture's size: each picture pixel becomes 2 x 2 texels.
        DWORD flags = D3DX_TEXTURE_NOMIPMAP, width = 4, height = 4, mipMaps = 0;
        D3DX_SURFACEFORMAT format = D3DX_SF_A8R8G8B8;
        IDirectDrawSurface7* texture = nullptr;
        ASSERT_EQ(D3DXCreateTexture(device, &flags, &width, &height, &format, nullptr, &texture, &mipMaps), DD_OK);
        // With no mipmaps, mipMaps comes back as 1.
        EXPECT_EQ(mipMaps, 1u);
        // Point filtering maps picture pixel (1, 1) onto texels 2-3 in x and y; every other texel
        // comes from a zero pixel.
        ASSERT_EQ(D3DXLoadTextureFromSurface(device, texture, 0, picture, nullptr, nullptr, D3DX_FT_POINT), DD_OK);
        ASSERT_EQ(texture->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DD_OK);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                uint32_t texel;
                std::memcpy(&texel, static_cast<uint8_t*>(locked.lpSurface) + y * locked.lPitch + x * 4, 4);
                // A zero pixel reads as transparent black when the picture has an alpha mask, and
                // as opaque black when it has none.
                const uint32_t blank = c.a ? 0 : 0xFF000000u;
                EXPECT_EQ(texel, x >= 2 && y >= 2 ? c.texel : blank) << x << "," << y;
            }
        }
        texture->Unlock(nullptr);
        // Filter value 2 is refused with DDERR_UNSUPPORTED.
        EXPECT_EQ(D3DXLoadTextureFromSurface(device, texture, 0, picture, nullptr, nullptr, 2), DDERR_UNSUPPORTED);
        // With the roles swapped, the picture as destination is refused with
        // DDERR_INVALIDPIXELFORMAT.
        EXPECT_EQ(D3DXLoadTextureFromSurface(device, picture, 0, texture, nullptr, nullptr, D3DX_FT_POINT),
                  DDERR_INVALIDPIXELFORMAT);
        texture->Release();
        picture->Release();
    }
    DWORD flags = 0, width = 4, height = 4;
    D3DX_SURFACEFORMAT format = D3DX_SF_A8R8G8B8;
    IDirectDrawSurface7* texture = nullptr;
    // Flags of 0, without D3DX_TEXTURE_NOMIPMAP, are refused with DDERR_UNSUPPORTED.
    EXPECT_EQ(D3DXCreateTexture(device, &flags, &width, &height, &format, nullptr, &texture, nullptr),
              DDERR_UNSUPPORTED);
    flags = D3DX_TEXTURE_NOMIPMAP;
    format = static_cast<D3DX_SURFACEFORMAT>(4);
    // Format 4 is refused with DDERR_INVALIDPIXELFORMAT.
    EXPECT_EQ(D3DXCreateTexture(device, &flags, &width, &height, &format, nullptr, &texture, nullptr),
              DDERR_INVALIDPIXELFORMAT);
    // Neither refused call leaves a texture behind.
    EXPECT_EQ(texture, nullptr);
    dd->Release();
    device->Release();
    context->Release();
}

}  // namespace
