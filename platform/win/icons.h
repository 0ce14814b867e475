#pragma once

// Icons: a handle stands for an image of the paint layer's Icon type. Icons
// come from the program's resources or from the platform's own stock, and
// are never released.

#include "platform/win/win_types.h"

class Icon;

inline constexpr unsigned IDI_EXCLAMATION = 32515;

// Icon resource `name` (MAKEINTRESOURCE(id)) of the program, or one of the
// platform's icons (IDI_EXCLAMATION) when `instance` is null; null if none.
HICON LoadIcon(HINSTANCE instance, const char* name);
HICON IconHandleOf(const Icon& icon);
const Icon* IconOfHandle(HICON icon);

// Draws an icon with its top-left corner at x, y of a paint context.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
