#pragma once
// A window on SDL's dummy video driver whose procedure records every message it gets,
// and helpers that push events into SDL's real queue.

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/message_queue.h"
#include "platform/sdl/window.h"

struct ReceivedMessage {
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A class of its own (unique name) with the recording procedure; its window.
    HWND CreateRecordedWindow(DWORD style = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX,
                              UINT classStyle = CS_HREDRAW | CS_VREDRAW, int width = 640, int height = 480);

    // Takes and dispatches every waiting message; true when WM_QUIT was among them (its
    // exit code in quitCode).
    bool DispatchAll();
    // The recorded messages of one kind, in order.
    std::vector<ReceivedMessage> Received(UINT message) const;
    const std::vector<ReceivedMessage>& received() const { return received_; }
    void ClearReceived() { received_.clear(); }

    void PushMouseButton(HWND window, Uint8 button, bool down, int x, int y, Uint8 clicks = 1);
    void PushMouseMotion(HWND window, int x, int y);
    void PushWheel(HWND window, int notches, int x, int y, bool flipped = false);
    void PushKey(HWND window, SDL_Scancode scancode, bool down, bool repeat = false);
    void PushWindowEvent(HWND window, SDL_WindowEventID event);

    // Replaces the default answer of the procedure for the messages it handles.
    std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> handler;
    HWND window = nullptr;
    int quitCode = 0;

private:
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static WindowTest* current_;
    std::vector<ReceivedMessage> received_;
    std::vector<HWND> created_;
};

// A WindowTest on the test clock, which starts at 1000 ms and moves only when the test
// (or WaitMessage, to the next timer) moves it.
class ClockedWindowTest : public WindowTest {
protected:
    void SetUp() override;
    void TearDown() override;
    static void AdvanceMs(int64_t ms);
    static int64_t NowMs();
};
