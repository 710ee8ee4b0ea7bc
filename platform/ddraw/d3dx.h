#pragma once
// The D3DX utility library: it does not exist here, so D3DXInitialize always fails (E_FAIL)
// and every display takes the plain DirectDraw path.

#include "platform/win_types.h"

class ID3DXContext;
class IDirect3DDevice7;

HRESULT D3DXInitialize();
HRESULT D3DXUninitialize();
