#include "platform/ddraw/d3dx.h"

HRESULT D3DXInitialize() { return E_FAIL; }

HRESULT D3DXUninitialize() { return S_OK; }
