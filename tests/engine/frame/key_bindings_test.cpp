// Keys bound to labels: a press or release runs its label at once, with the key message's
// flags (the low 32 bits of its lParam) in KRepeat and KFlags, and the pending text after
// it; a key switched off, without a label, or pressed while a page waits, the panel is
// busy or a choice is open, does nothing and leaves the pending text alone. The last test
// takes a real key event through SDL's dummy driver and the window procedure.

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/key_binding_table.h"
#include "platform/sdl/virtual_keys.h"
#include "tests/support/frame_engine.h"
#include "tests/support/test_support.h"
#include "tests/support/window_fixture.h"

namespace {

class KeyBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.SetModeNow(2);
        engine.ScriptArchive().WriteString("Down", "<EVAL Pressed=1>d");
        engine.ScriptArchive().WriteString("Up", "u");
        KeyBinding& key = engine.KeyBindings().Entry('A');
        key.downLabel = "Down";
        key.upLabel = "Up";
        engine.Pending().Assign("rest");
    }
    int32_t Var(const char* name) {
        int32_t value = -99;
        engine.GetInt(name, value);
        return value;
    }

    ScopedWorkDir workDir;
    FrameEngine engine;
};

TEST_F(KeyBindingTest, ABoundKeyRunsItsLabelWithTheLow32BitsOfItsFlags) {
    const LPARAM flags = static_cast<LPARAM>(0x7'4001'0001LL);
    EXPECT_FALSE(engine.OnKeyDown('A', flags, flags));
    EXPECT_EQ(engine.Layout().DrawnText(), "d");
    EXPECT_EQ(Var("Pressed"), 1);
    EXPECT_EQ(Var("KRepeat"), 0x40010001);
    EXPECT_EQ(Var("KFlags"), 0x40010001);
    EXPECT_EQ(engine.Pending().View(), "rest");
    // The code counts modulo 256; a release runs the other label.
    EXPECT_FALSE(engine.OnKeyUp(0x100 + 'A', -1, -1));
    EXPECT_EQ(engine.Layout().DrawnText(), "du");
    EXPECT_EQ(Var("KFlags"), -1);
}

TEST_F(KeyBindingTest, KeysThatCannotRunLeaveThePendingTextAlone) {
    struct Case {
        const char* name;
        void (*set)(FrameEngine&);
    };
    const Case cases[] = {
        {"switched off", [](FrameEngine& e) { e.KeyBindings().Entry('A').enabled = -1; }},
        {"no label", [](FrameEngine& e) { e.KeyBindings().Entry('A').downLabel.clear(); }},
        {"page waits", [](FrameEngine& e) { e.Panel().pageWait = true; }},
        {"panel hidden", [](FrameEngine& e) { e.Panel().hidden = true; }},
        {"panel animating",
         [](FrameEngine& e) {
             e.Panel().animatedFrame = true;
             e.Panel().state = 1;
         }},
        {"choice open", [](FrameEngine& e) { e.Choices().Open(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameEngine other;
        other.ScriptArchive().WriteString("Down", "d");
        other.KeyBindings().Entry('A').downLabel = "Down";
        other.Pending().Assign("rest");
        c.set(other);
        other.OnKeyDown('A', 1, 1);
        EXPECT_EQ(other.Layout().DrawnText(), "");
        EXPECT_EQ(other.Pending().View(), "rest");
        int32_t flags = 0;
        EXPECT_FALSE(other.GetInt("KFlags", flags));
    }
}

TEST(KeyCodeTest, AKeyTextsFirstByteIsTakenUnsigned) {
    EXPECT_EQ(KeyCodeOf("A"), 'A');
    EXPECT_EQ(KeyCodeOf("\xE9x"), 0xE9);
    EXPECT_EQ(KeyCodeOf(""), 0);
    KeyBindingTable table;
    table.Entry(KeyCodeOf("\xFF")).downLabel = "L";
    EXPECT_EQ(table.Entry(255).downLabel, "L");
}

class KeyBindingWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(engine.CreateMainWindow(nullptr, 640, 480, 0, 0)) << SDL_GetError();
        engine.SetModeNow(2);
    }
    void TearDown() override {
        PushKey(engine.Window(), SDL_SCANCODE_F2, false);
        DispatchAll();
        if (engine.Window()) DestroyWindow(engine.Window());
        WindowTest::TearDown();
    }

    ScopedWorkDir workDir;
    FrameEngine engine;
};

TEST_F(KeyBindingWindowTest, ARealKeyEventRunsItsBinding) {
    engine.ScriptArchive().WriteString("Help", "<EVAL Asked=1>");
    engine.KeyBindings().Entry(VK_F2).downLabel = "Help";
    PushKey(engine.Window(), SDL_SCANCODE_F2, true);
    DispatchAll();
    int32_t asked = 0;
    EXPECT_TRUE(engine.GetInt("Asked", asked));
    EXPECT_EQ(asked, 1);
    int32_t flags = 0;
    EXPECT_TRUE(engine.GetInt("KFlags", flags));
    EXPECT_EQ(flags & 0xFFFF, 1);  // the repeat count of a first press
}

}  // namespace
