// Keyboard focus, activation and mouse capture.

#include "platform/win/host.h"
#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/win_event.h"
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
    NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, nullptr, OBJID_WINDOW, CHILDID_SELF);
}

} // namespace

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
    if (State().focus == hwnd)
        NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd, OBJID_CLIENT, CHILDID_SELF);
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
    // Raised before WM_ACTIVATE, whose handling may move the focus into the
    // window: a reader hears of the window before the control in it.
    NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, hwnd, OBJID_WINDOW, CHILDID_SELF);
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

