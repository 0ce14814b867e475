// The keyboard interface of dialogs: Tab and Shift+Tab over tab stops,
// arrows within a group, mnemonics, Enter and Escape. Controls take part by
// answering WM_GETDLGCODE.

#include "platform/dialog/dialog.h"

#include "platform/dialog/dialog_group.h"

#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/mnemonic.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

#include <algorithm>
#include <vector>

namespace {

// Lists the direct children in sibling order, which Tab and the mnemonic search follow. Windows
// nested inside a control are not in it, so the key handlers first turn the message's window into
// a direct child with ControlOf.
std::vector<HWND> ControlsOf(HWND dialog)
{
    std::vector<HWND> controls;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        controls.push_back(c);
    return controls;
}

bool Usable(HWND control) { return IsWindowVisible(control) && IsWindowEnabled(control); }

// The direct child of the dialog that holds `hwnd`.
HWND ControlOf(HWND dialog, HWND hwnd)
{
    // For the dialog itself the climb runs out of parents and gives null, which the key handlers
    // take as having no current control.
    while (hwnd && GetParent(hwnd) != dialog)
        hwnd = GetParent(hwnd);
    return hwnd;
}

LRESULT DialogCode(HWND control, const MSG* msg = nullptr)
{
    // The message goes along so that a control can answer for that very key; without one it
    // describes itself in general.
    return SendMessage(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

bool IsButtonLike(HWND control) { return GetClassName(control) == "Button"; }

void Click(HWND control) { SendMessage(control, BM_CLICK, 0, 0); }

void Command(HWND dialog, int id, HWND control)
{
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), BN_CLICKED),
                reinterpret_cast<LPARAM>(control));
}

bool HandleMnemonic(HWND dialog, HWND from, char typed)
{
    // std::tolower is undefined for a negative char, hence the cast. Only the typed side is
    // lowered here, so a match relies on MnemonicOf giving lower case.
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(typed)));
    const std::vector<HWND> controls = ControlsOf(dialog);
    if (controls.empty() || letter == 0)
        return false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i] == from)
            start = i + 1;
    // The search begins after the current control and comes to it last, so a repeated letter moves
    // on to the next control sharing it. With five controls and the current one at index 3, the
    // order is 4, 0, 1, 2, 3.
    for (std::size_t n = 0; n < controls.size(); ++n) {
        const std::size_t i = (start + n) % controls.size();
        const HWND c = controls[i];
        if (!Usable(c))
            continue;
        const LRESULT code = DialogCode(c);
        const DWORD style = GetStyle(c);
        // Under SS_NOPREFIX an ampersand is plain text and marks no mnemonic. The class is tested
        // too because group boxes also report DLGC_STATIC, and the style bit has this meaning only
        // for statics.
        if ((code & DLGC_STATIC) && GetClassName(c) == "Static" && (style & SS_NOPREFIX))
            continue;
        if (MnemonicOf(GetWindowText(c)) != letter)
            continue;
        if (code & DLGC_STATIC) {
            // A label or group box hands its mnemonic to the control after it.
            if (const HWND target = GetLabelledControl(c)) {
                SetDialogFocus(target);
                return true;
            }
            continue;
        }
        // A push button is clicked without being given the focus here first. Check boxes and radio
        // buttons take the focus and then the click; other controls only take the focus.
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            Click(c);
        } else if (IsButtonLike(c)) {
            SetFocus(c);
            Click(c);
        } else {
            SetDialogFocus(c);
        }
        return true;
    }
    return false;
}

bool HandleKeyDown(HWND dialog, MSG* msg, LRESULT code)
{
    const bool shift = GetKeyState(static_cast<int>(VK_SHIFT)) < 0;
    switch (msg->wParam) {
    case VK_TAB: {
        if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS))
            return false;
        if (const HWND next = GetNextDlgTabItem(dialog, ControlOf(dialog, msg->hwnd), shift))
            SetDialogFocus(next);
        return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS))
            return false;
        const HWND current = ControlOf(dialog, msg->hwnd);
        const BOOL previous = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
        const HWND next = GetNextDlgGroupItem(dialog, current, previous);
        // GetNextDlgGroupItem hands back the current control when no other in the group is usable;
        // the test keeps a lone radio button from being clicked again.
        if (next && next != current) {
            SetFocus(next);
            // Moving onto an automatic radio button checks it, as a click would.
            if ((DialogCode(next) & DLGC_RADIOBUTTON) && (GetStyle(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                Click(next);
        }
        return true;
    }
    case VK_RETURN: {
        if (code & DLGC_WANTALLKEYS)
            return false;
        const HWND current = ControlOf(dialog, msg->hwnd);
        // A focused push button takes Enter ahead of the dialog's default button.
        if ((code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) && current && IsWindowEnabled(current)) {
            Click(current);
            return true;
        }
        const LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
        // Without a default button DM_GETDEFID answers 0, whose high word is not DC_HASDEFID, so
        // Enter falls back to IDOK.
        const int id = HIWORD(static_cast<std::uintptr_t>(def)) == DC_HASDEFID ? LOWORD(static_cast<std::uintptr_t>(def))
                                                                               : IDOK;
        const HWND button = GetDlgItem(dialog, id);
        // A missing button still sends its command, with a null handle. A disabled one sends
        // nothing, yet the key is consumed. Escape follows the same rule.
        if (!button || IsWindowEnabled(button))
            Command(dialog, id, button);
        return true;
    }
    case VK_ESCAPE: {
        if (code & DLGC_WANTALLKEYS)
            return false;
        const HWND button = GetDlgItem(dialog, IDCANCEL);
        if (!button || IsWindowEnabled(button))
            Command(dialog, IDCANCEL, button);
        return true;
    }
    }
    return false;
}

} // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    const std::vector<HWND> controls = ControlsOf(dialog);
    const std::size_t n = controls.size();
    if (n == 0)
        return nullptr;
    std::size_t at = previous ? 0 : n - 1; // so that the first step lands on the first (or last) control
    for (std::size_t i = 0; i < n; ++i)
        if (controls[i] == control)
            at = i;
    for (std::size_t step = 1; step <= n; ++step) {
        // Step n leads back to the start, so a control that is the only usable tab stop finds
        // itself. Going back from index 0 of 4 visits 3, 2, 1, 0.
        const std::size_t i = previous ? (at + n - step % n) % n : (at + step) % n;
        const HWND c = controls[i];
        if ((GetStyle(c) & WS_TABSTOP) && Usable(c))
            return c;
    }
    return nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    if (GetParent(control) != dialog)
        return nullptr;
    const std::vector<HWND> group = DialogGroupOf(control);
    const std::size_t size = group.size();
    const std::size_t at = static_cast<std::size_t>(std::find(group.begin(), group.end(), control) - group.begin());
    for (std::size_t step = 1; step < size; ++step) {
        const HWND c = group[previous ? (at + size - step) % size : (at + step) % size];
        if (Usable(c))
            return c;
    }
    return control;
}

void SetDialogFocus(HWND control)
{
    // Selecting the whole text lets typing replace it. Tab and mnemonics arrive this way, while
    // the arrow keys call SetFocus directly.
    if (DialogCode(control) & DLGC_HASSETSEL)
        SendMessage(control, EM_SETSEL, 0, -1);
    SetFocus(control);
}

BOOL IsDialogMessage(HWND dialog, MSG* msg)
{
    if (!msg->hwnd || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    switch (msg->message) {
    case WM_KEYDOWN:
        return HandleKeyDown(dialog, msg, DialogCode(msg->hwnd, msg)) ? TRUE : FALSE;
    case WM_CHAR: {
        const LRESULT code = DialogCode(msg->hwnd, msg);
        if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS))
            return FALSE;
        // A control that takes no characters lets a letter alone act as a mnemonic.
        const char ch = static_cast<char>(msg->wParam);
        if (static_cast<unsigned char>(ch) < 0x20)
            return FALSE;
        // The result is dropped on purpose of the return below: a letter that matches nothing is
        // still consumed, as the control wanted no characters.
        HandleMnemonic(dialog, ControlOf(dialog, msg->hwnd), ch);
        return TRUE;
    }
    case WM_SYSCHAR:
        // Unlike a bare letter, an Alt combination that matches no mnemonic is left to the caller.
        return HandleMnemonic(dialog, ControlOf(dialog, msg->hwnd), static_cast<char>(msg->wParam)) ? TRUE : FALSE;
    }
    return FALSE;
}
