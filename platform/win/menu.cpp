// Menus as data: items, submenus, states, the system menu of each window,
// and loading a menu resource.

#include "platform/win/menu.h"

#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/resources.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "platform/win/window_state.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// Menus live as records in the thread's state, found by handle, and the functions here look the
// handle up first, so an unknown one gives a null, empty or failure result. Items are reached
// through one search, either by position in a single menu or by command identifier through its
// submenus. Templates and the system menu are both built with AppendMenu. The system menu is made
// per window on first request and has its greyed states set again on later requests.
MenuRecord* Find(HMENU menu)
{
    auto& menus = State().menus;
    auto it = menus.find(menu);
    return it == menus.end() ? nullptr : it->second.get();
}

// By command the search goes depth first into submenus and returns the first match. The pointer
// leads into the menu's item vector, so it must not be kept across an AppendMenu to that menu.
MenuItem* FindItem(HMENU menu, UINT item, UINT flags)
{
    MenuRecord* m = Find(menu);
    if (!m)
        return nullptr;
    // A negative position cast to UINT becomes a huge number and fails this range test, so callers
    // need no check of their own.
    if (flags & MF_BYPOSITION)
        return item < m->items.size() ? &m->items[item] : nullptr;
    for (MenuItem& i : m->items) {
        // Submenus and separators carry no command, so a search for identifier 0 does not stop at
        // a separator.
        if (!(i.flags & (MF_POPUP | MF_SEPARATOR)) && i.id == item)
            return &i;
        if (i.submenu)
            if (MenuItem* inner = FindItem(i.submenu, item, flags))
                return inner;
    }
    return nullptr;
}

struct StandardItem {
    UINT id;
    std::string_view text;
};

// Identifier 0 marks the separator.
constexpr StandardItem kSystemItems[] = {
    {SC_RESTORE, "&Restore"}, {SC_MOVE, "&Move"},     {SC_SIZE, "&Size"},
    {SC_MINIMIZE, "Mi&nimize"}, {SC_MAXIMIZE, "Ma&ximize"}, {0, ""}, {SC_CLOSE, "&Close\tAlt+F4"},
};

// The items that the window's styles and state allow: a minimized window
// can only be restored or closed, and only a sizing frame can be sized.
void RefreshSystemMenu(HWND hwnd, HMENU menu)
{
    const DWORD style = GetStyle(hwnd);
    const bool minimized = IsIconic(hwnd);
    // MF_ENABLED is 0, so enabling clears the grey bits. Without MF_BYPOSITION the identifier is
    // searched as a command.
    auto set = [menu](UINT id, bool enabled) { EnableMenuItem(menu, id, enabled ? MF_ENABLED : MF_GRAYED); };
    set(SC_RESTORE, minimized);
    set(SC_MOVE, !minimized);
    set(SC_SIZE, (style & WS_THICKFRAME) && !minimized);
    set(SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !minimized);
    set(SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) != 0);
    set(SC_CLOSE, true);
}

} // namespace

HMENU CreateMenu()
{
    ThreadState& s = State();
    // The handle is a counter value cast to a pointer type, not the record's address, and must not
    // be dereferenced.
    const auto handle = reinterpret_cast<HMENU>(s.nextMenu++);
    s.menus.emplace(handle, std::make_unique<MenuRecord>());
    return handle;
}

HMENU CreatePopupMenu() { return CreateMenu(); }

// A menu owns its submenus: they are destroyed before the record that lists them is erased. Each
// record is its own allocation, so erasing a submenu leaves `m` valid.
BOOL DestroyMenu(HMENU menu)
{
    MenuRecord* m = Find(menu);
    if (!m)
        return FALSE;
    for (const MenuItem& i : m->items)
        if (i.submenu)
            DestroyMenu(i.submenu);
    State().menus.erase(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return Find(menu) ? TRUE : FALSE; }

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrSubmenu, std::string_view text)
{
    MenuRecord* m = Find(menu);
    if (!m)
        return FALSE;
    MenuItem item;
    // MF_END only ends a level of a template; stripped here, it does not show up in GetMenuState.
    item.flags = flags & ~MF_END;
    if (flags & MF_POPUP)
        item.submenu = reinterpret_cast<HMENU>(idOrSubmenu);
    else if (!(flags & MF_SEPARATOR))
        item.id = idOrSubmenu;
    if (!(flags & MF_SEPARATOR))
        item.text = std::string(text);
    m->items.push_back(std::move(item));
    return TRUE;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    MenuItem* i = FindItem(menu, item, flags);
    if (!i)
        return -1;
    // The result is the earlier state, not success: 0 for an enabled item, 1 for a greyed one, -1
    // for a missing one.
    const UINT old = i->flags & (MF_GRAYED | MF_DISABLED);
    i->flags = (i->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(old);
}

int GetMenuItemCount(HMENU menu)
{
    MenuRecord* m = Find(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    MenuItem* i = FindItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
    if (!i || i->submenu)
        return 0xFFFFFFFF;
    return static_cast<UINT>(i->id);
}

HMENU GetSubMenu(HMENU menu, int position)
{
    MenuItem* i = FindItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
    return i ? i->submenu : nullptr;
}

std::string GetMenuString(HMENU menu, UINT item, UINT flags)
{
    MenuItem* i = FindItem(menu, item, flags);
    return i ? i->text : std::string();
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    MenuItem* i = FindItem(menu, item, flags);
    return i ? i->flags : 0xFFFFFFFF;
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert)
{
    if (!IsWindow(hwnd) || !(GetStyle(hwnd) & WS_SYSMENU))
        return nullptr;
    auto& menus = State().systemMenus;
    std::erase_if(menus, [](const auto& entry) { return !IsWindow(entry.first); });
    auto it = menus.find(hwnd);
    // Reverting destroys the window's copy and returns null; the next request builds a standard
    // one.
    if (revert) {
        if (it != menus.end()) {
            DestroyMenu(it->second);
            menus.erase(it);
        }
        return nullptr;
    }
    if (it == menus.end()) {
        const HMENU menu = CreatePopupMenu();
        for (const StandardItem& item : kSystemItems)
            AppendMenu(menu, item.id ? MF_STRING : MF_SEPARATOR, item.id, item.text);
        it = menus.emplace(hwnd, menu).first;
    }
    // This runs on each request, so greying that a caller applied to the standard items is
    // overwritten.
    RefreshSystemMenu(hwnd, it->second);
    return it->second;
}

std::vector<MenuItemLook> MenuItemsOf(HMENU menu)
{
    std::vector<MenuItemLook> looks;
    if (const MenuRecord* m = Find(menu))
        for (const MenuItem& i : m->items)
            looks.push_back({i.text, (i.flags & MF_SEPARATOR) != 0, (i.flags & (MF_GRAYED | MF_DISABLED)) != 0});
    return looks;
}

int MenuBarHighlight(HWND hwnd)
{
    const WindowRecord* w = FindWindowRecord(hwnd);
    return w ? w->menuBarHighlight : -1;
}

void SetMenuBarHighlight(HWND hwnd, int index)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    // An unchanged index costs no redraw, so callers may set it freely.
    if (!w || w->menuBarHighlight == index)
        return;
    w->menuBarHighlight = index;
    // The bar is part of the frame: only the frame is drawn again.
    RedrawFrame(hwnd);
}

HMENU GetMenu(HWND hwnd)
{
    const WindowRecord* w = FindWindowRecord(hwnd);
    return w && !w->parent ? w->menu : nullptr;
}

namespace {

// Reads one level of a menu template into `menu`, from item `n` up to the
// level's MF_END; returns the index after it.
std::size_t LoadLevel(const MenuTemplate& t, std::size_t n, HMENU menu)
{
    // With items 0 (MF_POPUP), 1, 2 (MF_END), 3 (MF_END), the inner call reads 1 and 2 and returns
    // 3; the outer call goes on at 3 and ends. The count ends a level that lacks its MF_END.
    while (n < t.count) {
        const MenuTemplateItem& item = t.items[n++];
        if (item.flags & MF_POPUP) {
            const HMENU sub = CreatePopupMenu();
            n = LoadLevel(t, n, sub);
            AppendMenu(menu, item.flags, reinterpret_cast<UINT_PTR>(sub), item.text);
        } else {
            AppendMenu(menu, item.flags, item.id, item.text);
        }
        // Tested after the submenu is read, so a last item that is itself a submenu still has its
        // items consumed.
        if (item.flags & MF_END)
            break;
    }
    return n;
}

} // namespace

HMENU LoadMenuIndirect(const MenuTemplate& t)
{
    const HMENU menu = CreateMenu();
    LoadLevel(t, 0, menu);
    return menu;
}

HMENU LoadMenuResource(UINT id)
{
    const MenuTemplate* t = FindMenuResource(id);
    return t ? LoadMenuIndirect(*t) : nullptr;
}
