// PostMessageA from any thread: queued in order with the other posted messages, waking a
// WaitMessage that sleeps, and dropped when its window is gone before the queue reads it.

#include <thread>

#include "tests/support/window_fixture.h"

namespace {

constexpr UINT kNotify = MM_MCINOTIFY;

}  // namespace

TEST_F(WindowTest, PostedMessagesKeepTheirOrderAmongInput) {
    PushMouseMotion(window, 1, 1);
    DispatchAll();
    ClearReceived();
    ASSERT_TRUE(PostMessageA(window, kNotify, 1, 10));
    PushMouseMotion(window, 2, 2);
    MSG peeked;
    ASSERT_TRUE(PeekMessageA(&peeked, nullptr, 0, 0, PM_NOREMOVE));  // the queue reads SDL's events now
    ASSERT_TRUE(PostMessageA(window, kNotify, 2, 20));
    DispatchAll();
    std::vector<UINT> order;
    for (const ReceivedMessage& m : received()) {
        if (m.message == kNotify || m.message == WM_MOUSEMOVE) order.push_back(m.message);
    }
    EXPECT_EQ(order, (std::vector<UINT>{kNotify, WM_MOUSEMOVE, kNotify}));
    const std::vector<ReceivedMessage> notes = Received(kNotify);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].wParam, 1u);
    EXPECT_EQ(notes[1].lParam, 20);
    EXPECT_FALSE(PostMessageA(nullptr, kNotify, 0, 0));
}

TEST_F(WindowTest, AMessageFromAnotherThreadWakesWaitMessage) {
    DispatchAll();
    ClearReceived();
    std::thread poster([this] {
        SDL_Delay(50);
        for (WPARAM i = 0; i < 100; ++i) PostMessageA(window, kNotify, i, 0);
    });
    // No timer is set, so only the posts can end the wait.
    EXPECT_TRUE(WaitMessage());
    poster.join();
    DispatchAll();
    const std::vector<ReceivedMessage> notes = Received(kNotify);
    ASSERT_EQ(notes.size(), 100u);
    for (WPARAM i = 0; i < 100; ++i) EXPECT_EQ(notes[i].wParam, i);
}

TEST_F(WindowTest, APostForAWindowThatIsGoneIsDropped) {
    HWND other = CreateRecordedWindow();
    ASSERT_TRUE(PostMessageA(other, kNotify, 1, 0));
    DestroyWindow(other);
    DispatchAll();
    EXPECT_TRUE(Received(kNotify).empty());
}
