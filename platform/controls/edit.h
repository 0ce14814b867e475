#pragma once

#include "platform/win/win_types.h"

LRESULT EditWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
