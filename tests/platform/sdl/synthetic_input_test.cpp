// Input pushed by a program arrives as the messages a real device's events give, with the
// key state they leave.

#include "platform/sdl/synthetic_input.h"
#include "platform/sdl/virtual_keys.h"
#include "tests/support/window_fixture.h"

// Each call returns true, and the messages come out in the same order as the calls.
TEST_F(WindowTest, SyntheticInputArrivesAsTheMessagesOfRealEvents) {
    DispatchAll();
    ClearReceived();
    ASSERT_TRUE(SynthesizePointerMove(window, 7, 9));
    ASSERT_TRUE(SynthesizeButton(window, SyntheticButton::Left, true, 7, 9));
    ASSERT_TRUE(SynthesizeWheel(window, -1, 7, 9));
    ASSERT_TRUE(SynthesizeButton(window, SyntheticButton::Left, false, 7, 9));
    ASSERT_TRUE(SynthesizeButton(window, SyntheticButton::Middle, true, 7, 9));
    // Key names are looked up without regard to case, as the later "return" shows.
    ASSERT_TRUE(SynthesizeKey(window, KeyScancodeFromName("Return"), true));
    ASSERT_TRUE(SynthesizeCloseRequest(window));
    handler = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_CLOSE) return 0;
        return std::nullopt;
    };
    DispatchAll();
    std::vector<UINT> order;
    for (const ReceivedMessage& m : received()) order.push_back(m.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEWHEEL, WM_LBUTTONUP, WM_MBUTTONDOWN,
                                        WM_KEYDOWN, WM_CLOSE}));
    const std::vector<ReceivedMessage> down = Received(WM_LBUTTONDOWN);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].lParam, MAKELPARAM(7, 9));
    EXPECT_EQ(down[0].wParam, static_cast<WPARAM>(MK_LBUTTON));
    // A wheel rotation of -1 arrives as -120 in the high word.
    EXPECT_EQ(HIWORD(Received(WM_MOUSEWHEEL)[0].wParam), static_cast<WORD>(-WHEEL_DELTA));
    EXPECT_EQ(Received(WM_KEYDOWN)[0].wParam, static_cast<WPARAM>(VK_RETURN));
    EXPECT_TRUE(GetKeyState(VK_RETURN) & 0x8000);
    EXPECT_TRUE(GetKeyState(VK_MBUTTON) & 0x8000);
    // Left was pressed and released before this read, so it reads down once and then up.
    EXPECT_TRUE(GetKeyState(VK_LBUTTON) & 0x8000) << "pressed since the last read";
    EXPECT_FALSE(GetKeyState(VK_LBUTTON) & 0x8000);
    ASSERT_TRUE(SynthesizeKey(window, KeyScancodeFromName("return"), false));
    // Releases Return and the middle button pressed above.
    ASSERT_TRUE(SynthesizeButton(window, SyntheticButton::Middle, false, 7, 9));
    DispatchAll();
    EXPECT_FALSE(GetKeyState(VK_RETURN) & 0x8000);
}

TEST_F(WindowTest, SyntheticInputNeedsAWindowAndAKnownKey) {
    EXPECT_FALSE(SynthesizePointerMove(nullptr, 1, 1));
    // A handle that no window was created for is refused.
    EXPECT_FALSE(SynthesizeCloseRequest(reinterpret_cast<HWND>(0x1234)));
    // -1, the value KeyScancodeFromName gives for an unknown name, is refused.
    EXPECT_FALSE(SynthesizeKey(window, -1, true));
    EXPECT_EQ(KeyScancodeFromName("No Such Key"), -1);
    EXPECT_EQ(KeyScancodeFromName(""), -1);
    EXPECT_EQ(KeyScancodeFromName("Left Ctrl"), SDL_SCANCODE_LCTRL);
}
