#pragma once
// D3DDisplay: the display optionally created through D3DX with a Direct3D device. The D3DX
// context then owns the DirectDraw object, the primary, the back buffer and the Z-buffer,
// and the engine takes its surfaces from it; presenting and restoring images work as on
// the plain display. Any failure of the path turns it off for good: a context that cannot
// be made leaves the plain DirectDraw display with the same window or full-screen choice,
// a scene that cannot be drawn ends the 3-D pass (the context's surfaces stay the display).

#include "engine/display/ddraw_display.h"
#include "platform/ddraw/d3dx.h"

class D3DDisplay : public DDrawDisplay {
public:
    using DDrawDisplay::CreateDisplay;

    // Every window is redrawn, so nothing of the display stays on the screen; the device
    // and the context are released before the DirectDraw part goes.
    ~D3DDisplay() override;

    // The settings' Direct3D byte and the colour depth to ask of D3DX (32 or another).
    void SetD3DX(bool on, int colourBits) {
        d3dx_ = on;
        d3dxColourBits_ = colourBits;
    }
    bool IsD3DX() const { return d3dx_; }
    // The context's device while the path is on, else null.
    IDirect3DDevice7* Device() const { return d3dx_ ? device_ : nullptr; }

    bool OnSize(WPARAM type, int width, int height) override;
    bool OnDisplayChange(int width, int height, int bits) override;
    bool OnSysKeyDown(WPARAM key, LPARAM keyData, LPARAM keyData2) override;
    LRESULT OnSysCommand(WPARAM wParam, LPARAM lParam) override;
    // Refuses the queries for suspend and standby while the game runs.
    LRESULT OnPowerBroadcast(WPARAM event, LPARAM data) override;
    bool CreateDisplay() override;
    bool CreateSurfaces() override;
    bool SetDisplayMode(int width, int height, int bits) override;
    // With the path on, the context restores its surfaces; false when it cannot.
    bool RestoreSurfaces() override;
    bool Direct3DPass() override;
    bool Render3D() override;

protected:
    // The path stops for good (the pass found the device failing).
    void StopDirect3D() { d3dx_ = false; }

    bool d3dx_ = false;
    int d3dxColourBits_ = 32;
    ID3DXContext* context_ = nullptr;
    IDirect3DDevice7* device_ = nullptr;

private:
    // The context at the colour depth; false when it cannot be made.
    bool CreateContext(DWORD colourBits);
    // D3DX goes, and the plain DirectDraw display is created.
    bool FallBackToDirectDraw();
};
