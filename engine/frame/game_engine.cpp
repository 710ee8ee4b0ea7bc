#include "engine/frame/game_engine.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "engine/frame/test_harness.h"

namespace {

// The background strips under the text layouts: 481 x 40 at x 96, y 144 + 48k.
constexpr LONG kLayoutStrips = 6;
constexpr LONG kLayoutStripLeft = 96;
constexpr LONG kLayoutStripTop = 144;
constexpr LONG kLayoutStripPitch = 48;
constexpr LONG kLayoutStripWidth = 481;
constexpr LONG kLayoutStripHeight = 40;

constexpr UINT kFirstMouseMessage = WM_MOUSEMOVE;
constexpr UINT kLastMouseMessage = WM_MOUSEWHEEL;

// The event bit of a button message, 0 for others.
uint32_t DownBit(UINT message) {
    switch (message) {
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

void GameEngine::SetTextLayout(int32_t id, bool animatedFrame, bool toggleAllowed, bool immediate) {
    if ((textLayoutId_ < 0) != (id < 0)) RestoreLayoutStrips();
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
    SetRect(RECT{0, 0, panel.width, panel.height});
    SetRendererTarget(&panel.textSurface);
    panel.Open(immediate || id == kHelpStripLayout);
}

// Clipped to both copies of the background, which may be smaller than the screen.
void GameEngine::RestoreLayoutStrips() {
    KeyedImageSurface& master = background_.Master();
    RECT shown, pristine;
    if (FAILED(background_.GetRect(&shown)) || FAILED(master.GetRect(&pristine))) return;
    const LONG right = std::min(shown.right, pristine.right);
    const LONG bottom = std::min(shown.bottom, pristine.bottom);
    for (LONG k = 0; k < kLayoutStrips; ++k) {
        RECT strip{kLayoutStripLeft, kLayoutStripTop + kLayoutStripPitch * k, kLayoutStripLeft + kLayoutStripWidth,
                   kLayoutStripTop + kLayoutStripPitch * k + kLayoutStripHeight};
        strip.right = std::min(strip.right, right);
        strip.bottom = std::min(strip.bottom, bottom);
        if (strip.right <= strip.left || strip.bottom <= strip.top) continue;
        background_.BltFast(static_cast<DWORD>(strip.left), static_cast<DWORD>(strip.top), master.Interface(), &strip,
                            DDBLTFAST_WAIT);
    }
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
        mouse_.wheel = static_cast<uint32_t>(wParam);
        return 1;
    }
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
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<int64_t>(wait, INT32_MAX)),
                                  QS_ALLINPUT & ~QS_TIMER);
    }
}

std::string GameEngine::GetStatusText() {
    char text[96];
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
    if (harness_ && !harness_->PrepareFrame(*this)) return true;
    if (!frameTimer_.StartFrameIfDue()) return true;
    frameRan = true;
    Update();
    if (harness_) harness_->FinishFrame(*this);
    ++frameCounter_;
    if (--lostTestCountdown_ <= 0) {
        lostTestCountdown_ = lostTestPeriod_;
        if (primary_.IsLost() != 0) {
            RestoreDisplaySurfaces();
            RestoreCloudMasks();
        }
    }
    return Present();
}
