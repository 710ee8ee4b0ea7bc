// The background picture on screen: the copy every scene's update starts with, and the
// dissolve of the character overlay during a fade.

#include "engine/frame/game_engine.h"
#include "media/blit/blt_params.h"

bool GameEngine::DrawBackground() {
    backBuffer_.Blt(nullptr, background_.Interface(), nullptr, DDBLT_WAIT, nullptr);
    return true;
}

bool GameEngine::BlendBackgroundOverlay(int32_t level) {
    KeyedImageSurface& overlay = background_.overlayA;
    if (!overlay.Interface() || !background_.Interface()) return false;
    overlay.RefreshDesc();
    const LONG x = background_.overlayAPosition.x;
    const LONG y = background_.overlayAPosition.y;
    RECT dest{x, y, x + static_cast<LONG>(overlay.Desc().dwWidth), y + static_cast<LONG>(overlay.Desc().dwHeight)};
    BltParams params;
    params.op = BltOpTile;
    params.level = level;
    params.colorKey = PureGreenKey(background_.Desc().ddpfPixelFormat);
    return background_.BltDispatch(&params, &dest, &overlay, nullptr, nullptr);
}
