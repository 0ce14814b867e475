#pragma once

#include "platform/win/win_types.h"

LRESULT ToolTipWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
