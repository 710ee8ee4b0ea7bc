#pragma once
// The parameter block of ApplyPixelOp and the operations it can run.

#include <cstdint>

#include "platform/win_types.h"

struct PixelOpParams {
    int32_t sourceX = 0;     // source column of the destination rectangle's left edge
    int32_t sourceY = 0;     // source row of its top edge
    int32_t skipLeft = 0;    // columns left out at the left edge
    int32_t skipTop = 0;     // rows left out at the top
    int32_t dropRight = 0;   // columns left out at the right edge
    int32_t dropBottom = 0;  // rows left out at the bottom
    int32_t opValue6 = 0;
    int32_t opValue7 = 0;
    int32_t opValue8 = 0;
    float fadeWeight = 0;  // weight of CrossFade
    int32_t opValue10 = 0;

    PixelOpParams() = default;
    // insets: left = skipLeft, top = skipTop, right = dropRight, bottom = dropBottom; the
    // other fields stay zero.
    PixelOpParams(int32_t x, int32_t y, const RECT& insets)
        : sourceX(x),
          sourceY(y),
          skipLeft(insets.left),
          skipTop(insets.top),
          dropRight(insets.right),
          dropBottom(insets.bottom) {}
};

// The sixteen per-pixel operations, in order. SetDivisor and Accumulate take arguments and
// are called on a context directly; ApplyPixelOp refuses them.
enum class PixelOp {
    Copy,
    CopyAlpha,
    MaxDiamondAverage,
    SourceOverBlend,
    Average,
    GreyDestination,
    AlphaFromGrey,
    InvertDestination,
    CrossFade,
    AddSaturate,
    DiamondBlur,
    AddBelow,
    SetDivisor,
    ClearAccumulators,
    Accumulate,
    WriteAccumulated,
};
