// Visibility, enabling, keyboard focus, activation, mouse capture and the
// invalid state that produces WM_PAINT.

#include "platform/win/host.h"
#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "platform/win/window_state.h"

#include <algorithm>

namespace {

// Tips, menus and dropped lists float over the others but are never active.
bool CanTakeActivation(HWND hwnd)
{
    return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd) && !(GetExStyle(hwnd) & WS_EX_NOACTIVATE);
}

// The thread keeps no active window: another program's window is active,
// or none of ours can be.
void Deactivate()
{
    ThreadState& s = State();
    const HWND leaving = s.active;
    if (!leaving)
        return;
    SendMessage(leaving, WM_NCACTIVATE, FALSE, 0);
    SendMessage(leaving, WM_ACTIVATE, WA_INACTIVE, 0);
    if (s.focus)
        SetFocus(nullptr);
    s.active = nullptr;
}

// When the active window goes away, activation passes to its owner if the
// owner can take it, and otherwise to the topmost window that can.
void ActivateSuccessorOf(HWND leaving)
{
    ThreadState& s = State();
    if (s.active != leaving)
        return;
    WindowRecord* w = FindWindowRecord(leaving);
    HWND next = nullptr;
    if (w && w->owner && CanTakeActivation(w->owner))
        next = w->owner;
    for (HWND h : s.topLevels) {
        if (next)
            break;
        if (h != leaving && CanTakeActivation(h))
            next = h;
    }
    if (next)
        SetActiveWindow(next);
    else
        Deactivate();
}

} // namespace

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
        if (!w->parent) {
            CurrentHost().WindowHidden(hwnd);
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
        if (!w->parent)
            CurrentHost().WindowShown(hwnd);
    }
    // A host with a display minimizes or restores its own window to match;
    // it hears of the new state after the window is shown, since a window
    // can only be minimized once it is on the screen.
    if (const bool minimized = (w->style & WS_MINIMIZE) != 0; !w->parent && minimized != wasMinimized) {
        if (minimized)
            CurrentHost().WindowMinimized(hwnd);
        else
            CurrentHost().WindowRestored(hwnd);
    }
    if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_RESTORE) {
        RECT client;
        GetClientRect(hwnd, &client);
        SendMessage(hwnd, WM_SIZE, command == SW_RESTORE ? 0 : 1, MAKELPARAM(client.right, client.bottom));
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    if (!w->parent && (command == SW_SHOW || command == SW_SHOWNORMAL || command == SW_RESTORE))
        SetActiveWindow(hwnd);
    return wasVisible;
}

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

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return FALSE;
    const BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable == !wasDisabled)
        return wasDisabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        ThreadState& s = State();
        if (s.focus == hwnd)
            SetFocus(nullptr);
        if (s.capture && (s.capture == hwnd || IsChild(hwnd, s.capture)))
            ReleaseCapture();
    }
    SendMessage(hwnd, WM_ENABLE, enable ? 1u : 0u, 0);
    InvalidateRect(hwnd, nullptr, TRUE);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

HWND SetFocus(HWND hwnd)
{
    ThreadState& s = State();
    const HWND old = s.focus;
    if (!hwnd) {
        s.focus = nullptr;
        if (old)
            SendMessage(old, WM_KILLFOCUS, 0, 0);
        return old;
    }
    if (!IsWindow(hwnd))
        return nullptr;
    const HWND top = TopLevelOf(hwnd);
    if (s.active != top)
        SetActiveWindow(top);
    if (s.focus == hwnd || !IsWindow(hwnd))
        return old;
    const HWND previous = s.focus;
    s.focus = hwnd;
    if (previous)
        SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (s.focus == hwnd)
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return old;
}

HWND GetFocus() { return State().focus; }

HWND SetActiveWindow(HWND hwnd)
{
    ThreadState& s = State();
    hwnd = TopLevelOf(hwnd);
    const HWND old = s.active;
    if (!hwnd || hwnd == old)
        return old;
    if (old) {
        // The window being left learns it first, while it still has the focus,
        // so that a dialog can remember which control had it.
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
        if (s.focus && TopLevelOf(s.focus) == old)
            SetFocus(nullptr);
    }
    s.active = hwnd;
    for (WindowRecord* w = FindWindowRecord(hwnd); w && w->owner;) {
        WindowRecord* owner = FindWindowRecord(w->owner);
        if (owner)
            owner->lastActivePopup = hwnd;
        w = owner;
    }
    auto& z = s.topLevels;
    std::erase(z, hwnd);
    z.insert(z.begin(), hwnd);
    SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
    SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
    return old;
}

void DeactivateThread() { Deactivate(); }

HWND GetActiveWindow() { return State().active; }

HWND GetLastActivePopup(HWND owner)
{
    // The window owned by `owner`, directly or through other owned windows,
    // that was active last, while it is still there to take input. A tip or
    // a dropped list is never active, so it is never the answer.
    const WindowRecord* o = FindWindowRecord(owner);
    if (!o)
        return nullptr;
    const HWND popup = o->lastActivePopup;
    if (!popup || popup == owner || !IsWindowVisible(popup) || !IsWindowEnabled(popup))
        return owner;
    for (const WindowRecord* w = FindWindowRecord(popup); w && w->owner; w = FindWindowRecord(w->owner))
        if (w->owner == owner)
            return popup;
    return owner;
}

HWND SetCapture(HWND hwnd)
{
    ThreadState& s = State();
    const HWND old = s.capture;
    s.capture = hwnd;
    if (old && old != hwnd)
        SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture()
{
    ThreadState& s = State();
    const HWND old = s.capture;
    s.capture = nullptr;
    if (old)
        SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() { return State().capture; }

BOOL GetCursorPos(POINT* point)
{
    *point = State().cursor;
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL erase)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return FALSE;
    w->needsPaint = true;
    w->needsErase = w->needsErase || erase;
    for (HWND child : w->children)
        InvalidateRect(child, nullptr, erase);
    return TRUE;
}

BOOL ValidateWindow(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return FALSE;
    w->needsPaint = false;
    w->needsErase = false;
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return FALSE;
    if (w->needsPaint && IsWindowVisible(hwnd))
        SendMessage(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}
