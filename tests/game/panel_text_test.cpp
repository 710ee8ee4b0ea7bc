// The game's text through the glyph layout on SDL's dummy display: a layout's text
// surface receives what the renderer draws, and the frame shows it keyed at the layout's
// place on the back buffer, pixel for pixel what `kovtool text render` draws of the same
// text on a surface of the layout's size.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/text/glyph_layout.h"
#include "game/game_app.h"
#include "platform/ddraw/ddraw_screen.h"
#include "platform/sdl/sdl_window.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/test_support.h"

namespace {

// Without HOME (a panel command, which the tool's headless engine does not have): both
// start from the pen's home with the line pitch of the default cell.
const std::string kText = U8(u8"<FONT 'ＭＳ ゴシック' 18 18><COLOR FFFFFF>春野ひよりです。<BR>窓の中に書きます。<P>");

class PanelTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<GameApp>(layout);
        ASSERT_TRUE(app->CreateMainWindow(nullptr, 640, 480, 0, 0)) << SDL_GetError();
        app->SetZBufferWanted(false);
        ASSERT_TRUE(app->CreateDisplay(640, 480));
        ASSERT_TRUE(app->OnInit());
        ASSERT_EQ(app->DisplayPixelFormat().dwRGBBitCount, 32u);
        // The first frame enters the title menu, which clears the panel: the tests write
        // after it.
        app->Update();
    }
    void TearDown() override {
        if (app && app->Window()) DestroyWindow(app->Window());
        app.reset();
        ResetDisplayTestHooks();
    }
    // The text as `kovtool text render` draws it on a black 32-bit surface of the size.
    Pam Rendered(int width, int height) {
        const std::string script = dir.File("text.txt");
        EXPECT_TRUE(WriteFileBytes(script, kText));
        const std::string size = std::to_string(width) + "," + std::to_string(height);
        const ProgramResult r = RunProgram(
            {BuiltProgram("kovtool"), "text", "render", script, dir.File("text.pam"), "--size", size, "--depth", "32"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::string bytes;
        Pam pam;
        EXPECT_TRUE(ReadFileBytes(dir.File("text.pam"), bytes) && ReadPam(bytes, pam));
        return pam;
    }
    // Pixels of the back buffer's rectangle at (x, y) whose colour differs from the PAM's.
    int DifferingFromBackBuffer(const Pam& pam, LONG x, LONG y) {
        Surface& back = app->BackBuffer();
        RECT area{x, y, x + pam.width, y + pam.height};
        if (back.LockRect(&area) != DD_OK) return -1;
        int differing = 0;
        for (int row = 0; row < pam.height; ++row) {
            const uint8_t* line = static_cast<const uint8_t*>(back.Desc().lpSurface) + row * back.Desc().lPitch;
            for (int col = 0; col < pam.width; ++col) {
                const uint8_t* want = reinterpret_cast<const uint8_t*>(pam.rgba.data()) + (row * pam.width + col) * 4;
                const uint8_t* got = line + 4 * col;  // blue, green, red, alpha
                differing += got[2] != want[0] || got[1] != want[1] || got[0] != want[2];
            }
        }
        back.Unlock();
        return differing;
    }

    ScopedWorkDir workDir;
    TempDir dir;
    GlyphLayout layout{LineStartList::Engine};
    std::unique_ptr<GameApp> app;
};

TEST_F(PanelTextTest, ALayoutsTextIsRenderedIntoThePanelAndShownAtItsPlace) {
    app->SetTextLayout(1, false, true, true);
    ASSERT_EQ(app->RendererTarget(), &app->Panel().textSurface);
    app->Home();
    app->Pending().Assign(IconvToCp932(kText));
    app->Update();
    EXPECT_TRUE(app->Panel().pageWait) << "the page waits for the player";
    const Pam expected = Rendered(379, 72);
    ASSERT_EQ(expected.width, 379);
    int ink = 0;
    for (size_t i = 0; i < expected.rgba.size(); i += 4) ink += expected.rgba[i] != 0;
    EXPECT_GT(ink, 200) << "two lines of text";
    EXPECT_EQ(DifferingFromBackBuffer(expected, 67, 356), 0);
    // Around the layout the back buffer is untouched.
    const Pam blank{40, 40, std::string(40 * 40 * 4, '\0')};
    EXPECT_EQ(DifferingFromBackBuffer(blank, 20, 300), 0);
}

TEST_F(PanelTextTest, TheScriptWritesIntoThePanelEvenAfterAnotherTargetWasSet) {
    app->SetTextLayout(5, false, true, true);
    app->Home();
    Surface other;
    app->SetRendererTarget(&other);
    app->Pending().Assign(IconvToCp932(kText));
    app->Update();
    EXPECT_EQ(DifferingFromBackBuffer(Rendered(463, 44), 120, 384), 0);
}

}  // namespace
