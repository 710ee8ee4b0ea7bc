#pragma once
// DDrawDisplay: a DirectDraw 7 display on the main window. A primary surface and a back
// buffer of the display size into which every frame is drawn, shown by a flip (full
// screen with a flip chain) or by a blit into the window's client area; restore after a
// loss, re-creation on activation in full screen and on desktop changes.
//
// The operations follow the window operations of AppWindow in the engine's table order.
// The versions here are the ones the game runs (the game's mode choice and present).

#include <cstdint>
#include <string>

#include "engine/display/direct_draw_holder.h"
#include "engine/window/app_window.h"
#include "media/surface.h"

class IDirectDrawClipper;

// A Surface that can take a surface reference handed over by DirectDraw (the attached back
// buffer of a flip chain).
class DisplaySurface : public Surface {
public:
    using Surface::AttachSurface;
};

class DDrawDisplay : public AppWindow {
public:
    static constexpr int kFrameTimers = 5;
    static constexpr UINT kFrameTimerPeriodMs = 5;

    DDrawDisplay();
    ~DDrawDisplay() override;

    // Stores the display size and creates the display.
    bool CreateDisplay(int width, int height);
    // Flips back to the desktop's surface in full screen, then a message box owned by the
    // main window.
    void ShowMessage(const char* text, const char* caption, UINT type);

    bool OnMove(int x, int y) override;
    bool OnPaint(WPARAM wParam) override;
    bool OnActivateApp(WPARAM active, LPARAM thread) override;
    bool OnDisplayChange(int width, int height, int bits) override;
    bool OnHelp(LPARAM helpInfo) override;
    bool OnDestroy() override;
    void OnTimer() override;
    bool OnClose() override;

    // The display and frame operations, in table order.
    virtual bool CreateDisplay();
    virtual bool CreateSurfaces();
    virtual bool CreateZBuffer();
    virtual std::string GetStatusText();
    virtual Surface* GetBackBuffer();
    virtual bool DrawStatusText(Surface* surface);
    virtual bool DrawStatus();
    // bits <= 0 chooses the depth.
    virtual bool SetDisplayMode(int width, int height, int bits);
    virtual bool PresentChecked();
    virtual bool Present();
    virtual bool OnInit();
    virtual bool Run();
    virtual bool Update();
    virtual bool RestoreSurfaces();
    virtual bool Direct3DPass();
    virtual bool Render3D();

    bool RecreateBackBuffer();
    bool CreateClipper();

    // Settings of the entry routine.
    void SetFullScreen(bool on) { fullScreen_ = on; }
    void SetFlipAllowed(bool on) { flipAllowed_ = on; }
    void SetZBufferWanted(bool on) { zBufferWanted_ = on; }
    void SetStatusOverlay(bool on) { statusOverlay_ = on; }
    void SetBackBufferMemory(DWORD caps) { backBufferMemory_ = caps; }
    // The settings' 32-bit colour byte: with MMX, the full-screen depth choice tries the
    // deepest modes first.
    void SetColour32Wanted(bool on) { colour32Wanted_ = on; }

    IDirectDraw7* DirectDraw() const { return directDraw_.directDraw; }
    Surface& Primary() { return primary_; }
    Surface& BackBuffer() { return backBuffer_; }
    Surface& ZBuffer() { return zBuffer_; }
    IDirectDrawClipper* Clipper() const { return clipper_; }
    const DDPIXELFORMAT& DisplayPixelFormat() const { return displayFormat_; }
    const RECT& ClientRect() const { return clientRect_; }
    int DisplayWidth() const { return displayWidth_; }
    int DisplayHeight() const { return displayHeight_; }
    DWORD BackBufferMemory() const { return backBufferMemory_; }
    uint32_t FrameCounter() const { return frameCounter_; }
    bool IsReady() const { return ready_; }
    bool IsFullScreen() const { return fullScreen_; }
    bool HasFlipChain() const { return flipChain_; }
    bool IsFlipAllowed() const { return flipAllowed_; }
    bool IsActive() const { return active_; }
    bool HasMmx() const { return mmx_; }

protected:
    // The display's own surfaces come back from a loss.
    void RestoreDisplaySurfaces();
    void SetFrameTimers(bool on);

    DirectDrawHolder directDraw_;
    DisplaySurface primary_;
    IDirectDrawClipper* clipper_ = nullptr;
    DisplaySurface backBuffer_;
    DisplaySurface zBuffer_;
    int displayWidth_ = 0;
    int displayHeight_ = 0;
    DDPIXELFORMAT displayFormat_;
    DWORD backBufferMemory_;
    DWORD zBufferMemory_;
    RECT clientRect_;
    int fullScreenWidth_ = 640;
    int fullScreenHeight_ = 480;
    uint32_t frameCounter_ = 0;
    bool ready_ = false;
    bool fullScreen_ = false;
    bool statusOverlay_ = false;
    bool mmx_ = false;
    bool flipChain_ = false;
    bool flipAllowed_ = false;
    bool alternativeClipper_ = false;
    bool zBufferWanted_ = true;
    bool active_ = false;
    bool colour32Wanted_ = false;
    int32_t lostTestPeriod_ = 1;
    int32_t lostTestCountdown_ = 1;
};
