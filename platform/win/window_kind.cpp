// What a top-level window is to the desktop, and what a popup opens
// beside: set by the window's maker, read by the description that the host
// is pushed when the model goes idle (host_sync.cpp).

#include "platform/win/window_kind.h"

#include "platform/win/window_state.h"

WindowKind KindOf(const WindowRecord& w)
{
    if (w.kind)
        return *w.kind;
    return w.owner ? WindowKind::Dialog : WindowKind::Main;
}

void SetWindowKind(HWND hwnd, WindowKind kind)
{
    if (WindowRecord* w = FindWindowRecord(hwnd)) {
        w->kind = kind;
        MarkDescriptionChanged(hwnd);
    }
}

WindowKind GetWindowKind(HWND hwnd)
{
    const WindowRecord* w = FindWindowRecord(TopLevelOf(hwnd));
    return w ? KindOf(*w) : WindowKind::Main;
}

void SetWindowAnchor(HWND popup, RECT screen)
{
    if (WindowRecord* w = FindWindowRecord(popup); w && w->anchor != screen) {
        w->anchor = screen;
        MarkDescriptionChanged(popup);
    }
}
