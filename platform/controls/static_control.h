#pragma once

#include "platform/win/window_extra.h"

inline constexpr const char* kStaticClassName = "Static";

struct StaticState : WindowExtra {
    HICON icon = nullptr;
};

LRESULT StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
