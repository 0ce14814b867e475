#include "platform/controls/edit.h"

#include "platform/win/message.h"

LRESULT EditWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, message, wParam, lParam);
}
