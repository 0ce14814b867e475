#pragma once

// The frame of a top-level window: where its caption, caption buttons,
// system-menu icon and menu bar lie (LayoutNonClient, MenuBarItemRect and
// MenuBarItemAt, in menu_access.h, where assistive technology reads them),
// which part a point falls on, and its painting. Rectangles are in the
// window's own coordinates (0, 0 is its top left).

#include "platform/win/menu_access.h"
#include "platform/win/win_types.h"

// The hit-test code (HTCAPTION, HTMENU, HTCLOSE, ...) of a point in window
// coordinates.
LRESULT NonClientHitTest(HWND topLevel, POINT windowPoint);

class Painter;

// Paints the frame, caption and menu bar of a top-level window; the painter's
// origin is the window's top left.
void PaintNonClient(HWND topLevel, Painter& painter);
