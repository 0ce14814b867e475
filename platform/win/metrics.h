#pragma once

#include "platform/win/win_types.h"

int GetSystemMetrics(int index);

// The widths of a top-level window's frame, caption and menu bar around its
// client area, as its styles ask for them.
RECT NonClientInsets(DWORD style, DWORD exStyle, bool hasMenu);
