#pragma once

// Moving and sizing a top-level window from its system menu (the keyboard)
// or by a drag on its frame (the mouse). The host may hand the work to the
// window manager; otherwise the model runs its own modal loop.

#include "platform/win/win_types.h"

enum class MoveSizeKind { Move, Size };

// Edges of a window that a size changes; a move changes none.
enum MoveSizeEdge : unsigned {
    kEdgeNone = 0,
    kEdgeLeft = 1,
    kEdgeTop = 2,
    kEdgeRight = 4,
    kEdgeBottom = 8,
};

// The edges that a frame hit-test code stands for (HTLEFT, HTBOTTOMRIGHT ...),
// kEdgeNone for any other code.
unsigned EdgesOfHitTest(LRESULT hit);

// Runs a move or a size of `hwnd` until it ends. By the keyboard: the arrows
// move the window, or pick and then move the edges to size; Enter keeps the
// new place and Escape goes back to the old one. By the mouse: the window or
// the `edges` follow the pointer from `pressedAt` (the press on the screen)
// until the button comes up.
void RunMoveSize(HWND hwnd, MoveSizeKind kind, bool byKeyboard, unsigned edges = kEdgeNone,
                 POINT pressedAt = {});

// The smallest window that a size leaves: room for the caption's buttons.
SIZE MinimumTrackSize(HWND hwnd);
