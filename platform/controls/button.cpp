// Push buttons, automatic radio buttons and group boxes: the behaviour of
// each message as a new state and notifications. Painting only reads the
// state.

#include "platform/controls/button.h"

#include "platform/controls/control.h"
#include "platform/dialog/dialog_group.h"

#include "platform/paint/classic_style.h"
#include "platform/paint/font_cache.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace {

// The type bits hold one value, not a set of flags, so types are compared with == and never tested
// bit by bit.
DWORD TypeOf(HWND hwnd) { return GetStyle(hwnd) & BS_TYPEMASK; }

bool IsRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool IsPush(DWORD type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON; }

// Repaints only on a real change, so mouse moves during a press and repeated key-downs cost
// nothing.
void SetPressed(HWND hwnd, ButtonState& s, bool pressed)
{
    if (s.pressed != pressed) {
        s.pressed = pressed;
        InvalidateRect(hwnd, nullptr, FALSE);
    }
}

// An automatic radio button unchecks the other automatic radio buttons of
// its group.
void UncheckOthersInGroup(HWND hwnd)
{
    // The others are sent BM_SETCHECK, which neither notifies the parent of a click nor looks at
    // the group, so this does not set off further rounds of unchecking.
    for (const HWND c : DialogGroupOf(hwnd))
        if (c != hwnd && GetClassName(c) == kButtonClassName && TypeOf(c) == BS_AUTORADIOBUTTON)
            SendMessage(c, BM_SETCHECK, BST_UNCHECKED, 0);
}

// The check marks change before the parent hears BN_CLICKED, so its handler reads the new state.
// Nothing touches the button afterwards, as that handler may destroy it.
void Clicked(HWND hwnd)
{
    const DWORD type = TypeOf(hwnd);
    if (type == BS_AUTORADIOBUTTON) {
        SendMessage(hwnd, BM_SETCHECK, BST_CHECKED, 0);
        UncheckOthersInGroup(hwnd);
    } else if (type == BS_AUTOCHECKBOX) {
        SendMessage(hwnd, BM_SETCHECK, SendMessage(hwnd, BM_GETCHECK) ? BST_UNCHECKED : BST_CHECKED, 0);
    }
    NotifyParent(hwnd, BN_CLICKED);
}

bool Inside(HWND hwnd, LPARAM lParam)
{
    RECT client;
    GetClientRect(hwnd, &client);
    return client.Contains(PointOf(lParam));
}

void PaintButton(HWND hwnd, const ButtonState& s)
{
    PaintScope paint(hwnd);
    Painter& painter = paint.Painter();
    const Rect rect = paint.ClientRect();
    const std::string text = GetWindowText(hwnd);
    const Font& font = FontCache::DialogFont();
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    // The type is read from the style at each paint, so BM_SETSTYLE needs only a repaint to change
    // the look.
    const DWORD type = TypeOf(hwnd);
    if (type == BS_GROUPBOX)
        ClassicStyle::PaintGroupBox(painter, rect, text, font, enabled);
    else if (IsRadio(type))
        ClassicStyle::PaintRadioButton(painter, rect, text, font, {s.checked, s.pressed, s.focused, enabled});
    else
        ClassicStyle::PaintPushButton(painter, rect, text, font,
                                      {s.pressed, type == BS_DEFPUSHBUTTON, s.focused, enabled});
}

} // namespace

LRESULT ButtonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ButtonState* s = ControlState<ButtonState>(hwnd, message, lParam);
    if (!s || message == WM_NCCREATE)
        return DefWindowProc(hwnd, message, wParam, lParam);
    const DWORD type = TypeOf(hwnd);
    const bool groupBox = type == BS_GROUPBOX;

    switch (message) {
    case WM_GETDLGCODE:
        if (groupBox)
            return DLGC_STATIC;
        if (type == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type == BS_PUSHBUTTON)
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (IsRadio(type))
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        return DLGC_BUTTON;
    case WM_NCHITTEST:
        // A group box lets the mouse through to the controls it surrounds.
        return groupBox ? HTTRANSPARENT : HTCLIENT;
    case WM_LBUTTONDOWN:
    // The second press of a double click counts as an ordinary press, so quick clicking loses
    // none.
    case WM_LBUTTONDBLCLK:
        if (groupBox)
            return 0;
        SetFocus(hwnd);
        SetCapture(hwnd);
        // Moving the focus runs other windows' handlers, which may destroy this button, so the
        // state is looked up again before use.
        s = WindowExtraOf<ButtonState>(hwnd);
        if (!s)
            return 0;
        s->tracking = true;
        SetPressed(hwnd, *s, true);
        return 0;
    case WM_MOUSEMOVE:
        // With the mouse captured, moves arrive from outside the button too: dragging off lets it
        // up and dragging back pushes it in again.
        if (s->tracking)
            SetPressed(hwnd, *s, Inside(hwnd, lParam));
        return 0;
    case WM_LBUTTONUP:
        if (s->tracking) {
            const bool click = Inside(hwnd, lParam);
            // Tracking ends before the capture is released, so the WM_CAPTURECHANGED that follows
            // finds no press to cancel. Clicked comes last because `s` may be gone after it.
            s->tracking = false;
            SetPressed(hwnd, *s, false);
            ReleaseCapture();
            if (click)
                Clicked(hwnd);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Capture lost in mid-press cancels the press without a click.
        if (s->tracking) {
            s->tracking = false;
            SetPressed(hwnd, *s, false);
        }
        return 0;
    case WM_KEYDOWN:
        // Space is ignored while the mouse holds the button, so one press cannot end in two
        // clicks.
        if (wParam == VK_SPACE && !groupBox && !s->tracking) {
            s->spaceDown = true;
            SetPressed(hwnd, *s, true);
        }
        return 0;
    case WM_KEYUP:
        // Only a Space that went down here clicks; one pressed in another control and released
        // here does nothing.
        if (wParam == VK_SPACE && s->spaceDown) {
            s->spaceDown = false;
            SetPressed(hwnd, *s, false);
            Clicked(hwnd);
        }
        return 0;
    case WM_SETFOCUS:
        s->focused = true;
        InvalidateRect(hwnd, nullptr, FALSE);
        // Tells the parent which window has the focus now: this button here, and the window taking
        // over, from wParam, in WM_KILLFOCUS.
        if (IsPush(type))
            SendMessage(GetParent(hwnd), DM_FOCUSMOVED, reinterpret_cast<WPARAM>(hwnd), 0);
        return 0;
    case WM_KILLFOCUS:
        s->focused = false;
        InvalidateRect(hwnd, nullptr, FALSE);
        if (IsPush(type))
            SendMessage(GetParent(hwnd), DM_FOCUSMOVED, wParam, 0);
        // The parent's handler may have destroyed the button, so the state is fetched again.
        if (!(s = WindowExtraOf<ButtonState>(hwnd)))
            return 0;
        // Leaving with Space held drops the press, so a later key-up does not click. Releasing the
        // capture cancels a mouse press in the same way, through WM_CAPTURECHANGED.
        s->spaceDown = false;
        SetPressed(hwnd, *s, false);
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    case BM_CLICK:
        // A click sent by a program skips the pressed look and does nothing on a disabled button.
        if (!groupBox && IsWindowEnabled(hwnd))
            Clicked(hwnd);
        return 0;
    case BM_GETCHECK:
        return s->checked ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
        // Any value but BST_UNCHECKED counts as checked. Setting the same state again neither
        // repaints nor raises an accessibility event.
        if (s->checked != (wParam != BST_UNCHECKED)) {
            s->checked = wParam != BST_UNCHECKED;
            InvalidateRect(hwnd, nullptr, FALSE);
            NotifyWinEvent(EVENT_OBJECT_STATECHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
        }
        return 0;
    case BM_GETSTATE:
        return (s->checked ? BST_CHECKED : 0) | (s->pressed ? BST_PUSHED : 0) | (s->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
        // Changes only the look: neither `tracking` nor `spaceDown` is set, so no click follows
        // from it.
        SetPressed(hwnd, *s, wParam != 0);
        return 0;
    case BM_SETSTYLE:
        // Only a button that is a push button now can change type, and just the type bits are
        // replaced; the other style bits stay.
        if (IsPush(type)) {
            SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<std::intptr_t>((GetStyle(hwnd) & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case WM_ENABLE:
        // The enabled state is not kept in ButtonState but asked for while painting, so a repaint
        // is enough.
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        // A group box is drawn over the controls inside it: it erases nothing.
        return groupBox ? 1 : DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT:
        PaintButton(hwnd, *s);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
