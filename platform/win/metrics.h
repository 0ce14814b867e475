#pragma once

#include "platform/win/win_types.h"

// The display's density in dots per inch, one for the whole process (96
// until the host sets it). The host sets it before it makes any window;
// every size of the look and every font follows it.
void SetDisplayDpi(int dpi);
int GetDisplayDpi();

int GetSystemMetrics(int index);

// The widths of a top-level window's frame, caption and menu bar around its
// client area, as its styles ask for them.
RECT NonClientInsets(DWORD style, DWORD exStyle, bool hasMenu);
// The same for a window as it is now: only its menu bar where the desktop
// draws its frame.
RECT NonClientInsetsOfWindow(HWND hwnd);
