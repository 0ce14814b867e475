#pragma once

// The modal run of menus: popup menus, the menu bar and the system menu.
// While a menu runs it takes the keyboard and the mouse; timers and painting
// of every window go on.

#include "platform/win/class_names.h"
#include "platform/win/window_extra.h"

#include <string>
#include <vector>

// What painting reads of an open popup menu.
struct PopupMenuState : WindowExtra {
    HMENU menu = nullptr;
    int hot = -1; // the highlighted item, -1 for none
};

// Opens the menu bar of `owner` at bar item `index` (-1: the bar is entered
// without an item open, as by Alt or F10). `keyboard` highlights the first
// item of an opened menu, as the keyboard does.
void RunMenuBar(HWND owner, int index, bool open, bool keyboard);
// Opens `owner`'s system menu under its caption icon.
void RunSystemMenu(HWND owner, bool keyboard);

// The rectangle of item `index` of an open popup menu window, in its own
// coordinates.
RECT PopupMenuItemRect(HWND popup, int index);

