#pragma once

// The window model's RECT (edges) and painting's Rect (origin and size)
// describe the same rectangles; these convert between them.

#include "platform/paint/geometry.h"
#include "platform/win/win_types.h"

inline Rect ToRect(const RECT& r) { return Rect::FromEdges(r.left, r.top, r.right, r.bottom); }
inline RECT ToRECT(const Rect& r) { return {r.Left(), r.Top(), r.Right(), r.Bottom()}; }
