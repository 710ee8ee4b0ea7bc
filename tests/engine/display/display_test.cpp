// The DirectDraw display on SDL's dummy video driver: creation in a window and in full
// screen with its fallback, the depth choice, and the present of a test pattern compared
// with the frame SDL's dummy driver saves as a BMP file (SDL_VIDEO_DUMMY_SAVE_FRAMES),
// also after a forced surface loss.

#include "media/pixel_format.h"
#include "tests/engine/display/display_fixture.h"

TEST_F(DisplayTest, WindowOn32BitDesktopPresentsTheBackBufferIntoTheClientArea) {
    ASSERT_TRUE(CreateDisplay());
    EXPECT_FALSE(engine->IsFullScreen());
    EXPECT_FALSE(engine->HasFlipChain());
    EXPECT_NE(engine->Clipper(), nullptr);
    EXPECT_EQ(engine->DisplayPixelFormat().dwRGBBitCount, 32u);
    EXPECT_EQ(engine->BackBuffer().GetBitDepth(), 32);
    EXPECT_EQ(engine->BackBuffer().Desc().dwWidth, 640u);
    DrawPattern(engine->BackBuffer(), 1);
    EXPECT_TRUE(engine->Present());
    ExpectLastFrameShows(1, 8, 8, 8);
}

TEST_F(DisplayTest, WindowOn16BitDesktopPresentsTheBackBufferIntoTheClientArea) {
    SetTestDesktopDepth(16);
    ASSERT_TRUE(CreateDisplay());
    EXPECT_EQ(engine->DisplayPixelFormat().dwRBitMask, 0xF800u);
    EXPECT_EQ(engine->BackBuffer().GetBitDepth(), 16);
    DrawPattern(engine->BackBuffer(), 2);
    EXPECT_TRUE(engine->Present());
    ExpectLastFrameShows(2, 5, 6, 5);
}

TEST_F(DisplayTest, AWindowNeedsA16Or32BitDesktop) {
    for (const int depth : {8, 24}) {
        SCOPED_TRACE(depth);
        messages.clear();
        SetTestDesktopDepth(depth);
        EXPECT_FALSE(engine->CreateDisplay(kWidth, kHeight));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, IconvToCp932(U8(u8"ウィンドウモードは16bppか32bppで実行してください。")));
        EXPECT_EQ(messages[0].owner, engine->Window());
        EXPECT_FALSE(messages[0].hasCaption);
    }
}

TEST_F(DisplayTest, AFailedDirectDrawIsReportedAndTheDisplayFails) {
    struct Case {
        HRESULT result;
        bool fullScreen;
        const char* text;
    };
    const Case cases[] = {
        {E_INVALIDARG, false, "DirectDraw4 Create Error. Required DirectX 6.0\n"},
        {DDERR_GENERIC, false, "DirectDraw Create Error.\n"},
        // Full screen falls back to a window, which has no DirectDraw either.
        {DDERR_GENERIC, true, "DirectDraw Create Error.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        messages.clear();
        SetTestDirectDrawCreateResult(c.result);
        engine->SetFullScreen(c.fullScreen);
        EXPECT_FALSE(engine->CreateDisplay(kWidth, kHeight));
        EXPECT_EQ(engine->DirectDraw(), nullptr);
        EXPECT_FALSE(engine->IsFullScreen());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, c.text);
    }
}

TEST_F(DisplayTest, FullScreenChoosesA16BitFlipChainAndFlips) {
    engine->SetFullScreen(true);
    ASSERT_TRUE(CreateDisplay());
    EXPECT_TRUE(engine->IsFullScreen());
    EXPECT_TRUE(engine->HasFlipChain());
    // Depth 15 comes first; it is set as the 16-bit mode, whose red mask tells 5-6-5.
    EXPECT_EQ(engine->DisplayPixelFormat().dwRGBBitCount, 16u);
    EXPECT_EQ(engine->DisplayPixelFormat().dwRBitMask, 0xF800u);
    EXPECT_EQ(engine->Primary().Desc().dwWidth, 640u);
    EXPECT_TRUE(SDL_GetWindowFlags(GetSdlWindow(engine->Window())) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    // The window covers the desktop; the frame is the 640 x 480 picture scaled to it.
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(GetSdlWindow(engine->Window()), &windowWidth, &windowHeight);
    EXPECT_EQ(windowWidth, desktop.w);
    EXPECT_EQ(windowHeight, desktop.h);
    DrawPattern(engine->BackBuffer(), 3);
    EXPECT_TRUE(engine->Present());
    ExpectLastFrameShows(3, 5, 6, 5);
    // The flip swapped the buffers: the back buffer now holds the earlier frame's memory.
    DrawPattern(engine->BackBuffer(), 4);
    EXPECT_TRUE(engine->Present());
    ExpectLastFrameShows(4, 5, 6, 5);
}

TEST_F(DisplayTest, FullScreenWith32BitColourAndMmxTakesTheDeepestMode) {
    if (!engine->HasMmx()) GTEST_SKIP() << "no MMX";
    engine->SetFullScreen(true);
    engine->SetColour32Wanted(true);
    ASSERT_TRUE(CreateDisplay());
    EXPECT_EQ(engine->DisplayPixelFormat().dwRGBBitCount, 32u);
    EXPECT_TRUE(engine->HasFlipChain());
    DrawPattern(engine->BackBuffer(), 5);
    EXPECT_TRUE(engine->Present());
    ExpectLastFrameShows(5, 8, 8, 8);
}

TEST_F(DisplayTest, TooLittleVideoMemoryGivesTheFirstDepthWithoutAFlipChain) {
    // Free memory 0 and an 8-bit desktop of 1024 x 768: two 640 x 480 frames fit at no depth.
    SetTestVideoMemory(0);
    SetTestDesktopDepth(8);
    engine->SetFullScreen(true);
    ASSERT_TRUE(CreateDisplay());
    EXPECT_FALSE(engine->IsFlipAllowed());
    EXPECT_FALSE(engine->HasFlipChain());
    EXPECT_EQ(engine->DisplayPixelFormat().dwRGBBitCount, 16u);
    DrawPattern(engine->BackBuffer(), 6);
    EXPECT_TRUE(engine->Present());
    ExpectLastFrameShows(6, 5, 6, 5);
}

TEST_F(DisplayTest, ADepthMismatchShowsNothing) {
    ASSERT_TRUE(CreateDisplay());
    const size_t before = SavedFrames().size();
    PixelFormat sixteen(16);
    ASSERT_TRUE(engine->BackBuffer().ConvertSurfaceFormat(sixteen));
    EXPECT_TRUE(engine->Present());
    EXPECT_EQ(SavedFrames().size(), before);
}

TEST_F(DisplayTest, RunRestoresALostPrimaryAndThePictureComesBack) {
    ASSERT_TRUE(CreateDisplay());
    engine->SetActiveFlag(true);
    engine->Clock().Restart();
    engine->Clock().SetIntervalMilliseconds(25);
    uint32_t seed = 7;
    engine->frameBody = [&] { DrawPattern(engine->BackBuffer(), seed); };
    SetTestClock(1025 * kTicksPerMs);
    engine->Run();
    ExpectLastFrameShows(7, 8, 8, 8);

    // A lost primary shows nothing...
    engine->Primary().Interface()->MarkLost();
    const size_t before = SavedFrames().size();
    seed = 8;
    DrawPattern(engine->BackBuffer(), seed);
    engine->Present();
    EXPECT_EQ(SavedFrames().size(), before);
    // ...until the next frame's lost test restores it before the present.
    SetTestClock(1050 * kTicksPerMs);
    engine->Run();
    EXPECT_EQ(engine->Primary().IsLost(), DD_OK);
    EXPECT_EQ(SavedFrames().size(), before + 1);
    ExpectLastFrameShows(8, 8, 8, 8);
}

// A frame the window shows already is not drawn into it again (the idle title presents
// the same picture forty times a second); a changed frame is, and so is the same frame
// once the window was exposed or redrawn.
TEST_F(DisplayTest, AnUnchangedFrameIsDrawnOnlyWhenTheWindowLostIt) {
    ASSERT_TRUE(CreateDisplay());
    DrawPattern(engine->BackBuffer(), 3);
    EXPECT_TRUE(engine->Present());
    const size_t shown = SavedFrames().size();
    ExpectLastFrameShows(3, 8, 8, 8);
    EXPECT_TRUE(engine->Present());
    DrawPattern(engine->BackBuffer(), 3);
    EXPECT_TRUE(engine->Present());
    EXPECT_EQ(SavedFrames().size(), shown) << "the same pixels, drawn again into the back buffer";

    DrawPattern(engine->BackBuffer(), 4);
    EXPECT_TRUE(engine->Present());
    EXPECT_EQ(SavedFrames().size(), shown + 1);
    ExpectLastFrameShows(4, 8, 8, 8);

    RedrawWindow(engine->Window(), nullptr, nullptr, RDW_INVALIDATE);
    EXPECT_EQ(SendMessageA(engine->Window(), WM_PAINT, 0, 0), 0);
    EXPECT_EQ(SavedFrames().size(), shown + 2);
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(GetSdlWindow(engine->Window()));
    ASSERT_EQ(SDL_PushEvent(&exposed), 1);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    EXPECT_EQ(SavedFrames().size(), shown + 3) << "an exposed window is painted again";
    ExpectLastFrameShows(4, 8, 8, 8);
}

// A frame that changes parts of the picture shows those parts new and the rest as before,
// in a window away from the desktop's corner.
TEST_F(DisplayTest, AFrameThatChangesAPartShowsItAndKeepsTheRest) {
    ASSERT_TRUE(CreateDisplay());
    ASSERT_TRUE(engine->SetWindowPos(nullptr, 100, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    DispatchAll();
    DrawPattern(engine->BackBuffer(), 3);
    EXPECT_TRUE(engine->Present());
    RECT patch{320, 200, 400, 264};
    DrawPattern(engine->BackBuffer(), 4, &patch);
    EXPECT_TRUE(engine->Present());
    ExpectLastFrameShows(3, 8, 8, 8, &patch, 4);
    RECT corner{0, 0, 16, 16};
    DrawPattern(engine->BackBuffer(), 3, &patch);
    DrawPattern(engine->BackBuffer(), 5, &corner);
    EXPECT_TRUE(engine->Present());
    ExpectLastFrameShows(3, 8, 8, 8, &corner, 5);
}

TEST_F(DisplayTest, PaintingRestoresALostPrimaryAndPresents) {
    ASSERT_TRUE(CreateDisplay());
    DrawPattern(engine->BackBuffer(), 9);
    engine->Primary().Interface()->MarkLost();
    RedrawWindow(engine->Window(), nullptr, nullptr, RDW_INVALIDATE);
    EXPECT_EQ(SendMessageA(engine->Window(), WM_PAINT, 0, 0), 0);
    EXPECT_EQ(engine->Primary().IsLost(), DD_OK);
    ExpectLastFrameShows(9, 8, 8, 8);
}

TEST_F(DisplayTest, ReactivationInFullScreenRecreatesTheSurfaces) {
    engine->SetFullScreen(true);
    ASSERT_TRUE(CreateDisplay());
    IDirectDrawSurface7* first = engine->Primary().Interface();
    first->AddRef();
    SendMessageA(engine->Window(), WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_EQ(engine->Primary().Interface(), first);
    EXPECT_EQ(SendMessageA(engine->Window(), WM_ACTIVATEAPP, TRUE, 0), 0);
    EXPECT_NE(engine->Primary().Interface(), first);
    EXPECT_TRUE(engine->HasFlipChain());
    first->Release();
}

TEST_F(DisplayTest, ADesktopChangeInAWindowRecreatesTheSurfacesInTheNewFormat) {
    ASSERT_TRUE(CreateDisplay());
    EXPECT_EQ(engine->DisplayPixelFormat().dwRGBBitCount, 32u);
    SetTestDesktopDepth(16);
    SendMessageA(engine->Window(), WM_DISPLAYCHANGE, 16, MAKELPARAM(1024, 768));
    EXPECT_EQ(engine->DisplayPixelFormat().dwRGBBitCount, 16u);
    EXPECT_EQ(engine->BackBuffer().GetBitDepth(), 16);
    DrawPattern(engine->BackBuffer(), 10);
    engine->Present();
    ExpectLastFrameShows(10, 5, 6, 5);
}

TEST_F(DisplayTest, AMovedWindowShowsTheBackBufferAtItsPlaceOnTheDesktop) {
    ASSERT_TRUE(CreateDisplay());
    ASSERT_TRUE(engine->SetWindowPos(nullptr, 100, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    DispatchAll();
    const RECT& client = engine->ClientRect();
    EXPECT_EQ(client.left, 100);
    EXPECT_EQ(client.top, 50);
    EXPECT_EQ(client.right, 740);
    EXPECT_EQ(client.bottom, 530);
    DrawPattern(engine->BackBuffer(), 11);
    EXPECT_TRUE(engine->Present());
    ExpectLastFrameShows(11, 8, 8, 8);
}
