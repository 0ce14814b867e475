#pragma once

// What the accessible objects need to know of the platform's windows: which
// standard class a window is of, and where the parts that are no windows
// of their own (menus, a list's items) come from. Shared by the files of
// this folder only.

#include "platform/accessibility/accessible.h"

#include "platform/win/win_types.h"

#include <optional>
#include <string>

enum class WindowClass { Other, Dialog, Button, Static, Edit, ComboBox, ComboList, PopupMenu, ToolTip };

WindowClass ClassOf(HWND hwnd);

bool IsGroupBox(HWND hwnd);
// The group box that a control lies inside, the innermost one of its
// siblings whose rectangle holds the control's; none for a control in no
// group box. Readers take the controls of a group for the panel's
// children, as toolkits that nest them show them.
HWND EnclosingGroupBox(HWND control);

// The menu of a popup menu window, and, when it is a menu of its owner's
// menu bar, that bar item's index.
HMENU PopupMenuOf(HWND popup);
std::optional<int> BarIndexOfPopup(HWND popup);
// The popup window that shows item `barIndex` of `owner`'s menu bar, if it is open.
HWND OpenPopupOfBarItem(HWND owner, int barIndex);

// The combo box whose list window this is, and the list window of a combo
// box while it is dropped.
HWND ComboOfList(HWND list);
HWND DroppedListOf(HWND combo);

// The parts of a menu address (see AccessibleId).
inline int BarItemOf(LONG child) { return (child & 0xFFFF) - 1; }
inline int MenuItemOf(LONG child) { return ((child >> 16) & 0xFFFF) - 1; }
inline LONG MenuChild(int barItem, int menuItem = -1)
{
    return static_cast<LONG>((barItem + 1) | ((menuItem + 1) << 16));
}

// The items of a drop-down list, in list order, and the chosen one (-1: none).
int ComboItemCount(HWND combo);
std::string ComboItem(HWND combo, int index);
int ComboSelection(HWND combo);
