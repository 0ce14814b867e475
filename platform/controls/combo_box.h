#pragma once

#include "platform/win/win_types.h"

LRESULT ComboBoxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
