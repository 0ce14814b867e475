#pragma once

// The modal run of menus: popup menus, the menu bar and the system menu.
// While a menu runs it takes the keyboard and the mouse; timers and painting
// of every window go on. RunMenuBar and PopupMenuItemRect are in
// menu_access.h, with the rest of what assistive technology asks.

#include "platform/win/class_names.h"
#include "platform/win/menu_access.h"
#include "platform/win/window_extra.h"

#include <string>
#include <vector>

// What painting reads of an open popup menu.
struct PopupMenuState : WindowExtra {
    HMENU menu = nullptr;
    int hot = -1; // the highlighted item, -1 for none
};

// Opens `owner`'s system menu under its caption icon.
void RunSystemMenu(HWND owner, bool keyboard);

