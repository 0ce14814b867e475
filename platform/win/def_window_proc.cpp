// What a window does with a message that its own procedure leaves alone.

#include "platform/win/cursor.h"
#include "platform/win/menu.h"
#include "platform/win/menu_loop.h"
#include "platform/win/message.h"
#include "platform/win/mnemonic.h"
#include "platform/win/move_size.h"
#include "platform/win/nonclient.h"
#include "platform/win/paint.h"
#include "platform/paint/painter.h"
#include "platform/paint/system_colors.h"
#include "platform/win/messages.h"
#include "platform/win/text_buffer.h"
#include "platform/win/win_event.h"
#include "platform/win/window.h"
#include "platform/win/window_state.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

namespace {

HWND TopLevel(HWND hwnd) { return TopLevelOf(hwnd); }


POINT ScreenPointOf(LPARAM point) { return {GET_X_LPARAM(point), GET_Y_LPARAM(point)}; }

// Unpacks a packed screen point and makes it relative to the window's top left corner, frame
// included: x 130 over a window whose left is 100 gives 30. The coordinates are signed, so points
// left of or above the screen origin work too.
POINT WindowPointOf(HWND hwnd, LPARAM screenPoint)
{
    RECT window;
    GetWindowRect(hwnd, &window);
    return {GET_X_LPARAM(screenPoint) - window.left, GET_Y_LPARAM(screenPoint) - window.top};
}

// Carries out SC_KEYMENU. A space opens the system menu even without a menu bar, zero enters the
// bar at its first item, and a letter goes to the first item with that mnemonic. A letter that
// matches no item does nothing.
void KeyMenu(HWND hwnd, char key)
{
    if (key == ' ') {
        RunSystemMenu(hwnd, true);
        return;
    }
    const HMENU bar = GetMenu(hwnd);
    if (!bar)
        return;
    if (key == 0) {
        RunMenuBar(hwnd, 0, false, true);
        return;
    }
    // The cast to unsigned char keeps tolower defined for negative chars. Only the typed key is
    // folded here, so a match relies on MnemonicOf giving lower case.
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(key)));
    for (int i = 0; i < GetMenuItemCount(bar); ++i)
        if (MnemonicOf(GetMenuString(bar, static_cast<UINT>(i), MF_BYPOSITION)) == letter) {
            RunMenuBar(hwnd, i, true, true);
            return;
        }
}

} // namespace

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return 0;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CANCELMODE:
        // Whatever this window was doing with the mouse ends.
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        InvalidateRect(hwnd, nullptr, TRUE);
        MarkDescriptionChanged(hwnd);
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hwnd, OBJID_WINDOW, CHILDID_SELF);
        return TRUE;
    case WM_GETTEXT:
        return CopyTextToBuffer(w->text, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND: {
        const HDC dc = reinterpret_cast<HDC>(wParam);
        if (!dc)
            return 0;
        RECT client;
        GetClientRect(hwnd, &client);
        PainterOf(dc).FillRect({0, 0, client.right, client.bottom}, SystemColor::ButtonFace);
        return 1;
    }
    case WM_NCPAINT:
        if (!w->parent && wParam)
            PaintNonClient(hwnd, PainterOf(reinterpret_cast<HDC>(wParam)));
        return 0;
    case WM_GETICON:
        return reinterpret_cast<LRESULT>(w->icons[wParam == ICON_BIG ? 1 : 0]);
    case WM_NCHITTEST:
        return w->parent ? HTCLIENT : NonClientHitTest(hwnd, WindowPointOf(hwnd, lParam));
    case WM_NCLBUTTONDOWN:
        switch (wParam) {
        case HTMENU:
            RunMenuBar(hwnd, MenuBarItemAt(hwnd, WindowPointOf(hwnd, lParam)), true, false);
            break;
        case HTSYSMENU:
            RunSystemMenu(hwnd, false);
            break;
        case HTCLOSE:
        case HTMINBUTTON:
        case HTMAXBUTTON:
            State().pressedCaptionButton = {hwnd, static_cast<LRESULT>(wParam)};
            break;
        case HTCAPTION:
            // A press on the caption moves the window; one on the sizing
            // border sizes it from that edge. Both go through the window's
            // own system command, as the keyboard's Move and Size do.
            SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
            break;
        default:
            if (static_cast<LRESULT>(wParam) >= HTLEFT && static_cast<LRESULT>(wParam) <= HTBOTTOMRIGHT &&
                (GetStyle(hwnd) & WS_THICKFRAME))
                SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE | (wParam - HTLEFT + WMSZ_LEFT), lParam);
            break;
        }
        return 0;
    case WM_NCLBUTTONUP: {
        const auto pressed = std::exchange(State().pressedCaptionButton, {});
        if (pressed.hwnd != hwnd || pressed.hit != static_cast<LRESULT>(wParam))
            return 0;
        if (wParam == HTCLOSE)
            PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        else if (wParam == HTMINBUTTON)
            PostMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        return 0;
    }
    case WM_SETCURSOR: {
        // The parent may choose the shape over its children first; a window
        // asked about a child's part leaves the child to choose.
        if (w->parent && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        if (reinterpret_cast<HWND>(wParam) != hwnd)
            return FALSE;
        const auto hit = static_cast<LRESULT>(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))));
        const HCURSOR classCursor = FindWindowRecord(hwnd)->windowClass->cursor;
        SetCursor(hit == HTCLIENT && classCursor ? classCursor : CursorOfShape(CursorShapeForHitTest(hit)));
        return TRUE;
    }
    case WM_NCACTIVATE:
        w->frameActive = wParam != FALSE;
        RedrawFrame(hwnd);
        return TRUE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(hwnd)) {
            const HWND focus = GetFocus();
            if (focus != hwnd && !IsChild(hwnd, focus))
                SetFocus(hwnd);
        }
        return 0;
    case WM_SETICON: {
        const std::size_t which = wParam == ICON_BIG ? 1 : 0;
        HICON old = w->icons[which];
        w->icons[which] = reinterpret_cast<HICON>(lParam);
        if (!w->parent) {
            InvalidateRect(hwnd, nullptr, FALSE);
            MarkDescriptionChanged(hwnd);
        }
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        // By the mouse, lParam holds the press on the screen.
        case SC_MOVE:
            RunMoveSize(hwnd, MoveSizeKind::Move, (wParam & 0x0F) == 0, kEdgeNone, ScreenPointOf(lParam));
            break;
        case SC_SIZE:
            if (GetStyle(hwnd) & WS_THICKFRAME) {
                const WPARAM edge = wParam & 0x0F;
                const unsigned edges = edge >= WMSZ_LEFT && edge <= WMSZ_BOTTOMRIGHT
                                           ? EdgesOfHitTest(static_cast<LRESULT>(edge - WMSZ_LEFT) + HTLEFT)
                                           : kEdgeNone;
                RunMoveSize(hwnd, MoveSizeKind::Size, edges == kEdgeNone, edges, ScreenPointOf(lParam));
            }
            break;
        case SC_KEYMENU: KeyMenu(hwnd, static_cast<char>(lParam)); break;
        default: break;
        }
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && (GetKeyState(static_cast<int>(VK_MENU)) < 0))
            PostMessage(TopLevel(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        else if (wParam == VK_F10)
            SendMessage(TopLevel(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
    case WM_SYSKEYUP:
    case WM_KEYUP:
        if (wParam == VK_MENU && State().altAlone) {
            State().altAlone = false;
            SendMessage(TopLevel(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    case WM_SYSCHAR:
        // Alt with a letter that nothing else took is a menu key for the
        // top-level window.
        return SendMessage(TopLevel(hwnd), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
    }
    return 0;
}
