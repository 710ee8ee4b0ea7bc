// Switching the text layout: the saved layout that the text commands return to, the panel
// placed and opened (the help strip always at once), the text window writing into the
// whole new text surface, the background strips restored when the layout's sign changes
// (clipped to a background smaller than the screen), and the frame step held while the
// tiles of a closed frame leave.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "media/archive/archive_file.h"
#include "media/pixel_format.h"
#include "tests/support/frame_engine.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/test_support.h"

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { engine.SetModeNow(2); }

    ScopedWorkDir workDir;
    FrameEngine engine;
};

TEST_F(TextLayoutTest, ALayoutZeroOrAboveIsSavedWithTheNewFramesFlag) {
    EXPECT_EQ(engine.TextLayoutId(), -2);
    engine.SetTextLayout(1, true, false, false);
    EXPECT_EQ(engine.SavedLayoutId(), 0) << "-2 is not saved";
    engine.SetTextLayout(3, false, false, false);
    EXPECT_EQ(engine.SavedLayoutId(), 1);
    EXPECT_FALSE(engine.SavedLayoutAnimated());
    engine.SetTextLayout(-1, true, false, false);
    EXPECT_EQ(engine.SavedLayoutId(), 3);
    EXPECT_TRUE(engine.SavedLayoutAnimated());
    engine.SetTextLayout(2, true, false, false);
    EXPECT_EQ(engine.SavedLayoutId(), 3) << "a negative layout is not saved";
    EXPECT_EQ(engine.TextLayoutId(), 2);
}

TEST_F(TextLayoutTest, ThePanelTakesTheLayoutsPlaceAndTheTextWindowItsWholeSurface) {
    engine.SetTextLayout(6, true, true, false);
    const DialogPanel& panel = engine.Panel();
    EXPECT_EQ(panel.layoutId, 6);
    EXPECT_EQ(panel.x, 70);
    EXPECT_EQ(panel.y, 360);
    EXPECT_TRUE(panel.animatedFrame);
    EXPECT_TRUE(panel.toggleAllowed);
    EXPECT_EQ(panel.state, DialogPanel::kWidening);
    const RECT& r = engine.Geometry().rectangle;
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 501);
    EXPECT_EQ(r.bottom, 60);
    EXPECT_EQ(engine.RendererTarget(), &engine.Panel().textSurface);

    engine.SetTextLayout(6, true, true, true);
    EXPECT_EQ(panel.state, DialogPanel::kOpen) << "immediate";
    engine.SetTextLayout(-1, true, false, false);
    EXPECT_EQ(panel.state, DialogPanel::kOpen) << "the help strip opens at once";
    EXPECT_EQ(panel.frameFadeLevel, 8);
}

TEST_F(TextLayoutTest, RunningTheScriptWritesIntoThePanelsTextSurface) {
    Surface other;
    engine.SetRendererTarget(&other);
    engine.Pending().Assign("a");
    engine.RunScript(false);
    EXPECT_EQ(engine.RendererTarget(), &engine.Panel().textSurface);
}

// Layout 0, which the start sets, has no size: its animated frame opens in two frames and
// lets the script run.
TEST_F(TextLayoutTest, TheStartsLayoutWithoutASizeOpensAndLetsTheScriptRun) {
    engine.SetTextLayout(0, true, true, false);
    EXPECT_TRUE(engine.Panel().IsBusy());
    engine.Pending().Assign("a");
    engine.Update();
    engine.Update();
    EXPECT_FALSE(engine.Panel().IsBusy());
    engine.Update();
    EXPECT_EQ(engine.Layout().DrawnText(), "a");
}

TEST_F(TextLayoutTest, TheFrameStepWaitsWhileTheTilesOfAClosedFrameLeave) {
    engine.Panel().Close(false);
    int firstInput = -1;
    for (int frame = 1; frame <= 100 && firstInput < 0; ++frame) {
        engine.Update();
        if (engine.Count("SceneInput") > 0) firstInput = frame;
    }
    EXPECT_EQ(firstInput, 65);
}

class LayoutStripsTest : public TextLayoutTest {
protected:
    // The background as a picture of the size, drawn by ImageMagick in one colour, and its
    // shown copy painted over.
    void LoadBackground(const std::string& size) {
        const std::string file = dir.File("BG.BMP");
        RunConvert({"-size", size, "xc:#204080", "BMP3:" + file});
        std::string bytes;
        ASSERT_TRUE(ReadFileBytes(file, bytes));
        archive.WriteBytes("BG.BMP", bytes.data(), static_cast<int32_t>(bytes.size()));
        const PixelFormat format(32);
        BackgroundImage& background = engine.Background();
        ASSERT_TRUE(background.LoadFromArchive(dd.get(), archive, "BG.BMP", &format));
        background.ColorFill(0, nullptr);
    }
    int Restored(const RECT& r) {
        BackgroundImage& background = engine.Background();
        int n = 0;
        for (LONG y = r.top; y < r.bottom; ++y) {
            for (LONG x = r.left; x < r.right; ++x) {
                RECT one{x, y, x + 1, y + 1};
                if (background.LockRect(&one) != DD_OK) return -1;
                uint32_t v;
                std::memcpy(&v, background.Desc().lpSurface, 4);
                background.Unlock();
                n += (v & 0xFFFFFF) == 0x204080;
            }
        }
        return n;
    }

    TempDir dir;
    TestDirectDraw dd;
    ArchiveFile archive;
};

TEST_F(LayoutStripsTest, ASignChangeRestoresTheSixStripsUnderTheLayouts) {
    LoadBackground("640x480");
    engine.SetTextLayout(-1, true, false, false);  // -2 to -1: same sign
    EXPECT_EQ(Restored(RECT{0, 0, 640, 480}), 0);
    engine.SetTextLayout(1, true, false, false);
    EXPECT_EQ(Restored(RECT{0, 0, 640, 480}), 6 * 481 * 40);
    EXPECT_EQ(Restored(RECT{96, 144, 577, 184}), 481 * 40);
    EXPECT_EQ(Restored(RECT{96, 384, 577, 424}), 481 * 40);
    EXPECT_EQ(Restored(RECT{96, 184, 577, 192}), 0) << "between the strips";
}

TEST_F(LayoutStripsTest, StripsAreClippedToASmallerBackground) {
    LoadBackground("320x200");
    engine.SetTextLayout(1, true, false, false);
    // Strip 0 (y 144..184) and the top of strip 1 (y 192..200), x 96..320.
    EXPECT_EQ(Restored(RECT{0, 0, 320, 200}), 224 * 40 + 224 * 8);
}

}  // namespace
