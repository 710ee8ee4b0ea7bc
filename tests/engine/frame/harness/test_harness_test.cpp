// The test harness inside an engine on the dummy video driver: its input arrives before the
// frame it is meant for, through SDL's queue and the window procedure, into the mouse
// record and the thread's key state; the frames run unpaced on a clock of their own.

#include <vector>

#include "engine/frame/harness/test_harness.h"
#include "platform/sdl/clock.h"
#include "platform/sdl/virtual_keys.h"
#include "tests/support/engine_fixture.h"

namespace {

// What one frame body saw.
struct Seen {
    MouseRecord mouse;
    bool leftHeld = false, rightHeld = false, returnHeld = false, controlHeld = false, leftControlHeld = false;
    int64_t clockMs = 0;
    std::string pending;
};

bool Held(int key) { return (GetKeyState(key) & 0x8000) != 0; }

class HarnessTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        CreateEngineWindow(*engine);
        engine->Clock().SetIntervalMilliseconds(25);
        engine->frameBody = [this] {
            Seen s;
            s.mouse = engine->Mouse();
            s.leftHeld = Held(VK_LBUTTON);
            s.rightHeld = Held(VK_RBUTTON);
            s.returnHeld = Held(VK_RETURN);
            s.controlHeld = Held(VK_CONTROL);
            s.leftControlHeld = Held(VK_LCONTROL);
            s.clockMs = ClockMilliseconds();
            s.pending = engine->Pending().Str();
            seen.push_back(s);
            // As the frame step does, the events are taken.
            engine->Mouse().down = engine->Mouse().up = engine->Mouse().wheel = 0;
        };
    }

    // Loads the harness from the input lines (unpaced), shows the window and runs the
    // message loop as the entry routine does, until the quit message; its code.
    int Play(const std::string& input) {
        EXPECT_TRUE(WriteFileBytes(gameFolder.File("input.txt"), input));
        ScopedEnv inputVariable("KOV_TEST_INPUT", gameFolder.File("input.txt"));
        ScopedEnv unpaced("KOV_TEST_UNPACED", "1");
        std::string problem;
        EXPECT_TRUE(harness.Load(problem)) << problem;
        harness.Attach();
        engine->AttachTestHarness(&harness);
        engine->Clock().Restart();
        ShowWindow(engine->Window(), SW_SHOW);
        MSG msg;
        for (int guard = 0; guard < 100000; ++guard) {
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            engine->OnIdle();
        }
        ADD_FAILURE() << "the loop did not end";
        return -1;
    }

    TestHarness harness;
    std::vector<Seen> seen;
};

}  // namespace

TEST_F(HarnessTest, PointerAndButtonsReachTheMouseRecordAndTheKeyStateOnTheirFrame) {
    ASSERT_EQ(Play("1 move 30 40\n"
                   "2 click left 100 120\n"
                   "4 down right\n"
                   "5 up right\n"
                   "6 wheel -2\n"
                   "7 quit\n"),
              0);
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_EQ(seen[0].mouse.x, 0u);
    EXPECT_EQ(seen[1].mouse.x, 30u);
    EXPECT_EQ(seen[1].mouse.y, 40u);
    EXPECT_EQ(seen[1].mouse.down, 0u);

    // The click: moved and down on frame 2, up on frame 3.
    EXPECT_EQ(seen[2].mouse.x, 100u);
    EXPECT_EQ(seen[2].mouse.y, 120u);
    EXPECT_EQ(seen[2].mouse.down, MouseRecord::kLeft);
    EXPECT_EQ(seen[2].mouse.up, 0u);
    EXPECT_EQ(seen[2].mouse.keys & MK_LBUTTON, static_cast<uint32_t>(MK_LBUTTON));
    EXPECT_TRUE(seen[2].leftHeld);
    EXPECT_EQ(seen[3].mouse.down, 0u);
    EXPECT_EQ(seen[3].mouse.up, MouseRecord::kLeft);
    EXPECT_FALSE(seen[3].leftHeld);

    // down and up act at the pointer.
    EXPECT_EQ(seen[4].mouse.down, MouseRecord::kRight);
    EXPECT_EQ(seen[4].mouse.x, 100u);
    EXPECT_TRUE(seen[4].rightHeld);
    EXPECT_EQ(seen[5].mouse.up, MouseRecord::kRight);
    EXPECT_FALSE(seen[5].rightHeld);

    // Two notches towards the player: -240 in the high word.
    EXPECT_EQ(seen[6].mouse.wheel >> 16, 0x10000u - 240);
    EXPECT_EQ(seen[7].mouse.wheel, 0u);
}

TEST_F(HarnessTest, KeysGoThroughTheKeyMappingIntoTheKeyState) {
    ASSERT_EQ(Play("1 tap Return\n"
                   "3 key Left Ctrl down\n"
                   "5 key left ctrl up\n"
                   "6 quit\n"),
              0);
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_FALSE(seen[0].returnHeld);
    EXPECT_TRUE(seen[1].returnHeld) << "down on its frame";
    EXPECT_FALSE(seen[2].returnHeld) << "up before the next";
    EXPECT_FALSE(seen[2].controlHeld);
    for (int frame : {3, 4}) {
        EXPECT_TRUE(seen[frame].controlHeld) << frame;
        EXPECT_TRUE(seen[frame].leftControlHeld) << frame;
    }
    EXPECT_FALSE(seen[5].controlHeld);
}

TEST_F(HarnessTest, ScriptTextIsAppendedBeforeItsFrame) {
    engine->Pending().Assign("<A>");
    ASSERT_EQ(Play("2 script <B>\n"
                   "2 script <C>\n"
                   "3 quit\n"),
              0);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[1].pending, "<A>");
    EXPECT_EQ(seen[2].pending, "<A><B><C>");
}

TEST_F(HarnessTest, UnpacedFramesFollowOneAnotherOneIntervalApartOnTheClock) {
    ASSERT_EQ(Play("9 quit\n"), 0);
    ASSERT_EQ(seen.size(), 10u);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i].clockMs - seen[i - 1].clockMs, 25) << i;
}
