/*
 * Tests an SDL-backed version of the Win32 window calls: creation messages, window geometry, the
 * mapping of styles to SDL window flags, window bytes, titles, classes, painting, closing, signals
 * and the cursor counter. The WindowTest fixture keeps a record of the messages that reach its
 * test window and lets a test override answers through handler, where nullopt leaves the default
 * answer in place. Most tests follow the same order. They clear the record, act directly or by
 * queuing SDL window events, call DispatchAll to turn queued events into messages, and then read
 * the record with Received.
 */
#include <csignal>
#include <cstring>
#include <string>

#include "platform/sdl/cursor.h"
#include "platform/sdl/sdl_window.h"
#include "tests/support/window_fixture.h"

namespace {

// Reduces the record to message numbers in arrival order, so that a whole sequence can be compared
// in one expectation.
std::vector<UINT> MessageNumbers(const std::vector<ReceivedMessage>& messages) {
    std::vector<UINT> numbers;
    for (const ReceivedMessage& m : messages) numbers.push_back(m.message);
    return numbers;
}

}  // namespace

TEST_F(WindowTest, CreationSendsCreateSizeAndMoveWithTheClientSize) {
    // The fixture's own window already sent messages, so the record is cleared to count only what
    // the second creation sends.
    ClearReceived();
    HWND second = CreateRecordedWindow(WS_CAPTION, 0, 320, 200);
    ASSERT_NE(second, nullptr);
    // The order is part of the contract: WM_CREATE, then WM_SIZE, then WM_MOVE, with each sent
    // exactly once.
    EXPECT_EQ(MessageNumbers(received()), (std::vector<UINT>{WM_CREATE, WM_SIZE, WM_MOVE}));
    const std::vector<ReceivedMessage> sizes = Received(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].window, second);
    EXPECT_EQ(sizes[0].wParam, SIZE_RESTORED);
    // MAKELPARAM puts the width 320 in the low word and the height 200 in the high word, so the
    // size reported is the client size that was asked for.
    EXPECT_EQ(sizes[0].lParam, MAKELPARAM(320, 200));

    RECT client;
    ASSERT_TRUE(GetClientRect(second, &client));
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.top, 0);
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 200);
    int sdlWidth = 0, sdlHeight = 0;
    // There is no frame, so the SDL window has exactly the client size.
    SDL_GetWindowSize(GetSdlWindow(second), &sdlWidth, &sdlHeight);
    EXPECT_EQ(sdlWidth, 320);
    EXPECT_EQ(sdlHeight, 200);
}

TEST_F(WindowTest, WindowRectangleIsTheClientRectangle) {
    // SWP_NOSIZE keeps the 640x480 size and moves only the window to 30,40.
    ASSERT_TRUE(SetWindowPos(window, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    RECT outer, client;
    ASSERT_TRUE(GetWindowRect(window, &outer));
    ASSERT_TRUE(GetClientRect(window, &client));
    POINT origin;
    ASSERT_TRUE(ClientToScreen(window, &origin));
    EXPECT_EQ(origin.x, 30);
    EXPECT_EQ(origin.y, 40);
    EXPECT_EQ(outer.left, origin.x);
    EXPECT_EQ(outer.top, origin.y);
    EXPECT_EQ(outer.right - outer.left, client.right);
    EXPECT_EQ(outer.bottom - outer.top, client.bottom);

    // AdjustWindowRect adds nothing for the window's style, so 640x480 stays 640x480.
    RECT wanted{0, 0, 640, 480};
    ASSERT_TRUE(AdjustWindowRect(&wanted, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), FALSE));
    EXPECT_EQ(wanted.right, 640);
    EXPECT_EQ(wanted.bottom, 480);
}

TEST_F(WindowTest, SetWindowPosSizesTheClientAreaAndReportsEachChangeOnce) {
    ClearReceived();
    ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, 800, 600, SWP_NOMOVE | SWP_NOZORDER));
    DispatchAll();  // SDL's own size event must not repeat the WM_SIZE
    const std::vector<ReceivedMessage> sizes = Received(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    // LPARAM is signed, so it is cast to uintptr_t before the words are split: 800 is the width
    // and 600 the height.
    EXPECT_EQ(LOWORD(static_cast<uintptr_t>(sizes[0].lParam)), 800);
    EXPECT_EQ(HIWORD(static_cast<uintptr_t>(sizes[0].lParam)), 600);
    // SWP_NOMOVE means no WM_MOVE is sent at all.
    EXPECT_TRUE(Received(WM_MOVE).empty());
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
    // The class redraws on resizing.
    EXPECT_EQ(Received(WM_PAINT).size(), 1u);
}

TEST_F(WindowTest, SdlMoveAndSizeEventsBecomeMoveAndSizeMessages) {
    SDL_SetWindowPosition(GetSdlWindow(window), 12, 34);
    SDL_SetWindowSize(GetSdlWindow(window), 400, 300);
    PushWindowEvent(window, SDL_WINDOWEVENT_MOVED);
    PushWindowEvent(window, SDL_WINDOWEVENT_SIZE_CHANGED);
    // The record is cleared after queuing, so only the messages that dispatching the two events
    // produces are counted.
    ClearReceived();
    DispatchAll();
    const std::vector<ReceivedMessage> moves = Received(WM_MOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].lParam, MAKELPARAM(12, 34));
    const std::vector<ReceivedMessage> sizes = Received(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].lParam, MAKELPARAM(400, 300));
}

// The framed style has no WS_VISIBLE, so the SDL window is created hidden and resizable with a
// border.
TEST_F(WindowTest, StylesMapToSdlWindowFlags) {
    const Uint32 framed = SDL_GetWindowFlags(GetSdlWindow(window));
    EXPECT_TRUE(framed & SDL_WINDOW_RESIZABLE);
    EXPECT_FALSE(framed & SDL_WINDOW_BORDERLESS);
    EXPECT_TRUE(framed & SDL_WINDOW_HIDDEN);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)),
              WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX);

    // WS_POPUP maps to a borderless SDL window that cannot be resized, and WS_VISIBLE maps to one
    // that is shown.
    HWND popup = CreateRecordedWindow(WS_POPUP | WS_VISIBLE, 0, 64, 48);
    ASSERT_NE(popup, nullptr);
    const Uint32 bare = SDL_GetWindowFlags(GetSdlWindow(popup));
    EXPECT_TRUE(bare & SDL_WINDOW_BORDERLESS);
    EXPECT_FALSE(bare & SDL_WINDOW_RESIZABLE);
    EXPECT_TRUE(bare & SDL_WINDOW_SHOWN);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(popup, GWL_STYLE)), WS_POPUP | WS_VISIBLE);

    // Full screen turns a framed window into a visible popup; the fall-back turns it back.
    // (The dummy driver keeps borders as created, so only the visibility shows in SDL.)
    EXPECT_EQ(static_cast<DWORD>(SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE))),
              WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX);
    // Adding WS_VISIBLE through SetWindowLongA shows the SDL window straight away.
    EXPECT_TRUE(SDL_GetWindowFlags(GetSdlWindow(window)) & SDL_WINDOW_SHOWN);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), WS_POPUP | WS_VISIBLE);
    // Any other style value is stored and read back exactly as given.
    SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(0x10CE0000u));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), 0x10CE0000u);

    // The extended style starts at 0, and SetWindowLongA returns that previous value.
    EXPECT_EQ(SetWindowLongA(window, GWL_EXSTYLE, WS_EX_TOPMOST), 0);
    EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE), static_cast<LONG>(WS_EX_TOPMOST));
}

// The class reserves four extra bytes at offset 0, which start as zero. A write that fits returns
// the old value, while a write out of range returns 0 and changes nothing.
TEST_F(WindowTest, WindowBytesHoldFourBytes) {
    EXPECT_EQ(GetWindowLongA(window, 0), 0);
    EXPECT_EQ(SetWindowLongA(window, 0, 0x12345678), 0);
    EXPECT_EQ(GetWindowLongA(window, 0), 0x12345678);
    EXPECT_EQ(SetWindowLongA(window, 1, 5), 0);  // would reach past the four bytes
    EXPECT_EQ(GetWindowLongA(window, 0), 0x12345678);
}

TEST_F(WindowTest, TitlesAreShownAsUtf8) {
    // The title is the one the fixture created the window with.
    EXPECT_STREQ(SDL_GetWindowTitle(GetSdlWindow(window)), "QWnd");
    ASSERT_TRUE(SetWindowTextA(window, "月の笛「Moonwhistle」"));
    // The narrow text passed to SetWindowTextA must reach SDL as the same UTF-8 bytes as the u8
    // literal.
    EXPECT_EQ(std::string(SDL_GetWindowTitle(GetSdlWindow(window))),
              reinterpret_cast<const char*>(u8"月の笛「Moonwhistle」"));
}

TEST_F(WindowTest, ClassNamesAreKeptAndUniqueWithoutRegardToCase) {
    char name[64];
    // The return value is the length without the terminator: 12 characters, of which the last four
    // are "Test".
    ASSERT_EQ(GetClassNameA(window, name, sizeof name), 12);
    EXPECT_STREQ(name + 8, "Test");
    char cut[5];
    // With a 5-byte buffer the name is cut to 4 characters plus the terminator, and 4 is returned.
    EXPECT_EQ(GetClassNameA(window, cut, sizeof cut), 4);
    EXPECT_EQ(std::string(cut), std::string(name, 4));

    WNDCLASSA again;
    again.lpfnWndProc = DefWindowProcA;
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    again.lpszClassName = lower.c_str();
    // Class names compare without regard to case, so a lower-case copy of a registered name is
    // refused with 0.
    EXPECT_EQ(RegisterClassA(&again), 0);
    WNDCLASSA noProcedure;
    noProcedure.lpszClassName = "NoProcedure";
    EXPECT_EQ(RegisterClassA(&noProcedure), 0);
    // Creating a window of a class that was never registered returns null.
    EXPECT_EQ(CreateWindowExA(0, "NeverRegistered", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(WindowTest, EachWindowReachesTheProcedureOfItsOwnClass) {
    // The procedure must convert to a plain function pointer, so the lambda cannot capture and
    // records into a static instead.
    static HWND seenByOther = nullptr;
    WNDCLASSA other;
    other.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_HELP) seenByOther = w;
        return DefWindowProcA(w, m, wp, lp);
    };
    other.lpszClassName = "OtherClassQWnd";
    ASSERT_NE(RegisterClassA(&other), 0);
    HWND otherWindow = CreateWindowExA(0, "OtherClassQWnd", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(otherWindow, nullptr);
    ClearReceived();
    SendMessageA(otherWindow, WM_HELP, 0, 0);
    EXPECT_EQ(seenByOther, otherWindow);
    // A message sent to a window of another class never reaches the fixture's procedure.
    EXPECT_TRUE(Received(WM_HELP).empty());
    SendMessageA(window, WM_HELP, 0, 0);
    ASSERT_EQ(Received(WM_HELP).size(), 1u);
    EXPECT_EQ(Received(WM_HELP)[0].window, window);
    DestroyWindow(otherWindow);
}

TEST_F(WindowTest, CreateAnswerOfMinusOneFailsTheCreation) {
    handler = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // An answer of -1 to WM_CREATE makes CreateWindowExA return null. WM_DESTROY is still sent
        // once.
        if (m == WM_CREATE) return -1;
        return std::nullopt;
    };
    ClearReceived();
    EXPECT_EQ(CreateRecordedWindow(), nullptr);
    EXPECT_EQ(Received(WM_DESTROY).size(), 1u);
}

TEST_F(WindowTest, FirstShowActivatesTheApplicationOnceAndPaints) {
    ClearReceived();
    // The window starts hidden, so ShowWindow returns FALSE. The first show sends WM_ACTIVATEAPP
    // with TRUE.
    EXPECT_FALSE(ShowWindow(window, SW_SHOW));
    const std::vector<ReceivedMessage> activations = Received(WM_ACTIVATEAPP);
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(activations[0].wParam, static_cast<WPARAM>(TRUE));
    EXPECT_TRUE(SDL_GetWindowFlags(GetSdlWindow(window)) & SDL_WINDOW_SHOWN);

    // The window is now visible, so ShowWindow returns TRUE.
    EXPECT_TRUE(ShowWindow(window, SW_SHOW));
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);  // already active: no second message
    DispatchAll();
    EXPECT_EQ(Received(WM_ACTIVATEAPP).size(), 1u);
    EXPECT_EQ(Received(WM_PAINT).size(), 1u);  // the default answer validated the window
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));

    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
    DispatchAll();
    const std::vector<ReceivedMessage> later = Received(WM_ACTIVATEAPP);
    // A focus loss followed by a focus gain adds FALSE and then TRUE, giving three activations in
    // all.
    ASSERT_EQ(later.size(), 3u);
    EXPECT_EQ(later[1].wParam, static_cast<WPARAM>(FALSE));
    EXPECT_EQ(later[2].wParam, static_cast<WPARAM>(TRUE));
}

TEST_F(WindowTest, PaintKeepsComingUntilTheWindowIsValidated) {
    int paints = 0;
    handler = [&paints](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // The first two paints return without validating, so WM_PAINT is sent again. The third
        // falls through to the default, which validates, so exactly three are counted.
        if (m == WM_PAINT && ++paints < 3) return 0;  // neither BeginPaint nor the default
        return std::nullopt;
    };
    PushWindowEvent(window, SDL_WINDOWEVENT_EXPOSED);
    DispatchAll();
    EXPECT_EQ(paints, 3);

    RECT update;
    // Even with a null window, the test window's whole 640x480 client area becomes invalid.
    ASSERT_TRUE(RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME));
    ASSERT_TRUE(GetUpdateRect(window, &update, FALSE));
    EXPECT_EQ(update.right, 640);
    EXPECT_EQ(update.bottom, 480);
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    EXPECT_EQ(paint.rcPaint.right, 640);
    // EndPaint validates what BeginPaint reported, so no update area is left.
    EXPECT_TRUE(EndPaint(window, &paint));
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));

    ClearReceived();
    // UpdateWindow sends WM_PAINT only when an update area exists, and it returns TRUE either way.
    EXPECT_TRUE(UpdateWindow(window));  // nothing to paint
    EXPECT_TRUE(Received(WM_PAINT).empty());
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE);
    EXPECT_TRUE(UpdateWindow(window));
    EXPECT_EQ(Received(WM_PAINT).size(), 1u);
}

TEST_F(WindowTest, CloseDestroysTheWindowAndDestroyPostsTheQuit) {
    handler = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_DESTROY) PostQuitMessage(7);
        return std::nullopt;
    };
    SetTimer(window, 1, 1, nullptr);
    ClearReceived();
    // The default answer to WM_CLOSE destroys the window. The handler answers WM_DESTROY by
    // posting a quit message with code 7.
    EXPECT_EQ(SendMessageA(window, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(Received(WM_CLOSE).size(), 1u);
    EXPECT_EQ(Received(WM_DESTROY).size(), 1u);
    // Destruction removes the SDL window. Geometry calls on the handle then fail, and the timer
    // set above is already gone.
    EXPECT_EQ(GetSdlWindow(window), nullptr);
    RECT rect;
    EXPECT_FALSE(GetClientRect(window, &rect));
    EXPECT_FALSE(KillTimer(window, 1));  // the window's timers went with it
    // Dispatching delivers the posted quit, and the fixture keeps its code in quitCode.
    EXPECT_TRUE(DispatchAll());
    EXPECT_EQ(quitCode, 7);
    // Sending to a destroyed handle returns 0.
    EXPECT_EQ(SendMessageA(window, WM_HELP, 0, 0), 0);
}

TEST_F(WindowTest, CloseButtonAndCloseSignalsBecomeCloseMessages) {
    // Both the SDL close event and each of SIGINT and SIGTERM become one WM_CLOSE, delivered by
    // the next DispatchAll, for three in all.
    PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
    handler = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_CLOSE) return 0;  // kept open, so that both can be seen
        return std::nullopt;
    };
    ClearReceived();
    DispatchAll();
    EXPECT_EQ(Received(WM_CLOSE).size(), 1u);
    for (int signal : {SIGINT, SIGTERM}) {
        ASSERT_EQ(std::raise(signal), 0);
        DispatchAll();
    }
    EXPECT_EQ(Received(WM_CLOSE).size(), 3u);
    EXPECT_NE(GetSdlWindow(window), nullptr);
}

TEST_F(WindowTest, CursorFollowsTheDisplayCounter) {
    // ShowCursor returns the counter after the change, so subtracting 1 gives the value before
    // this call.
    const int start = ShowCursor(TRUE) - 1;
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), start + 1 >= 0 ? SDL_ENABLE : SDL_DISABLE);
    // Hiding is repeated until the counter is negative, which is -1 when the loop ends.
    while (ShowCursor(FALSE) >= 0) {
    }
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    // The SDL cursor is shown exactly when the counter is 0 or more: -1 becomes 0 and the cursor
    // is shown, and 1 going back to 0 keeps it shown.
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    EXPECT_EQ(ShowCursor(TRUE), 1);
    EXPECT_EQ(ShowCursor(FALSE), 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(WindowTest, ClassHandlesForTheEngineWindow) {
    EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
    EXPECT_NE(GetStockObject(BLACK_BRUSH), nullptr);
    // An icon asked for by name is not found and gives null, while the arrow cursor and the black
    // stock brush exist.
    EXPECT_EQ(LoadIconA(nullptr, "AppIcon"), nullptr);
}
