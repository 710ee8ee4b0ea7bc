/*
 * Checks how SDL keyboard events pushed at a window become Windows key messages and key state.
 * Each event passes through the fixture's queue and is dispatched to the recording procedure, so
 * tests compare the wParam virtual key and the lParam bit fields of the recorded messages.
 * GetKeyState changes only as messages are removed from the queue, and a press taken and released
 * before the next read is reported down once. Shared modifier codes, Alt and system key messages,
 * and keys without a code are checked separately.
 */
#include <utility>

#include "platform/sdl/virtual_keys.h"
#include "tests/support/window_fixture.h"

namespace {

// 0x8000 does not fit a positive SHORT, so it is stored as the negative value a SHORT has with its
// high bit set, and each masked GetKeyState result compares equal to it when the key is down.
constexpr SHORT kDown = static_cast<SHORT>(0x8000);

// One expected translation: the virtual key sent as wParam, the scan code for lParam bits 16 to
// 23, and whether bit 24, the extended flag, is set.
struct KeyCase {
    SDL_Scancode scancode;
    int virtualKey;
    DWORD scanCode;
    bool extended;
};

// Key data lives in the low 32 bits of lParam, so the cast drops any upper half on 64-bit builds.
DWORD KeyData(const ReceivedMessage& m) { return static_cast<DWORD>(m.lParam); }

}  // namespace

TEST_F(WindowTest, KeysArriveAsVirtualKeysWithScanCodeAndExtendedFlag) {
    // Entries that share a virtual key differ by scan code or extended flag: Return and keypad
    // Enter, the two Shifts, the two Ctrls. Keypad 8 shares Up's scan code but not its flag.
    const KeyCase cases[] = {
        {SDL_SCANCODE_A, 'A', 0x1E, false},
        {SDL_SCANCODE_Z, 'Z', 0x2C, false},
        {SDL_SCANCODE_1, '1', 0x02, false},
        {SDL_SCANCODE_0, '0', 0x0B, false},
        {SDL_SCANCODE_RETURN, VK_RETURN, 0x1C, false},
        {SDL_SCANCODE_KP_ENTER, VK_RETURN, 0x1C, true},
        {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0x01, false},
        {SDL_SCANCODE_SPACE, VK_SPACE, 0x39, false},
        {SDL_SCANCODE_UP, VK_UP, 0x48, true},
        {SDL_SCANCODE_LEFT, VK_LEFT, 0x4B, true},
        {SDL_SCANCODE_RIGHT, VK_RIGHT, 0x4D, true},
        {SDL_SCANCODE_DOWN, VK_DOWN, 0x50, true},
        {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, 0x48, false},
        {SDL_SCANCODE_F1, VK_F1, 0x3B, false},
        {SDL_SCANCODE_F12, VK_F12, 0x58, false},
        {SDL_SCANCODE_LSHIFT, VK_SHIFT, 0x2A, false},
        {SDL_SCANCODE_RSHIFT, VK_SHIFT, 0x36, false},
        {SDL_SCANCODE_LCTRL, VK_CONTROL, 0x1D, false},
        {SDL_SCANCODE_RCTRL, VK_CONTROL, 0x1D, true},
        {SDL_SCANCODE_DELETE, VK_DELETE, 0x53, true},
        {SDL_SCANCODE_TAB, VK_TAB, 0x0F, false},
        {SDL_SCANCODE_BACKSPACE, VK_BACK, 0x0E, false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        ClearReceived();
        PushKey(window, c.scancode, true);
        // The fourth argument marks an auto-repeat press, which gives a second WM_KEYDOWN with the
        // previous-state bit set.
        PushKey(window, c.scancode, true, true);
        PushKey(window, c.scancode, false);
        DispatchAll();
        const std::vector<ReceivedMessage> downs = Received(WM_KEYDOWN);
        const std::vector<ReceivedMessage> ups = Received(WM_KEYUP);
        ASSERT_EQ(downs.size(), 2u);
        ASSERT_EQ(ups.size(), 1u);
        // For Up, 0x48 << 16 is 0x00480000; adding bit 24 gives 0x01480000, so its first key-down
        // lParam is 0x01480001.
        const DWORD place = (c.scanCode << 16) | (c.extended ? 1u << 24 : 0u);
        EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>(c.virtualKey));
        EXPECT_EQ(KeyData(downs[0]), place | 1u);                // repeat count 1, was up
        EXPECT_EQ(KeyData(downs[1]), place | 1u | 0x40000000u);  // a repeat: was down
        EXPECT_EQ(ups[0].wParam, static_cast<WPARAM>(c.virtualKey));
        EXPECT_EQ(KeyData(ups[0]), place | 1u | 0xC0000000u);  // was down, released
    }
}

TEST_F(WindowTest, KeyStateFollowsTheMessagesTakenFromTheQueue) {
    // Only the toggle bit is saved, since its starting value depends on earlier presses.
    const SHORT toggleBefore = GetKeyState('K') & 1;
    PushKey(window, SDL_SCANCODE_K, true);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(GetKeyState('K') & kDown, 0);  // not taken yet
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(GetKeyState('K') & kDown, kDown);
    // Taking a fresh press flips the low toggle bit.
    EXPECT_NE(GetKeyState('K') & 1, toggleBefore);
    PushKey(window, SDL_SCANCODE_K, true, true);  // repeats do not toggle
    PushKey(window, SDL_SCANCODE_K, false);
    DispatchAll();
    EXPECT_EQ(GetKeyState('K') & kDown, 0);
    EXPECT_NE(GetKeyState('K') & 1, toggleBefore);

    // Codes outside 0 to 255 read as neither down nor toggled.
    EXPECT_EQ(GetKeyState(256), 0);
    EXPECT_EQ(GetKeyState(-1), 0);
}

// A tap whose press and release are both taken before the key is read again reads as down
// once, so the frame's poll sees it; a key read while down and then released reads up.
TEST_F(WindowTest, APressThatCameAndWentSinceTheLastReadIsReadOnce) {
    for (const auto& [scancode, key] : {std::pair{SDL_SCANCODE_RETURN, VK_RETURN}, std::pair{SDL_SCANCODE_UP, VK_UP},
                                        std::pair{SDL_SCANCODE_LSHIFT, VK_LSHIFT}}) {
        SCOPED_TRACE(SDL_GetScancodeName(scancode));
        // This first read clears any press still latched from earlier in the loop.
        GetKeyState(key);
        PushKey(window, scancode, true);
        PushKey(window, scancode, false);
        DispatchAll();
        EXPECT_EQ(GetKeyState(key) & kDown, kDown);
        // The second read finds the latch used up and the key released.
        EXPECT_EQ(GetKeyState(key) & kDown, 0);

        // Two taps between reads count as one; a press read while held is not read again.
        for (int tap = 0; tap < 2; ++tap) {
            PushKey(window, scancode, true);
            PushKey(window, scancode, false);
        }
        DispatchAll();
        EXPECT_EQ(GetKeyState(key) & kDown, kDown);
        EXPECT_EQ(GetKeyState(key) & kDown, 0);
        PushKey(window, scancode, true);
        DispatchAll();
        EXPECT_EQ(GetKeyState(key) & kDown, kDown);
        PushKey(window, scancode, false);
        DispatchAll();
        EXPECT_EQ(GetKeyState(key) & kDown, 0);
    }
    // Nothing is kept of a press still waiting in the queue.
    PushKey(window, SDL_SCANCODE_K, true);
    PushKey(window, SDL_SCANCODE_K, false);
    // The press and release are still queued, so the state does not change until they are
    // dispatched.
    EXPECT_EQ(GetKeyState('K') & kDown, 0);
    DispatchAll();
    EXPECT_EQ(GetKeyState('K') & kDown, kDown);
}

TEST_F(WindowTest, SharedModifierCodesAreDownWhileEitherSideIs) {
    PushKey(window, SDL_SCANCODE_LSHIFT, true);
    PushKey(window, SDL_SCANCODE_RSHIFT, true);
    DispatchAll();
    EXPECT_EQ(GetKeyState(VK_SHIFT) & kDown, kDown);
    EXPECT_EQ(GetKeyState(VK_LSHIFT) & kDown, kDown);
    EXPECT_EQ(GetKeyState(VK_RSHIFT) & kDown, kDown);
    PushKey(window, SDL_SCANCODE_LSHIFT, false);
    DispatchAll();
    // Right Shift is still held, so the shared code stays down while the left code goes up.
    EXPECT_EQ(GetKeyState(VK_SHIFT) & kDown, kDown);
    EXPECT_EQ(GetKeyState(VK_LSHIFT) & kDown, 0);
    PushKey(window, SDL_SCANCODE_RSHIFT, false);
    PushKey(window, SDL_SCANCODE_RCTRL, true);
    DispatchAll();
    EXPECT_EQ(GetKeyState(VK_SHIFT) & kDown, 0);
    EXPECT_EQ(GetKeyState(VK_CONTROL) & kDown, kDown);
    EXPECT_EQ(GetKeyState(VK_RCONTROL) & kDown, kDown);
    EXPECT_EQ(GetKeyState(VK_LCONTROL) & kDown, 0);
    PushKey(window, SDL_SCANCODE_RCTRL, false);
    DispatchAll();
    EXPECT_EQ(GetKeyState(VK_CONTROL) & kDown, 0);
}

// In the key data, bit 29 is set while Alt is held, bit 30 when the key was already down, and bit
// 31 on release. These sit beside the scan code in bits 16 to 23 and the repeat count of 1.
TEST_F(WindowTest, F10AltAndAltCombinationsAreSystemKeys) {
    ClearReceived();
    PushKey(window, SDL_SCANCODE_F10, true);
    PushKey(window, SDL_SCANCODE_F10, false);
    PushKey(window, SDL_SCANCODE_LALT, true);
    PushKey(window, SDL_SCANCODE_X, true);
    PushKey(window, SDL_SCANCODE_X, false);
    PushKey(window, SDL_SCANCODE_LALT, false);
    DispatchAll();
    const std::vector<ReceivedMessage> downs = Received(WM_SYSKEYDOWN);
    const std::vector<ReceivedMessage> ups = Received(WM_SYSKEYUP);
    ASSERT_EQ(downs.size(), 3u);
    ASSERT_EQ(ups.size(), 3u);
    EXPECT_TRUE(Received(WM_KEYDOWN).empty());
    EXPECT_TRUE(Received(WM_KEYUP).empty());
    EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>(VK_F10));
    EXPECT_EQ(KeyData(downs[0]), 0x00440001u);  // F10 alone: no Alt context
    EXPECT_EQ(KeyData(ups[0]), 0xC0440001u);
    EXPECT_EQ(downs[1].wParam, static_cast<WPARAM>(VK_MENU));
    EXPECT_EQ(KeyData(downs[1]), 0x20380001u);
    EXPECT_EQ(downs[2].wParam, static_cast<WPARAM>('X'));
    EXPECT_EQ(KeyData(downs[2]), 0x202D0001u);
    // X released under Alt sets bits 29, 30 and 31 together, which gives 0xE0 in the top byte.
    EXPECT_EQ(KeyData(ups[1]), 0xE02D0001u);
    EXPECT_EQ(ups[2].wParam, static_cast<WPARAM>(VK_MENU));
    EXPECT_EQ(KeyData(ups[2]), 0xC0380001u);         // Alt itself released: no longer held
    EXPECT_EQ(GetKeyState(VK_MENU) & kDown, kDown);  // its press since the last read, once
    EXPECT_EQ(GetKeyState(VK_MENU) & kDown, 0);
}

TEST_F(WindowTest, CtrlWithAltTypesOrdinaryKeys) {
    PushKey(window, SDL_SCANCODE_LCTRL, true);
    PushKey(window, SDL_SCANCODE_RALT, true);
    PushKey(window, SDL_SCANCODE_Q, true);
    PushKey(window, SDL_SCANCODE_Q, false);
    PushKey(window, SDL_SCANCODE_RALT, false);
    PushKey(window, SDL_SCANCODE_LCTRL, false);
    // Pushing only queues events, so clearing here drops nothing that these pushes deliver.
    ClearReceived();
    DispatchAll();
    EXPECT_TRUE(Received(WM_SYSKEYDOWN).empty());
    const std::vector<ReceivedMessage> downs = Received(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 3u);
    // Unlike the Alt-only case, bit 29 is absent: with Ctrl down, Alt gives ordinary key messages.
    EXPECT_EQ(downs[1].wParam, static_cast<WPARAM>(VK_MENU));
    EXPECT_EQ(KeyData(downs[1]), 0x01380001u);  // the right Alt is an extended key
    EXPECT_EQ(downs[2].wParam, static_cast<WPARAM>('Q'));
}

TEST_F(WindowTest, KeysWithoutACodeAreDropped) {
    ClearReceived();
    // No virtual key corresponds to this scancode, so neither the press nor the release yields a
    // message.
    PushKey(window, SDL_SCANCODE_AUDIOPLAY, true);
    PushKey(window, SDL_SCANCODE_AUDIOPLAY, false);
    DispatchAll();
    EXPECT_TRUE(Received(WM_KEYDOWN).empty());
    EXPECT_TRUE(Received(WM_KEYUP).empty());
}
