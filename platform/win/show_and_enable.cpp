// Showing, hiding, minimizing and restoring windows, and enabling them for
// input.

#include "platform/win/host.h"
#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/win_event.h"
#include "platform/win/window.h"
#include "platform/win/window_state.h"

BOOL ShowWindow(HWND hwnd, int command)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return FALSE;
    const BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    const bool wasMinimized = (w->style & WS_MINIMIZE) != 0;
    w->movedOrShown = true;
    switch (command) {
    case SW_HIDE:
        if (!wasVisible)
            return FALSE;
        SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
        w->style &= ~WS_VISIBLE;
        NotifyWinEvent(EVENT_OBJECT_HIDE, hwnd, OBJID_WINDOW, CHILDID_SELF);
        if (!w->parent) {
            MarkDescriptionChanged(hwnd);
            ActivateSuccessorOf(hwnd);
        } else {
            InvalidateRect(w->parent, nullptr, TRUE);
        }
        return wasVisible;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        w->style |= WS_MINIMIZE;
        break;
    case SW_RESTORE:
        w->style &= ~WS_MINIMIZE;
        break;
    default:
        break;
    }
    if (!wasVisible) {
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        w = FindWindowRecord(hwnd);
        if (!w)
            return FALSE;
        w->style |= WS_VISIBLE;
        MarkDescriptionChanged(hwnd);
        NotifyWinEvent(EVENT_OBJECT_SHOW, hwnd, OBJID_WINDOW, CHILDID_SELF);
    }
    if (((w->style & WS_MINIMIZE) != 0) != wasMinimized) {
        MarkDescriptionChanged(hwnd);
        NotifyWinEvent(wasMinimized ? EVENT_SYSTEM_MINIMIZEEND : EVENT_SYSTEM_MINIMIZESTART, hwnd, OBJID_WINDOW,
                       CHILDID_SELF);
    }
    if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_RESTORE) {
        RECT client;
        GetClientRect(hwnd, &client);
        SendMessage(hwnd, WM_SIZE, command == SW_RESTORE ? 0 : 1, MAKELPARAM(client.right, client.bottom));
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    if (!w->parent && (command == SW_SHOW || command == SW_SHOWNORMAL || command == SW_RESTORE)) {
        // A desktop may give a minimized window the keyboard before it asks
        // to restore it: it is active already, and only now, no longer
        // minimized, does it put the focus back where it was.
        if (wasMinimized && command == SW_RESTORE && GetActiveWindow() == hwnd) {
            if (GetFocus() != hwnd && !IsChild(hwnd, GetFocus()))
                SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, 0);
        } else {
            SetActiveWindow(hwnd);
        }
    }
    return wasVisible;
}

// The window and every ancestor must have WS_VISIBLE; one hidden parent is enough for FALSE.
BOOL IsWindowVisible(HWND hwnd)
{
    for (WindowRecord* w = FindWindowRecord(hwnd); w; w = FindWindowRecord(w->parent)) {
        if (!(w->style & WS_VISIBLE))
            return FALSE;
        if (!w->parent)
            return TRUE;
    }
    return FALSE;
}

BOOL IsIconic(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

// Returns whether the window was disabled before the call.
BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return FALSE;
    const BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    // Nothing to change: disabling a disabled window compares 0 with 0 and returns TRUE, with no
    // message or event.
    if (enable == !wasDisabled)
        return wasDisabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        ThreadState& s = State();
        if (s.focus == hwnd)
            SetFocus(nullptr);
        // Capture is also taken from a window inside this one, which would otherwise go on
        // receiving the mouse.
        if (s.capture && (s.capture == hwnd || IsChild(hwnd, s.capture)))
            ReleaseCapture();
    }
    // The windows it owns are modal to it while it takes no input.
    for (const auto& [handle, record] : State().windows)
        if (record->owner == hwnd)
            MarkDescriptionChanged(handle);
    NotifyWinEvent(EVENT_OBJECT_STATECHANGE, hwnd, OBJID_WINDOW, CHILDID_SELF);
    SendMessage(hwnd, WM_ENABLE, enable ? 1u : 0u, 0);
    InvalidateRect(hwnd, nullptr, TRUE);
    return wasDisabled;
}

// Looks at the window's own bit only: a child of a disabled window can still count as enabled.
BOOL IsWindowEnabled(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

