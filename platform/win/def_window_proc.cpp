// What a window does with a message that its own procedure leaves alone.

#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "platform/win/window_state.h"

#include <algorithm>
#include <cstring>

namespace {

HWND TopLevel(HWND hwnd) { return TopLevelOf(hwnd); }

} // namespace

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return 0;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case WM_GETTEXT: {
        if (wParam == 0)
            return 0;
        const std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1);
        char* out = reinterpret_cast<char*>(lParam);
        std::memcpy(out, w->text.data(), n);
        out[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_PAINT:
        ValidateWindow(hwnd);
        return 0;
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND:
        return 1;
    case WM_NCHITTEST:
        return HTCLIENT;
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
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        default: break;
        }
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && (GetKeyState(static_cast<int>(VK_MENU)) < 0))
            PostMessage(TopLevel(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSCHAR:
        // Alt with a letter that nothing else took is a menu key for the
        // top-level window.
        if (w->parent)
            return SendMessage(TopLevel(hwnd), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        return 0;
    }
    return 0;
}
