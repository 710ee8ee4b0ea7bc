// Switching the text layout: the saved layout that the text commands return to, the panel
// placed and opened (the help strip always at once), the text window writing into the
// whole new text surface, the shown background left as it is, and the frame step held
// while the tiles of a closed frame leave.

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

class ShownBackgroundTest : public TextLayoutTest {
protected:
    // The background as a 640 x 480 picture drawn by ImageMagick in one colour, and its
    // shown copy painted over.
    void LoadBackground() {
        const std::string file = dir.File("BG.BMP");
        RunConvert({"-size", "640x480", "xc:#204080", "BMP3:" + file});
        std::string bytes;
        ASSERT_TRUE(ReadFileBytes(file, bytes));
        archive.WriteBytes("BG.BMP", bytes.data(), static_cast<int32_t>(bytes.size()));
        const PixelFormat format(32);
        BackgroundImage& background = engine.Background();
        ASSERT_TRUE(background.LoadFromArchive(dd.get(), archive, "BG.BMP", &format));
        background.ColorFill(0, nullptr);
    }
    // The shown copy's pixels in the picture's colour.
    int MasterPixels() {
        BackgroundImage& background = engine.Background();
        if (background.LockRect(nullptr) != DD_OK) return -1;
        const DDSURFACEDESC2& desc = background.Desc();
        int n = 0;
        for (DWORD y = 0; y < desc.dwHeight; ++y) {
            const auto* row = static_cast<const uint8_t*>(desc.lpSurface) + static_cast<size_t>(y) * desc.lPitch;
            for (DWORD x = 0; x < desc.dwWidth; ++x) {
                uint32_t v;
                std::memcpy(&v, row + 4 * x, 4);
                n += (v & 0xFFFFFF) == 0x204080;
            }
        }
        background.Unlock();
        return n;
    }

    TempDir dir;
    TestDirectDraw dd;
    ArchiveFile archive;
};

// From the help strip to a window and back: the background stays as it is shown, its
// master's picture does not come back over it.
TEST_F(ShownBackgroundTest, ALayoutChangeLeavesTheShownBackgroundAsItIs) {
    LoadBackground();
    for (const int32_t layout : {1, -1, 3, -2}) {
        SCOPED_TRACE(layout);
        engine.SetTextLayout(layout, true, false, false);
        EXPECT_EQ(MasterPixels(), 0);
    }
    engine.Background().Restore();
    EXPECT_EQ(MasterPixels(), 640 * 480) << "the master's picture, restored";
}

}  // namespace
