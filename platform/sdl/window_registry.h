#pragma once
// The windows and classes that exist, shared by the window, queue and event parts of the
// layer (window thread only). Window handles are numbers that are never used twice, so a
// message for a destroyed window finds nothing.

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/sdl/window_messages.h"
#include "platform/win_types.h"

struct WindowRecord {
    HWND handle = nullptr;
    std::string className;
    UINT classStyle = 0;
    WNDPROC procedure = nullptr;
    SDL_Window* sdl = nullptr;
    Uint32 sdlId = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::vector<BYTE> windowBytes;
    bool needsPaint = false;
    bool contentsLost = true;  // see WindowContentsLost
    // The place and size last told to the window with WM_MOVE and WM_SIZE.
    POINT reportedOrigin;
    SIZE reportedSize;
    bool placementReported = false;
};

WindowRecord* LookupWindow(HWND window);
WindowRecord* LookupWindowBySdlId(Uint32 sdlId);
// Handles of all windows, in creation order (a copy: procedures may destroy windows).
std::vector<HWND> AllWindows();

// Sends WM_MOVE and WM_SIZE for what changed since they were last sent, marking the
// window for painting after a size change when its class redraws on resizing.
void ReportPlacement(HWND window, WPARAM sizeType);
// Sends WM_ACTIVATEAPP to every window when the application's activity changes.
void SetApplicationActive(bool active);
bool IsApplicationActive();
