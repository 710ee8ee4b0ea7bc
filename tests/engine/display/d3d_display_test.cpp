// The display through D3DX on SDL's dummy video driver: the context's surfaces at the depth
// the settings and the desktop give, the fallback to the plain display, presenting, the
// display operations that the context answers, restoring, the 3-D pass and its failure.

#include "tests/engine/display/display_fixture.h"

namespace {

// An engine whose map layer can be told to fail, as a device refusing the draw would.
class LayeredEngine : public TestEngine {
public:
    bool Draw3D() override {
        ++layersDrawn;
        return layerDraws;
    }
    void SetMode(int32_t mode) { SetModeNow(mode); }

    int layersDrawn = 0;
    bool layerDraws = true;
};

class D3DDisplayTest : public DisplayTest {
protected:
    void SetUp() override {
        engine = std::make_unique<LayeredEngine>();
        DisplayTest::SetUp();
    }
    void TearDown() override {
        DisplayTest::TearDown();
        ResetD3DXTestHooks();
    }
    LayeredEngine& Engine() { return static_cast<LayeredEngine&>(*engine); }
};

DWORD AttachedZBufferBits(Surface& back) {
    DDSCAPS2 caps;
    caps.dwCaps = DDSCAPS_ZBUFFER;
    IDirectDrawSurface7* z = nullptr;
    if (FAILED(back.Interface()->GetAttachedSurface(&caps, &z))) return 0;
    DDSURFACEDESC2 desc;
    z->GetSurfaceDesc(&desc);
    z->Release();
    return desc.ddpfPixelFormat.dwRGBBitCount;
}

TEST_F(D3DDisplayTest, AWindowTakesTheContextsSurfacesAndPresentsThem) {
    engine->SetD3DX(true, 32);
    ASSERT_TRUE(CreateDisplay());
    EXPECT_TRUE(engine->IsD3DX());
    EXPECT_NE(engine->Device(), nullptr);
    EXPECT_TRUE(engine->HasFlipChain());
    EXPECT_EQ(engine->DisplayPixelFormat().dwRGBBitCount, 32u);
    EXPECT_EQ(engine->BackBuffer().GetBitDepth(), 32);
    EXPECT_EQ(engine->BackBuffer().Desc().dwWidth, 640u);
    EXPECT_EQ(engine->ZBuffer().Desc().ddpfPixelFormat.dwFlags, DDPF_ZBUFFER);
    EXPECT_EQ(AttachedZBufferBits(engine->BackBuffer()), 16u);
    EXPECT_EQ(engine->Device()->RenderTarget(), engine->BackBuffer().Interface());
    // The window has no flip chain: the flip fails and the blit shows the frame.
    DrawPattern(engine->BackBuffer(), 11);
    EXPECT_TRUE(engine->Present());
    ExpectLastFrameShows(11, 8, 8, 8);
}

struct DepthCase {
    int desktop;
    int asked;  // the settings: 32 with 32-bit colour, else 16
    bool fullScreen;
    DWORD depth;  // what the display gets
};

// 32 bits are asked only with 32-bit colour set; otherwise, or when 32 bits cannot be had,
// the context takes the desktop's depth (D3DX_DEFAULT), never 16 bits asked as such.
const DepthCase kDepthCases[] = {
    {16, 32, false, 16}, {32, 16, false, 32}, {16, 16, false, 16}, {16, 32, true, 32}, {16, 16, true, 16},
};

TEST_F(D3DDisplayTest, TheContextsDepthFollowsTheSettingsAndTheDesktop) {
    for (const DepthCase& c : kDepthCases) {
        SCOPED_TRACE(testing::Message() << "desktop " << c.desktop << ", asked " << c.asked
                                        << (c.fullScreen ? ", full screen" : ", window"));
        TearDown();
        SetUp();
        SetTestDesktopDepth(c.desktop);
        engine->SetFullScreen(c.fullScreen);
        engine->SetD3DX(true, c.asked);
        ASSERT_TRUE(CreateDisplay());
        EXPECT_TRUE(engine->IsD3DX());
        EXPECT_EQ(engine->IsFullScreen(), c.fullScreen);
        EXPECT_EQ(engine->DisplayPixelFormat().dwRGBBitCount, c.depth);
        const int bits = c.depth == 16 ? 5 : 8;
        DrawPattern(engine->BackBuffer(), 12);
        EXPECT_TRUE(engine->Present());
        ExpectLastFrameShows(12, bits, c.depth == 16 ? 6 : 8, bits);
        if (c.fullScreen) {
            // A flip chain: the next frame is drawn into the other buffer.
            DrawPattern(engine->BackBuffer(), 13);
            EXPECT_TRUE(engine->Present());
            ExpectLastFrameShows(13, bits, c.depth == 16 ? 6 : 8, bits);
        }
    }
}

TEST_F(D3DDisplayTest, WithoutD3DXTheSameWindowOrFullScreenRunsOnThePlainDisplay) {
    for (bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen ? "full screen" : "window");
        TearDown();
        SetUp();
        SetTestD3DXInitializeResult(E_FAIL);
        engine->SetFullScreen(fullScreen);
        engine->SetD3DX(true, 32);
        ASSERT_TRUE(CreateDisplay());
        EXPECT_FALSE(engine->IsD3DX());
        EXPECT_EQ(engine->Device(), nullptr);
        EXPECT_EQ(engine->IsFullScreen(), fullScreen);
        EXPECT_EQ(engine->HasFlipChain(), fullScreen);
        EXPECT_EQ(engine->ZBuffer().Interface(), nullptr);
        EXPECT_TRUE(messages.empty());
    }
}

// A desktop the device cannot render for (15 bits) refuses both contexts: the plain
// display takes over, at the desktop's own depth.
TEST_F(D3DDisplayTest, AContextThatCannotBeMadeLeavesThePlainDisplay) {
    SetTestDesktopDepth(15);
    engine->SetFullScreen(true);
    engine->SetD3DX(true, 16);
    ASSERT_TRUE(CreateDisplay());
    EXPECT_FALSE(engine->IsD3DX());
    EXPECT_TRUE(engine->IsFullScreen());
    EXPECT_TRUE(engine->HasFlipChain());
    EXPECT_EQ(engine->DisplayPixelFormat().dwRBitMask, 0xF800u);
}

TEST_F(D3DDisplayTest, TheContextAnswersTheDisplayOperations) {
    engine->SetD3DX(true, 32);
    ASSERT_TRUE(CreateDisplay());
    IDirectDrawSurface7* primary = engine->Primary().Interface();
    IDirectDrawSurface7* back = engine->BackBuffer().Interface();
    const RECT client = engine->ClientRect();
    EXPECT_TRUE(engine->CreateSurfaces());
    EXPECT_TRUE(engine->OnDisplayChange(1024, 768, 16));
    EXPECT_TRUE(engine->OnSize(0, 320, 200));
    EXPECT_EQ(engine->Primary().Interface(), primary);
    EXPECT_EQ(engine->BackBuffer().Interface(), back);
    EXPECT_EQ(engine->ClientRect().right, client.right);
    EXPECT_EQ(engine->ClientRect().bottom, client.bottom);
    // Not in full screen the mode is never set; in full screen the context has set it.
    EXPECT_FALSE(engine->SetDisplayMode(640, 480, 0));
}

TEST_F(D3DDisplayTest, RestoringBringsTheContextsSurfacesBackWithAnEmptyZBuffer) {
    engine->SetD3DX(true, 32);
    ASSERT_TRUE(CreateDisplay());
    ASSERT_EQ(engine->ZBuffer().LockRect(nullptr), DD_OK);
    std::memset(engine->ZBuffer().Desc().lpSurface, 0, 2);
    engine->ZBuffer().Unlock();
    engine->Primary().Interface()->MarkLost();
    engine->BackBuffer().Interface()->MarkLost();
    engine->ZBuffer().Interface()->MarkLost();
    EXPECT_TRUE(engine->RestoreSurfaces());
    EXPECT_EQ(engine->Primary().IsLost(), DD_OK);
    EXPECT_EQ(engine->BackBuffer().IsLost(), DD_OK);
    ASSERT_EQ(engine->ZBuffer().LockRect(nullptr), DD_OK);
    uint16_t first;
    std::memcpy(&first, engine->ZBuffer().Desc().lpSurface, 2);
    engine->ZBuffer().Unlock();
    EXPECT_EQ(first, 0xFFFF);
}

TEST_F(D3DDisplayTest, ThePassDrawsTheLayerInsideASceneInItsModes) {
    engine->SetD3DX(true, 32);
    ASSERT_TRUE(CreateDisplay());
    for (int32_t mode : {1, 2, 3, 5, 6, 50, 53}) {
        Engine().SetMode(mode);
        const int before = Engine().layersDrawn;
        EXPECT_TRUE(engine->Direct3DPass()) << mode;
        const bool layered = mode == 1 || mode == 3 || mode == 6 || mode == 50;
        EXPECT_EQ(Engine().layersDrawn - before, layered ? 1 : 0) << mode;
        // The scene has ended: a new one begins.
        ASSERT_EQ(engine->Device()->BeginScene(), DD_OK);
        ASSERT_EQ(engine->Device()->EndScene(), DD_OK);
    }
    EXPECT_TRUE(engine->IsD3DX());
}

TEST_F(D3DDisplayTest, AFailingSceneStopsThePathForGood) {
    engine->SetD3DX(true, 32);
    ASSERT_TRUE(CreateDisplay());
    Engine().SetMode(3);
    // A layer that cannot be drawn.
    Engine().layerDraws = false;
    EXPECT_TRUE(engine->Direct3DPass());
    EXPECT_FALSE(engine->IsD3DX());
    EXPECT_EQ(engine->Device(), nullptr);
    const int drawn = Engine().layersDrawn;
    EXPECT_TRUE(engine->Direct3DPass());
    EXPECT_EQ(Engine().layersDrawn, drawn);

    // A scene that cannot begin.
    TearDown();
    SetUp();
    engine->SetD3DX(true, 32);
    ASSERT_TRUE(CreateDisplay());
    IDirect3DDevice7* device = engine->Device();
    ASSERT_EQ(device->BeginScene(), DD_OK);
    EXPECT_FALSE(engine->Direct3DPass());
    EXPECT_FALSE(engine->IsD3DX());
    device->EndScene();
    // The display stays on the context's surfaces and still presents.
    DrawPattern(engine->BackBuffer(), 14);
    EXPECT_TRUE(engine->Present());
    ExpectLastFrameShows(14, 8, 8, 8);
}

}  // namespace
