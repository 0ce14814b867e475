#pragma once

#include "platform/win/class_names.h"
#include "platform/win/window_extra.h"

// The state of a button that painting reads: push buttons, radio buttons and
// group boxes share it.
struct ButtonState : WindowExtra {
    bool checked = false;
    bool pressed = false;  // drawn pushed in: the mouse or Space is holding it
    bool focused = false;
    bool tracking = false; // the mouse went down on it and has not come up
    bool spaceDown = false;
};

LRESULT ButtonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
