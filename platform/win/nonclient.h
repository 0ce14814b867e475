#pragma once

// The frame of a top-level window: where its caption, caption buttons,
// system-menu icon and menu bar lie, and which part a point falls on.
// Rectangles are in the window's own coordinates (0, 0 is its top left).

#include "platform/win/win_types.h"

struct NonClientLayout {
    int frame = 0;
    RECT caption;    // empty without WS_CAPTION
    RECT systemIcon; // empty without WS_SYSMENU
    RECT minimizeButton, maximizeButton, closeButton; // empty when absent
    RECT menuBar;    // empty without a menu
    RECT client;
};

NonClientLayout LayoutNonClient(HWND topLevel);

// The hit-test code (HTCAPTION, HTMENU, HTCLOSE, ...) of a point in window
// coordinates.
LRESULT NonClientHitTest(HWND topLevel, POINT windowPoint);

// The rectangle of a menu bar item in window coordinates; empty if none.
RECT MenuBarItemRect(HWND topLevel, int index);
// The menu bar item at a point in window coordinates, or -1.
int MenuBarItemAt(HWND topLevel, POINT windowPoint);

class Painter;

// Paints the frame, caption and menu bar of a top-level window; the painter's
// origin is the window's top left.
void PaintNonClient(HWND topLevel, Painter& painter);
