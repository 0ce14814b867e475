#pragma once

#include "platform/win/win_types.h"

// What a top-level window is to the desktop.
enum class WindowKind {
    Main,         // a window of its own, with a task-bar entry
    Dialog,       // a dialog box over its owner
    MessageBox,   // a message box over its owner
    PopupMenu,    // a menu: over everything, no activation
    DropDownList, // a combo box's list: over everything, no activation
    ToolTip,      // a tip: over everything, no activation, no input
};

// What a top-level window is to the desktop, as its maker knows it: a
// message box, a menu, a list, a tip. Others are main windows, or dialogs
// when they have an owner. The host hears of it in the window's
// description (host.h).
void SetWindowKind(HWND hwnd, WindowKind kind);
WindowKind GetWindowKind(HWND hwnd);
// What a popup opens beside, on the screen: a combo box's field, a menu's
// item on the bar. A desktop that places popups itself (Wayland) keeps the
// popup beside it, flipped to the other side where there is no room.
void SetWindowAnchor(HWND popup, RECT screen);
