#pragma once
// Whether a point lies in a rectangle (left and top inside, right and bottom outside), the
// hit test of every button.

#include "platform/win_types.h"

inline bool HoldsPoint(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
