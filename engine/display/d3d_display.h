#pragma once
// D3DDisplay: the display optionally created through D3DX with a Direct3D device. D3DX does
// not exist here (its initialisation always fails), so a display asked for D3DX ends on the
// plain DirectDraw display with the same window or full-screen choice.

#include "engine/display/ddraw_display.h"
#include "platform/ddraw/d3dx.h"

class D3DDisplay : public DDrawDisplay {
public:
    using DDrawDisplay::CreateDisplay;

    // Every window is redrawn, so nothing of the display stays on the screen.
    ~D3DDisplay() override;

    // The settings' Direct3D byte and the colour depth to ask of D3DX (32 or another).
    void SetD3DX(bool on, int colourBits) {
        d3dx_ = on;
        d3dxColourBits_ = colourBits;
    }
    bool IsD3DX() const { return d3dx_; }

    bool OnSize(WPARAM type, int width, int height) override;
    bool OnDisplayChange(int width, int height, int bits) override;
    bool OnSysKeyDown(WPARAM key, LPARAM keyData, LPARAM keyData2) override;
    LRESULT OnSysCommand(WPARAM wParam, LPARAM lParam) override;
    // Refuses the queries for suspend and standby while the game runs.
    LRESULT OnPowerBroadcast(WPARAM event, LPARAM data) override;
    bool CreateDisplay() override;
    bool CreateSurfaces() override;
    bool Render3D() override;

protected:
    bool d3dx_ = false;
    int d3dxColourBits_ = 32;
    ID3DXContext* context_ = nullptr;
    IDirect3DDevice7* device_ = nullptr;
};
