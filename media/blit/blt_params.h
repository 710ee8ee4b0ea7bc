#pragma once
// The blitter's parameter block and operation codes.

#include <cstdint>

// Operation codes: the low 16 bits of BltParams::op. Bit 0x2000 marks a variant of the
// operation below it.
enum BltOp : uint32_t {
    BltOpBlt = 0,
    BltOpBltFast = 1,
    BltOpConvertCopy = 2,
    BltOpConstBlend = 4,
    BltOpConstBlendInverse = 0x2004,
    BltOpAlphaBlend = 8,
    BltOpAlphaBlendVariant = 0x2008,
    BltOpLevelBlend = 12,
    BltOpLevelBlendOpacity = 0x200c,
    BltOpAddBlend = 16,
    BltOpSubBlend = 32,
    BltOpMaskColor = 64,
    BltOpRaster = 128,
    BltOpRasterConstBlend = 132,
    BltOpRotate = 256,
    BltOpShrink = 512,
    BltOpGrowAlpha = 0x400,
    BltOpGrowAlphaMax = 0x2400,
    BltOpTile = 0x800,
    BltOpAntialias = 0x1000,
};

struct BltParams {
    uint32_t op = 0;                  // low half: BltOp; high half: flip flags of the level blend
    const char* routine = nullptr;    // out: the routine that did (or last tried) the work
    int32_t level = 0;
    uint32_t alpha = 0;
    uint32_t colorKey = 0xFFFFFFFFu;  // -1: none
    uint32_t colorA = 0;              // OR value of the mask operation; ink of the antialiasing
    uint32_t colorB = 0;              // AND mask of the mask operation; background of the antialiasing
    int32_t amountX = 0;
    int32_t amountY = 0;
    int32_t centerX = 0;
    int32_t centerY = 0;
    float angle = 0;
    float scale = 0;
    float frequencyX = 0;
    float frequencyY = 0;
};
