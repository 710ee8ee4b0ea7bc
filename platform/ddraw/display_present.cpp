#include "platform/ddraw/display_present.h"

#include <SDL.h>

#include <map>

#include "platform/sdl/sdl_window.h"
#include "platform/sdl/window.h"

namespace {

// The texture of a window, valid while the window's renderer is the one it was made by
// (the window layer destroys a window's renderer, and with it the texture, before the
// window itself).
struct WindowTexture {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    LONG width = 0;
    LONG height = 0;
};

std::map<HWND, WindowTexture>& Textures() {
    static std::map<HWND, WindowTexture> textures;
    return textures;
}

Uint32 SdlFormat(const DDPIXELFORMAT& f) {
    switch (f.dwRGBBitCount) {
    case 16:
        if (f.dwRBitMask == 0x7C00 && f.dwGBitMask == 0x03E0 && f.dwBBitMask == 0x001F) return SDL_PIXELFORMAT_RGB555;
        if (f.dwRBitMask == 0xF800 && f.dwGBitMask == 0x07E0 && f.dwBBitMask == 0x001F) return SDL_PIXELFORMAT_RGB565;
        return SDL_PIXELFORMAT_UNKNOWN;
    case 24: return f.dwRBitMask == 0xFF0000 && f.dwBBitMask == 0xFF ? SDL_PIXELFORMAT_BGR24 : SDL_PIXELFORMAT_UNKNOWN;
    case 32:
        return f.dwRBitMask == 0xFF0000 && f.dwGBitMask == 0xFF00 && f.dwBBitMask == 0xFF ? SDL_PIXELFORMAT_RGB888
                                                                                          : SDL_PIXELFORMAT_UNKNOWN;
    default: return SDL_PIXELFORMAT_UNKNOWN;
    }
}

// The window's renderer and a texture of the size and format, made when needed.
WindowTexture* TextureFor(HWND window, SDL_Window* sdl, Uint32 format, LONG width, LONG height) {
    SDL_Renderer* renderer = SDL_GetRenderer(sdl);
    if (!renderer) renderer = SDL_CreateRenderer(sdl, -1, 0);
    if (!renderer) return nullptr;
    WindowTexture& entry = Textures()[window];
    if (entry.renderer != renderer) entry = WindowTexture{renderer};
    if (entry.texture && entry.format == format && entry.width == width && entry.height == height) return &entry;
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    entry.texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    // The renderer keeps the scaling to the window, also when the window is resized.
    SDL_RenderSetLogicalSize(renderer, width, height);
    entry.format = format;
    entry.width = width;
    entry.height = height;
    return entry.texture ? &entry : nullptr;
}

}  // namespace

bool PresentToWindow(HWND window, const PresentedPixels& pixels) {
    SDL_Window* sdl = GetSdlWindow(window);
    if (!sdl) {
        Textures().erase(window);
        return false;
    }
    const Uint32 format = SdlFormat(pixels.format);
    if (format == SDL_PIXELFORMAT_UNKNOWN || pixels.width <= 0 || pixels.height <= 0) return false;
    WindowTexture* entry = TextureFor(window, sdl, format, pixels.width, pixels.height);
    if (!entry) return false;
    if (SDL_UpdateTexture(entry->texture, nullptr, pixels.first, pixels.pitch) != 0) return false;
    SDL_RenderClear(entry->renderer);
    if (SDL_RenderCopy(entry->renderer, entry->texture, nullptr, nullptr) != 0) return false;
    SDL_RenderPresent(entry->renderer);
    MarkWindowPresented(window);
    return true;
}
