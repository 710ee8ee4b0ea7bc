// The display side of DirectDraw on its own: the modes offered, setting one as desktop
// full screen, and what the primary needs.

#include <SDL.h>

#include <vector>

#include "platform/ddraw/ddraw_screen.h"
#include "platform/sdl/sdl_window.h"
#include "tests/support/engine_fixture.h"

namespace {

// One display mode as width, height and bit count; the defaulted == lets whole vectors of modes be
// compared in one expectation.
struct Mode {
    DWORD width, height, bits;
    bool operator==(const Mode&) const = default;
};

// Callback for EnumDisplayModes: context is the vector that Modes passes in. Each offered mode is
// appended, and DDENUMRET_OK lets the enumeration go on to the next mode.
HRESULT CollectMode(DDSURFACEDESC2* desc, void* context) {
    static_cast<std::vector<Mode>*>(context)->push_back(
        Mode{desc->dwWidth, desc->dwHeight, desc->ddpfPixelFormat.dwRGBBitCount});
    return DDENUMRET_OK;
}

// Every test creates the engine window first, because SetCooperativeLevel takes engine->Window().
// TearDown releases the DirectDraw object only when Create has set it.
class DisplayModesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        CreateEngineWindow(*engine);
    }
    void TearDown() override {
        if (dd) dd->Release();
        EngineTest::TearDown();
    }
    void Create() {
        void* out = nullptr;
        // DirectDrawCreateEx hands the interface back through a void pointer, which is cast to the
        // IID_IDirectDraw7 type it was asked for.
        ASSERT_EQ(DirectDrawCreateEx(nullptr, &out, IID_IDirectDraw7, nullptr), DD_OK);
        dd = static_cast<IDirectDraw7*>(out);
    }
    // A null filter lists every mode. Otherwise the enumeration gets a copy, so the caller's
    // descriptor is never passed on. EXPECT is used rather than ASSERT because the helper returns
    // a value.
    std::vector<Mode> Modes(const DDSURFACEDESC2* filter) {
        std::vector<Mode> modes;
        DDSURFACEDESC2 copy;
        if (filter) copy = *filter;
        EXPECT_EQ(dd->EnumDisplayModes(0, filter ? &copy : nullptr, &modes, CollectMode), DD_OK);
        return modes;
    }
    IDirectDraw7* dd = nullptr;
};

}  // namespace

TEST_F(DisplayModesTest, ModesAre640x480At16And32BitsAndTheDesktopsOwn) {
    SetTestDesktopDepth(24);
    Create();
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    const DWORD w = static_cast<DWORD>(desktop.w), h = static_cast<DWORD>(desktop.h);
    // With a 24-bit desktop the order is 640 x 480 at 16 and then at 32 bits, then 640 x 480 at
    // the desktop's depth, then the desktop's own size at that depth.
    EXPECT_EQ(Modes(nullptr), (std::vector<Mode>{{640, 480, 16}, {640, 480, 32}, {640, 480, 24}, {w, h, 24}}));

    // A filter names the size and the bit count; depth 15 asks for 16 bits.
    DDSURFACEDESC2 filter;
    filter.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    filter.dwWidth = 640;
    filter.dwHeight = 480;
    filter.ddpfPixelFormat.dwRGBBitCount = 16;
    filter.ddpfPixelFormat.dwRBitMask = 0x7C00;
    EXPECT_EQ(Modes(&filter), (std::vector<Mode>{{640, 480, 16}}));
    // 8 bits is not among the offered bit counts, so the filter matches nothing.
    filter.ddpfPixelFormat.dwRGBBitCount = 8;
    EXPECT_TRUE(Modes(&filter).empty());

    DDSURFACEDESC2 current;
    ASSERT_EQ(dd->GetDisplayMode(&current), DD_OK);
    // No mode has been set yet, so the current mode is the desktop's size and depth.
    EXPECT_EQ(Mode({current.dwWidth, current.dwHeight, current.ddpfPixelFormat.dwRGBBitCount}), Mode({w, h, 24}));
}

TEST_F(DisplayModesTest, AModeIsSetAsDesktopFullScreenOfTheExclusiveWindow) {
    Create();
    SDL_Window* sdl = GetSdlWindow(engine->Window());
    // Without exclusive full-screen cooperation the mode is refused. After it, 800 x 600 is
    // refused too, since it is not an offered mode.
    EXPECT_EQ(dd->SetDisplayMode(640, 480, 16, 0, 0), DDERR_NOEXCLUSIVEMODE);
    ASSERT_EQ(dd->SetCooperativeLevel(engine->Window(), DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    EXPECT_EQ(dd->SetDisplayMode(800, 600, 16, 0, 0), DDERR_INVALIDMODE);
    ASSERT_EQ(dd->SetDisplayMode(640, 480, 16, 0, 0), DD_OK);
    EXPECT_TRUE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    DDSURFACEDESC2 mode;
    ASSERT_EQ(dd->GetDisplayMode(&mode), DD_OK);
    EXPECT_EQ(Mode({mode.dwWidth, mode.dwHeight, mode.ddpfPixelFormat.dwRGBBitCount}), Mode({640, 480, 16}));
    // Surfaces without a format of their own take the mode's.
    EXPECT_EQ(dd->DesktopPixelFormat().dwRBitMask, 0xF800u);

    ASSERT_EQ(dd->RestoreDisplayMode(), DD_OK);
    EXPECT_FALSE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Once the mode is restored the window leaves desktop full screen, and the format goes back to
    // the desktop's 32 bits.
    EXPECT_EQ(dd->DesktopPixelFormat().dwRGBBitCount, 32u);
}

// The failures come in order: with no cooperative level the chain is refused for that, with
// DDSCL_NORMAL for lacking exclusive mode, and it is only created under exclusive full screen with
// a mode set.
TEST_F(DisplayModesTest, AFlipChainNeedsExclusiveModeAndAPrimaryACooperativeLevel) {
    Create();
    DDSURFACEDESC2 chain;
    chain.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    chain.dwBackBufferCount = 1;
    chain.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    IDirectDrawSurface7* surface = nullptr;
    EXPECT_EQ(dd->CreateSurface(&chain, &surface, nullptr), DDERR_NOCOOPERATIVELEVELSET);
    ASSERT_EQ(dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
    EXPECT_EQ(dd->CreateSurface(&chain, &surface, nullptr), DDERR_NOEXCLUSIVEMODE);

    ASSERT_EQ(dd->SetCooperativeLevel(engine->Window(), DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    ASSERT_EQ(dd->SetDisplayMode(640, 480, 32, 0, 0), DD_OK);
    ASSERT_EQ(dd->CreateSurface(&chain, &surface, nullptr), DD_OK);
    DDSCAPS2 caps;
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    IDirectDrawSurface7* back = nullptr;
    ASSERT_EQ(surface->GetAttachedSurface(&caps, &back), DD_OK);
    DDSURFACEDESC2 desc;
    ASSERT_EQ(back->GetSurfaceDesc(&desc), DD_OK);
    // The attached back buffer takes the mode's 640-pixel width and 32-bit depth.
    EXPECT_EQ(desc.dwWidth, 640u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 32u);
    EXPECT_EQ(surface->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    // A lost primary does not flip until it is restored.
    surface->MarkLost();
    EXPECT_EQ(surface->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACELOST);
    EXPECT_EQ(surface->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(surface->Restore(), DD_OK);
    EXPECT_EQ(surface->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    // The back buffer from GetAttachedSurface holds its own reference, so it is released along
    // with the primary. The mode is restored so that the window leaves full screen.
    back->Release();
    surface->Release();
    dd->RestoreDisplayMode();
}
