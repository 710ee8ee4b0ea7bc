#pragma once
// The operation table behind Surface::BltDispatch. Each row names the MMX routine and the
// portable one of an operation; the dispatcher tries the MMX routine first and the
// portable routine only when the MMX one declines. A row whose routine this library does
// not have yet has a null entry, and the operation fails.

#include <cstdint>

#include "media/blit/blt_params.h"
#include "media/surface.h"

// What a routine gets: the block, the destination, the working rectangles (x and y are the
// destination rectangle's left and top) and the sources.
struct BltCall {
    BltParams& params;
    Surface& dest;
    RECT destRect;
    RECT sourceRect;  // valid when source is set
    Surface* source;
    Surface* source2;
    LONG X() const { return destRect.left; }
    LONG Y() const { return destRect.top; }
};

using BltRoutine = bool (*)(const BltCall& call);

struct BltOperation {
    uint32_t code;
    const char* mmxName;  // null: the operation has no MMX routine
    BltRoutine mmx;
    const char* portableName;  // null: MMX only
    BltRoutine portable;
};

// The row of an operation code, null for codes not in the table.
const BltOperation* FindBltOperation(uint32_t code);
