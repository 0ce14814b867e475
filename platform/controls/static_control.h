/*
 * Keeps the icon handle that STM_SETICON stores and painting reads back.
 */
#pragma once

#include "platform/win/class_names.h"
#include "platform/win/window_extra.h"

struct StaticState : WindowExtra {
    HICON icon = nullptr;
};

LRESULT StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
