#pragma once
// Off-screen surfaces in system memory, as the widgets keep their pictures and text.

#include "media/surface.h"

// (Re)creates the surface with the size and pixel format; on failure (no DirectDraw
// object, a size below 1) it is left without a surface. DD_OK or the failure.
HRESULT CreateOffscreenSurface(Surface& surface, IDirectDraw7* dd, LONG width, LONG height,
                               const DDPIXELFORMAT& format);

// A copy of a rectangle of the source (null: all of it) in a new surface of the
// rectangle's size and the source's format, made through the source's DirectDraw object.
bool CopyToNewSurface(Surface& copy, Surface& source, const RECT* rect);
