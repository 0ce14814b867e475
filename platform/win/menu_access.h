#pragma once

// What assistive technology may ask of the menus and of the frame that
// holds the menu bar, beside the menu data of menu.h: where the bar, its
// items and an open menu's items are, which bar item is lit, and how to open
// the bar as the keyboard does.
//
// platform/accessibility relies on these, and on nothing else of the frame
// or the menu loop: accessible_description.cpp places the menus' accessible
// objects and tells which is selected, accessible_tree.cpp finds the item
// under a point, and accessible_actions.cpp opens a menu when a reader asks
// for it. They are the model's own too (the frame's painting and hit tests,
// the menu loop); a change to what they mean is a change to what screen
// readers are told, and its tests are in tests/platform/accessibility.

#include "platform/win/win_types.h"

// Where the parts of a top-level window's frame lie, in the window's own
// coordinates (0, 0 is its top left).
struct NonClientLayout {
    int frame = 0;
    RECT caption;    // empty without WS_CAPTION
    RECT systemIcon; // empty without WS_SYSMENU
    RECT minimizeButton, maximizeButton, closeButton; // empty when absent
    RECT menuBar;    // empty without a menu
    RECT client;
};
NonClientLayout LayoutNonClient(HWND topLevel);

// The rectangle of a menu bar item in window coordinates; empty if none.
RECT MenuBarItemRect(HWND topLevel, int index);
// The menu bar item at a point in window coordinates, or -1.
int MenuBarItemAt(HWND topLevel, POINT windowPoint);
// The item of the window's menu bar that is lit (the menus' keyboard or
// mouse is on it), or -1.
int MenuBarHighlight(HWND hwnd);

// The rectangle of item `index` of an open popup menu window, in its own
// coordinates.
RECT PopupMenuItemRect(HWND popup, int index);

// Opens the menu bar of `owner` at bar item `index` (-1: the bar is entered
// without an item open, as by Alt or F10). `keyboard` highlights the first
// item of an opened menu, as the keyboard does. It returns when the menus
// close.
void RunMenuBar(HWND owner, int index, bool open, bool keyboard);
