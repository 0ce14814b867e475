#pragma once

// Pointer shapes. The model decides the shape through WM_SETCURSOR and its
// hit-test codes; the host shows the desktop's own cursor of that shape.

#include "platform/win/win_types.h"

enum class CursorShape {
    Arrow,
    IBeam,
    SizeWE,   // the left or right edge of a sizing frame
    SizeNS,   // the top or bottom edge
    SizeNWSE, // the top-left or bottom-right corner
    SizeNESW, // the top-right or bottom-left corner
};

// The platform's stock cursors, for LoadCursor(nullptr, ...).
inline constexpr unsigned IDC_ARROW = 32512;
inline constexpr unsigned IDC_IBEAM = 32513;
inline constexpr unsigned IDC_SIZENWSE = 32642;
inline constexpr unsigned IDC_SIZENESW = 32643;
inline constexpr unsigned IDC_SIZEWE = 32644;
inline constexpr unsigned IDC_SIZENS = 32645;

// One of the stock cursors (MAKEINTRESOURCE(IDC_...)); null for any other.
HCURSOR LoadCursor(HINSTANCE instance, const char* name);
HCURSOR CursorOfShape(CursorShape shape);
// Shows `cursor` (a stock cursor) and returns the one shown before.
HCURSOR SetCursor(HCURSOR cursor);

// The shape that DefWindowProc gives the pointer over a part of a window
// (HTCLIENT: the window class's cursor).
CursorShape CursorShapeForHitTest(LRESULT hit);
