#pragma once

// Menus: a menu bar, popup menus and each window's system menu, as data,
// and the modal run of a popup menu.

#include "platform/paint/classic_style.h"
#include "platform/win/menu_access.h"
#include "platform/win/win_types.h"

#include <string>
#include <string_view>
#include <vector>

inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_END = 0x0080;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;

inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

// Appends an item: a command (MF_STRING with its identifier), a submenu
// (MF_POPUP with the submenu's handle as identifier) or a separator.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrSubmenu, std::string_view text);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);

int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position); // -1 for a submenu or a missing item
HMENU GetSubMenu(HMENU menu, int position);
std::string GetMenuString(HMENU menu, UINT item, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags); // 0xFFFFFFFF for a missing item

// The window's own copy of the system menu, made on first request with the
// standard items greyed as the window's styles and state require.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
HMENU GetMenu(HWND hwnd);
// The items of a menu as painting shows them; their texts stay valid while
// the menu is not changed.
std::vector<MenuItemLook> MenuItemsOf(HMENU menu);
// Lights an item of the window's menu bar (-1: none) and redraws the frame;
// MenuBarHighlight (menu_access.h) tells which is lit.
void SetMenuBarHighlight(HWND hwnd, int index);

// Shows a popup menu at a point on the screen and runs it until the user
// chooses an item or dismisses it. With TPM_RETURNCMD the chosen identifier
// is returned (0 for none) and nothing is sent; otherwise the choice goes to
// `owner` as WM_COMMAND.
int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner);

// Our in-code form of a standard menu resource: items in order; an item
// with MF_POPUP is followed by its submenu's items, and the last item of
// every level carries MF_END.
struct MenuTemplateItem {
    WORD flags = 0;
    WORD id = 0; // for MF_POPUP items, none
    std::string_view text;
};

struct MenuTemplate {
    WORD version = 0;
    WORD headerSize = 0;
    const MenuTemplateItem* items = nullptr;
    std::size_t count = 0;
};

HMENU LoadMenuIndirect(const MenuTemplate& menuTemplate);
// The menu resource `id` of the program, or null.
HMENU LoadMenuResource(UINT id);
