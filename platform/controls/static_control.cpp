// Static text and icons. Statics take no input: the mouse passes through
// them unless they ask to be told of clicks.

#include "platform/controls/static_control.h"

#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

LRESULT StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        SetWindowExtra(hwnd, std::make_unique<StaticState>());
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    StaticState* s = WindowExtraOf<StaticState>(hwnd);
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_NCHITTEST:
        return (GetStyle(hwnd) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case STM_SETICON:
    case WM_SETICON: {
        if (!s)
            return 0;
        HICON old = s->icon;
        s->icon = message == STM_SETICON ? reinterpret_cast<HICON>(wParam) : reinterpret_cast<HICON>(lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
        return s ? reinterpret_cast<LRESULT>(s->icon) : 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
