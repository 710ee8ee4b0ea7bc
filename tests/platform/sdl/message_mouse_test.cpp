/*
 * Checks how SDL mouse events become Windows mouse messages. Button messages carry in wParam the
 * MK_ flags of the buttons held after the event, and in lParam the client point packed as two
 * 16-bit words. Double clicks depend on the window class. Wheel messages pack the rotation and the
 * held keys into wParam and carry a screen point. Mouse buttons also show in GetKeyState, like
 * keys.
 */
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/virtual_keys.h"
#include "tests/support/window_fixture.h"

namespace {

// The expected messages for one button, and the MK_ flag it sets while held.
struct ButtonCase {
    Uint8 button;
    UINT down;
    UINT up;
    UINT doubleClick;
    WPARAM held;
};

}  // namespace

TEST_F(WindowTest, MouseButtonsArriveWithTheHeldButtonsAndTheClientPoint) {
    const ButtonCase cases[] = {
        {SDL_BUTTON_LEFT, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, MK_LBUTTON},
        {SDL_BUTTON_RIGHT, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, MK_RBUTTON},
        {SDL_BUTTON_MIDDLE, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, MK_MBUTTON},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.button));
        ClearReceived();
        PushMouseButton(window, c.button, true, 10, 20);
        PushMouseButton(window, c.button, false, 11, 21);
        DispatchAll();
        const std::vector<ReceivedMessage> downs = Received(c.down);
        const std::vector<ReceivedMessage> ups = Received(c.up);
        ASSERT_EQ(downs.size(), 1u);
        ASSERT_EQ(ups.size(), 1u);
        EXPECT_EQ(downs[0].wParam, c.held);
        EXPECT_EQ(downs[0].lParam, MAKELPARAM(10, 20));
        // After its own release no button is held, so the flags are zero.
        EXPECT_EQ(ups[0].wParam, 0u);
        EXPECT_EQ(ups[0].lParam, MAKELPARAM(11, 21));
        EXPECT_TRUE(Received(c.doubleClick).empty());
    }
}

TEST_F(WindowTest, SecondClickIsADoubleClickOnlyForClassesThatAskForIt) {
    // Only this window's class has CS_DBLCLKS.
    HWND doubleClicks = CreateRecordedWindow(WS_CAPTION, CS_DBLCLKS);
    ASSERT_NE(doubleClicks, nullptr);
    for (HWND target : {window, doubleClicks}) {
        // The last argument is the click count; 2 marks the second click of a pair.
        PushMouseButton(target, SDL_BUTTON_LEFT, true, 5, 5, 1);
        PushMouseButton(target, SDL_BUTTON_LEFT, false, 5, 5, 1);
        PushMouseButton(target, SDL_BUTTON_LEFT, true, 5, 5, 2);
        PushMouseButton(target, SDL_BUTTON_LEFT, false, 5, 5, 2);
    }
    ClearReceived();
    DispatchAll();
    int plainDowns = 0, doubles = 0;
    for (const ReceivedMessage& m : Received(WM_LBUTTONDOWN)) plainDowns += m.window == window ? 1 : 0;
    for (const ReceivedMessage& m : Received(WM_LBUTTONDBLCLK)) doubles += m.window == doubleClicks ? 1 : 0;
    EXPECT_EQ(plainDowns, 2);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(Received(WM_LBUTTONDBLCLK).size(), 1u);
    // The plain window gets two downs, and the other gets one down plus one double click, so there
    // are three downs in all.
    EXPECT_EQ(Received(WM_LBUTTONDOWN).size(), 3u);
}

TEST_F(WindowTest, CapturedPointerLeftOfOrAboveTheWindowArrivesAsLargeUnsignedWords) {
    PushMouseButton(window, SDL_BUTTON_LEFT, true, 3, 4);
    // The left button is still held, so the pointer stays captured outside the client area.
    PushMouseMotion(window, -10, -3);
    PushMouseButton(window, SDL_BUTTON_LEFT, false, -1, 700);
    ClearReceived();
    DispatchAll();
    const std::vector<ReceivedMessage> moves = Received(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].wParam, MK_LBUTTON);
    // -10 as a 16-bit word is 0xFFF6 (65526) and -3 is 0xFFFD (65533); the y word is the high one.
    EXPECT_EQ(moves[0].lParam, static_cast<LPARAM>(0xFFFDFFF6));
    EXPECT_EQ(LOWORD(static_cast<uintptr_t>(moves[0].lParam)), 65526);
    EXPECT_EQ(HIWORD(static_cast<uintptr_t>(moves[0].lParam)), 65533);
    const std::vector<ReceivedMessage> ups = Received(WM_LBUTTONUP);
    ASSERT_EQ(ups.size(), 1u);
    // -1 gives 0xFFFF in the low word, and 700 is 0x02BC in the high word.
    EXPECT_EQ(ups[0].lParam, static_cast<LPARAM>(0x02BCFFFF));
}

TEST_F(WindowTest, WheelCarriesTheRotationInTheHighWordAndTheKeysInTheLowWord) {
    // With the window at 100,50, the client point 7,8 arrives as the screen point 107,58.
    SDL_SetWindowPosition(GetSdlWindow(window), 100, 50);
    PushKey(window, SDL_SCANCODE_LSHIFT, true);
    PushMouseButton(window, SDL_BUTTON_RIGHT, true, 0, 0);
    PushWheel(window, 1, 7, 8);
    PushWheel(window, -2, 7, 8);
    // A fifth argument of true reverses the sign, so a rotation of 1 arrives as -120.
    PushWheel(window, 1, 7, 8, true);
    ClearReceived();
    DispatchAll();
    const std::vector<ReceivedMessage> wheels = Received(WM_MOUSEWHEEL);
    ASSERT_EQ(wheels.size(), 3u);
    const WPARAM keys = MK_SHIFT | MK_RBUTTON;
    EXPECT_EQ(wheels[0].wParam, static_cast<WPARAM>((120u << 16) | keys));
    // -2 steps times 120 is -240, which as a 16-bit word is 0xFF10.
    EXPECT_EQ(wheels[1].wParam, static_cast<WPARAM>((0xFF10u << 16) | keys));
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[1].wParam), -240);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[2].wParam), -120);
    // The pointer comes in screen coordinates.
    EXPECT_EQ(wheels[0].lParam, MAKELPARAM(107, 58));
    // Releases what the test pressed, so the key state goes back to up.
    PushKey(window, SDL_SCANCODE_LSHIFT, false);
    PushMouseButton(window, SDL_BUTTON_RIGHT, false, 0, 0);
    DispatchAll();
}

TEST_F(WindowTest, MouseButtonsCountAsKeys) {
    const std::pair<Uint8, int> buttons[] = {{SDL_BUTTON_LEFT, VK_LBUTTON},
                                             {SDL_BUTTON_RIGHT, VK_RBUTTON},
                                             {SDL_BUTTON_MIDDLE, VK_MBUTTON},
                                             {SDL_BUTTON_X1, VK_XBUTTON1},
                                             {SDL_BUTTON_X2, VK_XBUTTON2}};
    for (const auto& [button, key] : buttons) {
        SCOPED_TRACE(key);
        PushMouseButton(window, button, true, 1, 1);
        DispatchAll();
        EXPECT_TRUE(GetKeyState(key) & 0x8000);
        PushMouseButton(window, button, false, 1, 1);
        DispatchAll();
        EXPECT_FALSE(GetKeyState(key) & 0x8000);
    }
    // No clear ran in the loop, so these are the two X button presses. Each has its MK flag in the
    // low word and its button number in the high word.
    const std::vector<ReceivedMessage> sideDowns = Received(WM_XBUTTONDOWN);
    ASSERT_EQ(sideDowns.size(), 2u);
    EXPECT_EQ(sideDowns[0].wParam, MAKEWPARAM(MK_XBUTTON1, XBUTTON1));
    EXPECT_EQ(sideDowns[1].wParam, MAKEWPARAM(MK_XBUTTON2, XBUTTON2));
    EXPECT_EQ(Received(WM_XBUTTONUP).size(), 2u);
}
