// Keys as the frame step's actions, from real key events on SDL's dummy driver: the event
// reaches the thread's key state when its message is taken from the queue, GetKeyState
// reports it, and the frame's poll turns it into its action's held and pressed flags.

#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/sdl/virtual_keys.h"
#include "tests/support/frame_engine.h"
#include "tests/support/test_support.h"
#include "tests/support/window_fixture.h"

namespace {

class KeyActionTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(engine.CreateMainWindow(nullptr, 640, 480, 0, 0)) << SDL_GetError();
        engine.SetModeNow(2);
    }
    void TearDown() override {
        // Keys still down would stay down for the next test.
        for (SDL_Scancode key : {SDL_SCANCODE_RETURN, SDL_SCANCODE_SPACE}) PushKey(engine.Window(), key, false);
        DispatchAll();
        if (engine.Window()) DestroyWindow(engine.Window());
        WindowTest::TearDown();
    }
    void Key(SDL_Scancode key, bool down) {
        PushKey(engine.Window(), key, down);
        DispatchAll();
    }

    ScopedWorkDir workDir;
    FrameEngine engine;
};

TEST_F(KeyActionTest, AKeyDrivesItsActionPressedOnTheFirstFrameAndHeldWhileDown) {
    engine.Actions().Keys()[VK_RETURN].action = 3;
    Key(SDL_SCANCODE_RETURN, true);
    engine.Update();
    EXPECT_TRUE(engine.Actions().Pressed(3));
    EXPECT_TRUE(engine.Actions().Held(3));
    EXPECT_TRUE(engine.Actions().Keys()[VK_RETURN].down);
    engine.Update();
    EXPECT_FALSE(engine.Actions().Pressed(3));
    EXPECT_TRUE(engine.Actions().Held(3));
    Key(SDL_SCANCODE_RETURN, false);
    engine.Update();
    EXPECT_FALSE(engine.Actions().Held(3));
    EXPECT_FALSE(engine.Actions().Keys()[VK_RETURN].down);
}

TEST_F(KeyActionTest, AKeyWithoutAnAssignedActionDrivesActionZero) {
    Key(SDL_SCANCODE_SPACE, true);
    engine.Update();
    EXPECT_TRUE(engine.Actions().Pressed(0));
    EXPECT_TRUE(engine.Actions().Held(0));
    for (int action = 1; action < KeyActions::kActions; ++action) {
        EXPECT_FALSE(engine.Actions().Held(action)) << action;
    }
}

TEST_F(KeyActionTest, ThePressOfActionOneTurnsAWaitingPage) {
    engine.Actions().Keys()[VK_RETURN].action = 1;
    engine.Pending().Assign("a<P>b<P>");
    engine.Update();
    ASSERT_TRUE(engine.Panel().pageWait);
    Key(SDL_SCANCODE_RETURN, true);
    engine.Update();
    EXPECT_FALSE(engine.Panel().pageWait);
    // Held on, it is no press: the next page waits.
    engine.Update();
    EXPECT_EQ(engine.Layout().DrawnText(), "ab");
    engine.Update();
    EXPECT_TRUE(engine.Panel().pageWait);
}

// A tap pressed and released between two frames, as a quick finger or a key sent by a
// program gives it, is pressed on the next frame and held no longer after it.
TEST_F(KeyActionTest, ATapBetweenTwoFramesIsPressedOnce) {
    engine.Actions().Keys()[VK_RETURN].action = 1;
    engine.Pending().Assign("a<P>b<P>");
    engine.Update();
    ASSERT_TRUE(engine.Panel().pageWait);
    PushKey(engine.Window(), SDL_SCANCODE_RETURN, true);
    PushKey(engine.Window(), SDL_SCANCODE_RETURN, false);
    DispatchAll();
    engine.Update();
    EXPECT_TRUE(engine.Actions().Pressed(1));
    EXPECT_FALSE(engine.Panel().pageWait);
    engine.Update();
    EXPECT_FALSE(engine.Actions().Pressed(1));
    EXPECT_FALSE(engine.Actions().Held(1));
    EXPECT_EQ(engine.Layout().DrawnText(), "ab");
    engine.Update();
    EXPECT_TRUE(engine.Panel().pageWait);
}

TEST_F(KeyActionTest, HeldActionSixRepeatsLikeTheLeftButton) {
    engine.Actions().Keys()[VK_SPACE].action = 6;
    engine.Pending().Assign("a<P>b<P>");
    Key(SDL_SCANCODE_SPACE, true);
    int frames = 0;
    do {
        engine.Update();
        ++frames;
    } while (engine.Panel().pageWait && frames < 40);
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(engine.AdvanceRepeat(), 10);
}

}  // namespace
