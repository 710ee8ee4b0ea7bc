#pragma once
// Rotation and scaling of a 32-bit source about a centre, in 16.16 fixed point, nearest
// pixel, no filtering.

#include "media/blit/blt_params.h"
#include "media/surface.h"

// Each pixel of the destination rectangle (null: whole destination) reads the source
// rectangle (null: whole source) at the point turned by params.angle about
// (params.centerX, params.centerY) and stretched by params.scale; points outside the
// source rectangle give 0.
bool RotateBlt32(const BltParams& params, Surface& dest, const RECT* destRect, Surface& source, const RECT* sourceRect);
