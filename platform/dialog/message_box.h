#pragma once

#include "platform/win/win_types.h"

#include <string_view>

// Shows a modal message box owned by the last active popup of `owner`'s
// top-level window, with one OK button and, for MB_ICONEXCLAMATION, the
// exclamation icon. Closed by OK, Enter, Space, Escape or its close box.
// Returns IDOK.
int MessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type);

// The control identifier of a message box's icon, which painting looks for.
inline constexpr int kMessageBoxIconId = 20;
