#pragma once
// The dispatcher's entries for the blend, wave, rotation, shrink, alpha-growth,
// antialiasing and tile routines: each reads its arguments from the call and runs the
// routine of its operation code.

#include "media/blit/blt_dispatch.h"

bool RunConstBlendMmx(const BltCall& c);
bool RunConstBlendTable(const BltCall& c);
bool RunAlphaBlendMmx(const BltCall& c);
bool RunAlphaBlendPortable(const BltCall& c);
bool RunLevelBlendMmx(const BltCall& c);
bool RunRaster(const BltCall& c);
bool RunRasterConstBlendMmx(const BltCall& c);
bool RunRasterConstBlendTable(const BltCall& c);
bool RunRotate(const BltCall& c);
bool RunShrink(const BltCall& c);
bool RunGrowAlpha(const BltCall& c);
bool RunTile(const BltCall& c);
bool RunAntialias(const BltCall& c);
