#pragma once
// The blitter's parameter block and operation codes.

#include <cstdint>

// The operation word BltParams::op: the low 16 bits are the operation code, in which one bit
// marks a variant of the operation below it; the high 16 bits are the two-level blend's
// flip flags.
inline constexpr uint32_t kBltOpCodeMask = 0xFFFF;
inline constexpr uint32_t kBltOpVariantBit = 0x2000;
inline constexpr int kBltOpFlipShift = 16;

inline constexpr uint32_t BltOpCode(uint32_t op) { return op & kBltOpCodeMask; }
inline constexpr bool IsBltOpVariant(uint32_t op) { return (op & kBltOpVariantBit) != 0; }
inline constexpr uint32_t BltOpFlipFlags(uint32_t op) { return op >> kBltOpFlipShift; }

// BltParams::colorKey when no pixel value is skipped.
inline constexpr uint32_t kBltNoColorKey = 0xFFFFFFFFu;

enum BltOp : uint32_t {
    BltOpBlt = 0,
    BltOpBltFast = 1,
    BltOpConvertCopy = 2,
    BltOpConstBlend = 4,
    BltOpConstBlendInverse = BltOpConstBlend | kBltOpVariantBit,
    BltOpAlphaBlend = 8,
    BltOpAlphaBlendVariant = BltOpAlphaBlend | kBltOpVariantBit,
    BltOpLevelBlend = 12,
    BltOpLevelBlendOpacity = BltOpLevelBlend | kBltOpVariantBit,
    BltOpAddBlend = 16,
    BltOpSubBlend = 32,
    BltOpMaskColor = 64,
    BltOpRaster = 128,
    BltOpRasterConstBlend = 132,
    BltOpRotate = 256,
    BltOpShrink = 512,
    BltOpGrowAlpha = 0x400,
    BltOpGrowAlphaMax = BltOpGrowAlpha | kBltOpVariantBit,
    BltOpTile = 0x800,
    BltOpAntialias = 0x1000,
};

struct BltParams {
    uint32_t op = 0;                // low half: BltOp; high half: flip flags of the level blend
    const char* routine = nullptr;  // out: the routine that did (or last tried) the work
    int32_t level = 0;
    uint32_t alpha = 0;
    uint32_t colorKey = kBltNoColorKey;
    uint32_t colorA = 0;  // OR value of the mask operation; ink of the antialiasing
    uint32_t colorB = 0;  // AND mask of the mask operation; background of the antialiasing
    int32_t amountX = 0;
    int32_t amountY = 0;
    int32_t centerX = 0;
    int32_t centerY = 0;
    float angle = 0;
    float scale = 0;
    float frequencyX = 0;
    float frequencyY = 0;
};
