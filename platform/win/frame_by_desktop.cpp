// A window's frame drawn by the desktop or by the window.

#include "platform/win/input.h"

#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "platform/win/window_state.h"

void InputFrameDrawnByDesktop(HWND topLevel, bool byDesktop)
{
    WindowRecord* w = FindWindowRecord(topLevel);
    if (!w || w->parent || w->frameByDesktop == byDesktop)
        return;
    // The client area stays where it is, at its size: only what surrounds
    // it comes or goes.
    RECT client;
    GetClientRect(topLevel, &client);
    POINT origin{0, 0};
    ClientToScreen(topLevel, &origin);
    w->frameByDesktop = byDesktop;
    const RECT inset = NonClientInsetsOf(*w);
    MoveWindow(topLevel, origin.x - inset.left, origin.y - inset.top, client.right + inset.left + inset.right,
               client.bottom + inset.top + inset.bottom, TRUE);
    RedrawFrame(topLevel);
    MarkDescriptionChanged(topLevel);
}
