/*
 * Registers the engine's command families, keeps the interface placement and antialias texts,
 * switches the text panel's layout, and turns mouse messages into the mouse record that the next
 * frame reads. Frames run paced from Run and OnIdle: the harness may hold a frame back, the frame
 * timer decides whether one is due, and each frame ends with a present. Every lostTestPeriod_
 * frames the primary surface is tested, and when it is lost the display surfaces and cloud masks
 * are restored.
 */
#include "engine/frame/game_engine.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "engine/frame/harness/test_harness.h"

namespace {

// Messages from here through the wheel message count as mouse input and never reach the message
// table.
constexpr UINT kFirstMouseMessage = WM_MOUSEMOVE;
constexpr UINT kLastMouseMessage = WM_MOUSEWHEEL;

// The event bit of a button message, 0 for others.
uint32_t DownBit(UINT message) {
    switch (message) {
    // A double click counts as a press, so a quick second click still sets the down bit.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return MouseRecord::kLeft;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: return MouseRecord::kRight;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: return MouseRecord::kMiddle;
    default: return 0;
    }
}

uint32_t UpBit(UINT message) {
    switch (message) {
    case WM_LBUTTONUP: return MouseRecord::kLeft;
    case WM_RBUTTONUP: return MouseRecord::kRight;
    case WM_MBUTTONUP: return MouseRecord::kMiddle;
    default: return 0;
    }
}

}  // namespace

GameEngine::GameEngine(TextLayout& layout) : ScriptEngine(layout) {
    ui_.commandBar.SetListener(this);
    Commands().Register(interfaceCommands_);
    Commands().Register(modeCommands_);
    Commands().Register(panelCommands_);
    Commands().Register(soundCommands_);
    Commands().Register(keyCommands_);
    Commands().Register(menuCommands_);
}

void GameEngine::PlaceInterface(POINT calendarSheet, POINT menuItemList) {
    ui_.calendarSheetPosition = calendarSheet;
    ui_.menuItemList.position = menuItemList;
}

void GameEngine::SetAntialiasTexts(std::string panel, std::string plain) {
    panelAntialiasText_ = std::move(panel);
    plainAntialiasText_ = std::move(plain);
}

// The background is left as it shows itself: no window draws into it, and copying strips of
// its master back under the layouts would cut its overlays (the title's character, a
// place's person) into bands.
void GameEngine::SetTextLayout(int32_t id, bool animatedFrame, bool toggleAllowed, bool immediate) {
    // Only a layout of 0 or above is saved, so switching away from the starting -2 leaves the
    // saved layout at 0.
    if (textLayoutId_ >= 0) {
        savedLayoutId_ = textLayoutId_;
        savedLayoutAnimated_ = animatedFrame;
    }
    textLayoutId_ = id;
    DialogPanel& panel = ui_.panel;
    panel.savedPen = POINT{Geometry().penX, Geometry().penY};
    panel.Draw(backBuffer_, ui_.sheets);
    panel.SetLayoutId(id);
    panel.CreateSurfaces(DirectDraw(), displayFormat_, TextLayoutRect(id), animatedFrame, toggleAllowed);
    // The text window writes over the whole new text surface, from its top left corner.
    SetRect(RECT{0, 0, panel.width, panel.height});
    SetRendererTarget(&panel.textSurface);
    // The help strip always opens at once, without the panel's animation.
    panel.Open(immediate || id == kHelpStripLayout);
}

void GameEngine::SetRendererTarget(Surface* target) {
    rendererTarget_ = target;
    SetTarget(target);
}

bool GameEngine::OnCproTag(std::string_view name) {
    pictureLayer_.SetPicture(name);
    return true;
}

LRESULT GameEngine::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message < kFirstMouseMessage || message > kLastMouseMessage) {
        return WindowProcDispatch(window, message, wParam, lParam);
    }
    if (message == WM_MOUSEWHEEL) {
        // The whole wParam is kept: in the wheel message its high word holds the wheel's turn and
        // its low word the key flags.
        mouse_.wheel = static_cast<uint32_t>(wParam);
        return 1;
    }
    // Bits are OR'd in, so every press and release since the last frame stays recorded until the
    // frame clears the events.
    mouse_.down |= DownBit(message);
    mouse_.up |= UpBit(message);
    mouse_.keys = static_cast<uint32_t>(wParam);
    mouse_.x = LOWORD(static_cast<uintptr_t>(lParam));
    mouse_.y = HIWORD(static_cast<uintptr_t>(lParam));
    return 1;
}

void GameEngine::OnIdle() {
    const bool wasActive = active_;
    bool frameRan = false;
    RunPaced(frameRan);
    // An inactive Run has waited already. Otherwise the thread sleeps until a message comes
    // or the next frame falls due, so frames start on time without the thread spinning. The
    // frame timers do not end the sleep: they would only find the frame not due yet.
    if (wasActive && !frameRan) {
        const int64_t wait = frameTimer_.MillisecondsUntilDue();
        // The wait is capped at INT32_MAX, so a long wait still fits the DWORD timeout.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<int64_t>(wait, INT32_MAX)),
                                  QS_ALLINPUT & ~QS_TIMER);
    }
}

std::string GameEngine::GetStatusText() {
    char text[96];
    // For example, lateness 0.012 s, 59.94 fps, frame 1234 and MMX give "12ms  59.94fps 1234 MMX";
    // the buffer cuts off anything longer.
    std::snprintf(text, sizeof text, "%.0fms %6.2ffps %u%s", frameTimer_.LatenessSeconds() * 1000.0,
                  frameTimer_.FramesPerSecond(), frameCounter_, mmx_ ? " MMX" : "");
    return text;
}

void GameEngine::OnLabelJump(std::string_view label, bool found) {
    if (harness_) harness_->NoteJump(label, found);
}

bool GameEngine::EnterQuit() {
    SendMessageA(Window(), WM_CLOSE, 0, 0);
    return true;
}

bool GameEngine::Run() {
    bool frameRan = false;
    return RunPaced(frameRan);
}

bool GameEngine::RestoreSurfaces() {
    D3DDisplay::RestoreSurfaces();
    RestoreWorldImages();
    RestoreCloudMasks();
    return true;
}

bool GameEngine::RunPaced(bool& frameRan) {
    frameRan = false;
    if (!active_) {
        WaitMessage();
        return true;
    }
    // A held-back frame neither counts nor presents, and frameRan stays false.
    if (harness_ && !harness_->PrepareFrame(*this)) return true;
    // When the frame is not due, nothing is presented, and OnIdle then sleeps until the deadline.
    if (!frameTimer_.StartFrameIfDue()) return true;
    frameRan = true;
    Update();
    if (harness_) harness_->FinishFrame(*this);
    ++frameCounter_;
    // The countdown drops before the test, so with a period of 30 the surface is checked once
    // every 30 frames.
    if (--lostTestCountdown_ <= 0) {
        lostTestCountdown_ = lostTestPeriod_;
        if (primary_.IsLost() != 0) {
            RestoreDisplaySurfaces();
            RestoreCloudMasks();
        }
    }
    return Present();
}
