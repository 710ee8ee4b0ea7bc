#include "engine/display/d3d_display.h"

D3DDisplay::~D3DDisplay() {
    RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

bool D3DDisplay::OnSize(WPARAM, int width, int height) {
    backBuffer_.IsLost();
    if (!d3dx_) {
        clientRect_.right = clientRect_.left + width;
        clientRect_.bottom = clientRect_.top + height;
    }
    return true;
}

bool D3DDisplay::OnDisplayChange(int width, int height, int bits) {
    return d3dx_ ? true : DDrawDisplay::OnDisplayChange(width, height, bits);
}

bool D3DDisplay::OnSysKeyDown(WPARAM, LPARAM, LPARAM) { return false; }

LRESULT D3DDisplay::OnSysCommand(WPARAM, LPARAM) { return DefaultProc(); }

LRESULT D3DDisplay::OnPowerBroadcast(WPARAM event, LPARAM) {
    if (event == PBT_APMQUERYSUSPEND || event == PBT_APMQUERYSTANDBY) return BROADCAST_QUERY_DENY;
    return DefaultProc();
}

bool D3DDisplay::CreateDisplay() {
    if (d3dx_) {
        // D3DX cannot initialise here: the plain DirectDraw display takes over for good.
        D3DXInitialize();
        D3DXUninitialize();
        d3dx_ = false;
    }
    return DDrawDisplay::CreateDisplay();
}

bool D3DDisplay::CreateSurfaces() { return d3dx_ ? true : DDrawDisplay::CreateSurfaces(); }

bool D3DDisplay::Render3D() { return true; }
