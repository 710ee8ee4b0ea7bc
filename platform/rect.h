#pragma once
// Measures of a Windows rectangle (right and bottom exclusive). Widths are differences in
// 32-bit wrapping arithmetic, so no rectangle, however far apart its sides, overflows.

#include <algorithm>

#include "platform/win_types.h"
#include "platform/wrapping_arithmetic.h"

inline constexpr LONG RectWidth(const RECT& r) { return WrappingSub(r.right, r.left); }
inline constexpr LONG RectHeight(const RECT& r) { return WrappingSub(r.bottom, r.top); }
// No pixel inside: a width or a height below 1.
inline constexpr bool RectEmpty(const RECT& r) { return RectWidth(r) < 1 || RectHeight(r) < 1; }
// Whether the point is inside (left and top edges in, right and bottom edges out).
inline constexpr bool PtInRect(const RECT* r, POINT p) {
    return p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}
// The part two rectangles share; empty (by RectEmpty) when they do not meet.
inline constexpr RECT RectIntersection(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}
inline constexpr bool RectsEqual(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
