// The script commands that set the interface widgets: CPRO, SSSP, SCAL and FADE, with
// their arguments and their defaults.

#include <gtest/gtest.h>

#include "tests/support/frame_engine.h"
#include "tests/support/test_support.h"

namespace {

class InterfaceCommandsTest : public ::testing::Test {
protected:
    // Puts the text in the engine's pending script and runs it once, so each call's effects can be
    // checked right after it.
    void Run(const char* text) {
        engine.Pending().Assign(text);
        engine.RunScript(false);
    }

    ScopedWorkDir workDir;
    FrameEngine engine;
};

TEST_F(InterfaceCommandsTest, CproFadesThePictureLayerToTheNamedPicture) {
    Run("<CPRO PROF_A>");
    EXPECT_EQ(engine.Pictures().name, "PROF_A");
    EXPECT_EQ(engine.Pictures().step, -1);
    Run("<CPRO>");
    // An empty name leaves the picture layer with nothing to fade to.
    EXPECT_EQ(engine.Pictures().name, "") << "no name: the picture fades out";
}

TEST_F(InterfaceCommandsTest, SsspPlacesTheStatusIconsAndCountsFromTheOtherSidesWhenFlipped) {
    Run("<SSSP 16 24 1 0>");
    EXPECT_EQ(engine.Icons().x, 16);
    EXPECT_EQ(engine.Icons().y, 24);
    EXPECT_TRUE(engine.Icons().flipX);
    EXPECT_FALSE(engine.Icons().flipY);
    // With flipX the x of 16 is counted from the far side, so the resulting position differs from
    // the stored x.
    EXPECT_EQ(engine.Icons().Position().x, 592);
    Run("<SSSP>");
    EXPECT_EQ(engine.Icons().x, 0);
    // A bare SSSP falls back to position 0 and no flip.
    EXPECT_FALSE(engine.Icons().flipX);
}

TEST_F(InterfaceCommandsTest, ScalShowsOrHidesTheDate) {
    Run("<SCAL 0>");
    EXPECT_FALSE(engine.Ui().dateWidget.visible);
    EXPECT_FALSE(engine.Ui().calendarSheetVisible);
    Run("<SCAL 1>");
    EXPECT_TRUE(engine.Ui().dateWidget.visible);
    EXPECT_TRUE(engine.Ui().calendarSheetVisible);
    Run("<SCAL>");
    EXPECT_FALSE(engine.Ui().dateWidget.visible) << "the default hides it";
}

// Arguments are step, delay and direction; the delay is also stored as the reload value.
TEST_F(InterfaceCommandsTest, FadeSetsTheWipesStepAndWhatItIsGiven) {
    ScreenWipe& wipe = engine.Ui().wipe;
    Run("<FADE -1 3 1>");
    EXPECT_EQ(wipe.step, -1);
    EXPECT_TRUE(wipe.hold);
    EXPECT_EQ(wipe.delay, 3);
    EXPECT_EQ(wipe.delayReload, 3);
    EXPECT_TRUE(wipe.vertical);
    Run("<FADE 1>");
    EXPECT_EQ(wipe.step, 1);
    EXPECT_FALSE(wipe.hold);
    // A missing delay or direction keeps the previous values rather than resetting them.
    EXPECT_EQ(wipe.delayReload, 3) << "kept without a delay";
    EXPECT_TRUE(wipe.vertical) << "kept without a direction";
    Run("<FADE 99999>");
    // The step is clipped, so 99999 becomes 9.
    EXPECT_EQ(wipe.step, 9);
}

}  // namespace
