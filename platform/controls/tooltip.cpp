#include "platform/controls/tooltip.h"

#include "platform/win/message.h"

LRESULT ToolTipWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, message, wParam, lParam);
}
