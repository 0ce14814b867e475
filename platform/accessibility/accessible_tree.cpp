// The tree of accessible objects: the application, its top-level windows,
// their menu bars and controls, and the parts inside them.
//
//   1. The platform's windows: classes, group boxes, menus, combo boxes
//   2. The tree: what exists, children, parents
//   3. Where the user is: at a point, the focus, the active window
//   4. Events

#include "platform/accessibility/accessible.h"

#include "platform/accessibility/accessible_windows.h"

#include "platform/win/class_names.h"
#include "platform/win/input.h"
#include "platform/win/menu.h"
#include "platform/win/menu_access.h"
#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

#include <algorithm>
#include <utility>

// ---- 1. The platform's windows: classes, group boxes, menus, combo boxes ------------

WindowClass ClassOf(HWND hwnd)
{
    static constexpr std::pair<const char*, WindowClass> kClasses[] = {
        {kButtonClassName, WindowClass::Button},       {kStaticClassName, WindowClass::Static},
        {kEditClassName, WindowClass::Edit},           {kComboBoxClassName, WindowClass::ComboBox},
        {kComboListClassName, WindowClass::ComboList}, {kPopupMenuClassName, WindowClass::PopupMenu},
        {kToolTipClassName, WindowClass::ToolTip},     {kDialogClassName, WindowClass::Dialog},
    };
    // Kept as a std::string so that the comparison is of the characters and not of two pointers.
    // It heeds upper and lower case, and a name not in the table gives Other.
    const std::string name = GetClassName(hwnd);
    for (const auto& [className, cls] : kClasses)
        if (name == className)
            return cls;
    return WindowClass::Other;
}

bool IsGroupBox(HWND hwnd)
{
    return ClassOf(hwnd) == WindowClass::Button && (GetStyle(hwnd) & BS_TYPEMASK) == BS_GROUPBOX;
}

HWND EnclosingGroupBox(HWND control)
{
    if (!(GetStyle(control) & WS_CHILD))
        return nullptr;
    const auto inside = [](const RECT& inner, const RECT& outer) {
        return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
               inner.bottom <= outer.bottom;
    };
    RECT inner;
    GetWindowRect(control, &inner);
    HWND found = nullptr;
    RECT foundRect{};
    for (HWND c = GetWindow(GetParent(control), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        RECT box;
        if (c == control || !IsGroupBox(c) || !GetWindowRect(c, &box) || box == inner || !inside(inner, box))
            continue;
        if (!found || inside(box, foundRect)) {
            found = c;
            foundRect = box;
        }
    }
    return found;
}

// The class is checked before the message is sent, as MN_GETHMENU has a meaning for menu windows
// alone. Other windows give null, which BarIndexOfPopup takes as no menu.
HMENU PopupMenuOf(HWND popup)
{
    return ClassOf(popup) == WindowClass::PopupMenu ? reinterpret_cast<HMENU>(SendMessage(popup, MN_GETHMENU)) : nullptr;
}

// A popup belongs to the bar if its menu is the submenu of one of its owner's bar items. Just that
// level is compared, so a context menu, or a submenu opened from within a menu, gives nullopt.
std::optional<int> BarIndexOfPopup(HWND popup)
{
    const HMENU menu = PopupMenuOf(popup);
    const HMENU bar = GetMenu(GetWindow(popup, GW_OWNER));
    if (!menu || !bar)
        return std::nullopt;
    for (int i = 0; i < GetMenuItemCount(bar); ++i)
        if (GetSubMenu(bar, i) == menu)
            return i;
    return std::nullopt;
}

// The reverse of BarIndexOfPopup, found by asking it about each visible window of this owner. An
// empty optional equals no index, so windows that are no bar menus drop out of the comparison.
HWND OpenPopupOfBarItem(HWND owner, int barIndex)
{
    for (const HWND top : TopLevelWindows())
        if (GetWindow(top, GW_OWNER) == owner && IsWindowVisible(top) && BarIndexOfPopup(top) == barIndex)
            return top;
    return nullptr;
}

HWND ComboOfList(HWND list)
{
    // Left without a value and read after the message has succeeded. The class test stands first,
    // so other windows are not sent the message.
    COMBOBOXINFO info;
    if (ClassOf(list) != WindowClass::ComboList || !SendMessage(list, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)))
        return nullptr;
    return info.hwndCombo;
}

HWND DroppedListOf(HWND combo)
{
    COMBOBOXINFO info;
    // A list that is not dropped ends the search before the second message. The visibility check
    // that follows still matters, since callers treat a window returned here as showing on the
    // screen.
    if (!SendMessage(combo, CB_GETDROPPEDSTATE) || !SendMessage(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)))
        return nullptr;
    return IsWindowVisible(info.hwndList) ? info.hwndList : nullptr;
}

// An error comes back negative and is raised to 0. Windows that are no combo boxes have 0 items as
// well, so AccessibleExists accepts no item number for them.
int ComboItemCount(HWND combo)
{
    return ClassOf(combo) == WindowClass::ComboBox ? static_cast<int>(std::max<LRESULT>(SendMessage(combo, CB_GETCOUNT), 0)) : 0;
}

std::string ComboItem(HWND combo, int index)
{
    // An error and an empty item both end here as an empty string.
    const LRESULT length = SendMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
    if (length <= 0)
        return {};
    // One byte more than the length leaves room for the closing zero, and the text is then cut to
    // the count the message returns: "abc" needs 4 bytes and ends with size 3. Raising a negative
    // result to 0 matters, because -1 as a size would ask for an enormous string.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        std::max<LRESULT>(SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data())), 0)));
    return text;
}

// Negative when nothing is chosen, which ChosenListItem tests for and which equals no item's
// index.
int ComboSelection(HWND combo) { return static_cast<int>(SendMessage(combo, CB_GETCURSEL)); }

// ---- 2. The tree: what exists, children, parents ------------------------------------

namespace {

// Top-level windows that are objects of their own under the application: a
// drop-down list's window belongs to its combo box, and an open menu of the
// menu bar to its bar item.
bool IsApplicationChild(HWND top)
{
    if (!IsWindowVisible(top))
        return false;
    switch (ClassOf(top)) {
    case WindowClass::ComboList: return false;
    // Tests whether the optional is empty, not the index in it, so the menu of bar item 0 is left
    // out like the others. A menu not opened from the bar stays a child of the application.
    case WindowClass::PopupMenu: return !BarIndexOfPopup(top);
    default: return true;
    }
}

// Direct children in sibling order; deeper windows appear when AccessibleChildren is asked about
// these.
std::vector<HWND> ChildWindows(HWND hwnd)
{
    std::vector<HWND> children;
    for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        children.push_back(c);
    return children;
}

std::vector<AccessibleId> MenuItems(HMENU menu, HWND window, LONG object, int barItem)
{
    // Two numberings meet here. With a bar item given, entries are numbered by MenuChild; with -1
    // they count from 1, for the bar's own items and for a popup's. The bar's numbers must equal
    // what MenuChild gives for a bar item alone, since AccessibleParent and AccessibleAtPoint
    // build the same ids with it.
    std::vector<AccessibleId> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        items.push_back({window, object, barItem >= 0 ? MenuChild(barItem, i) : static_cast<LONG>(i + 1)});
    return items;
}

std::vector<AccessibleId> MenuChildren(const AccessibleId& id)
{
    const HMENU bar = GetMenu(id.window);
    if (id.child == CHILDID_SELF)
        return MenuItems(bar, id.window, OBJID_MENU, -1);
    // The tree goes two levels below the bar: bar items and their entries. An entry that opens a
    // further submenu is a leaf here.
    if (MenuItemOf(id.child) >= 0)
        return {};
    const int barItem = BarItemOf(id.child);
    std::vector<AccessibleId> items;
    if (const HMENU sub = GetSubMenu(bar, barItem))
        for (int j = 0; j < GetMenuItemCount(sub); ++j)
            items.push_back({id.window, OBJID_MENU, MenuChild(barItem, j)});
    return items;
}

} // namespace

bool AccessibleExists(const AccessibleId& id)
{
    if (id.IsApplication())
        return true;
    if (!IsWindow(id.window))
        return false;
    if (id.object == OBJID_MENU) {
        const HMENU bar = GetMenu(id.window);
        if (!bar)
            return false;
        if (id.child == CHILDID_SELF)
            return true;
        const int barItem = BarItemOf(id.child);
        if (barItem < 0 || barItem >= GetMenuItemCount(bar))
            return false;
        const int item = MenuItemOf(id.child);
        return item < 0 || item < GetMenuItemCount(GetSubMenu(bar, barItem));
    }
    if (id.child == CHILDID_SELF)
        return id.object == OBJID_CLIENT;
    const auto index = static_cast<std::size_t>(id.child - 1);
    if (id.object == kObjectListItems)
        return index < static_cast<std::size_t>(ComboItemCount(id.window));
    return id.object == OBJID_CLIENT && ClassOf(id.window) == WindowClass::PopupMenu &&
           static_cast<int>(index) < GetMenuItemCount(PopupMenuOf(id.window));
}

std::vector<AccessibleId> AccessibleChildren(const AccessibleId& id)
{
    std::vector<AccessibleId> children;
    if (id.IsApplication()) {
        std::vector<HWND> tops = TopLevelWindows();
        // Creation order, which does not change as windows are activated.
        std::sort(tops.begin(), tops.end());
        for (const HWND top : tops)
            if (IsApplicationChild(top))
                children.push_back({top});
        return children;
    }
    if (!AccessibleExists(id))
        return children;
    if (id.object == OBJID_MENU)
        return MenuChildren(id);
    if (id.child != CHILDID_SELF)
        return children;
    switch (ClassOf(id.window)) {
    case WindowClass::PopupMenu: return MenuItems(PopupMenuOf(id.window), id.window, OBJID_CLIENT, -1);
    case WindowClass::ComboBox:
        // The items are the combo box's own, as a toolkit's are whose list
        // is a part of it that readers pass over: a reader that met a list
        // on the way to an item would read it as where the user is.
        for (int i = 0; i < ComboItemCount(id.window); ++i)
            children.push_back({id.window, kObjectListItems, static_cast<LONG>(i + 1)});
        return children;
    default: break;
    }
    if (!(GetStyle(id.window) & WS_CHILD) && GetMenu(id.window))
        children.push_back({id.window, OBJID_MENU, CHILDID_SELF});
    for (const HWND child : ChildWindows(id.window))
        if (!EnclosingGroupBox(child))
            children.push_back({child});
    // A group box's are the controls inside it, its siblings in the model.
    if (IsGroupBox(id.window))
        for (const HWND sibling : ChildWindows(GetParent(id.window)))
            if (EnclosingGroupBox(sibling) == id.window)
                children.push_back({sibling});
    return children;
}

std::optional<AccessibleId> AccessibleParent(const AccessibleId& id)
{
    if (id.IsApplication())
        return std::nullopt;
    if (id.object == OBJID_MENU) {
        if (id.child == CHILDID_SELF)
            return AccessibleId{id.window};
        if (MenuItemOf(id.child) < 0)
            return AccessibleId{id.window, OBJID_MENU, CHILDID_SELF};
        return AccessibleId{id.window, OBJID_MENU, MenuChild(BarItemOf(id.child))};
    }
    if (id.child != CHILDID_SELF)
        return AccessibleId{id.window};
    if (GetStyle(id.window) & WS_CHILD) {
        if (const HWND group = EnclosingGroupBox(id.window))
            return AccessibleId{group};
        return AccessibleId{GetParent(id.window)};
    }
    return AccessibleId{};
}

// The index is the place in the list AccessibleChildren builds, which is built anew on each call.
// The application gives -1, and so does an object its parent does not list, such as a hidden
// top-level window.
int AccessibleIndexInParent(const AccessibleId& id)
{
    const std::optional<AccessibleId> parent = AccessibleParent(id);
    if (!parent)
        return -1;
    const std::vector<AccessibleId> siblings = AccessibleChildren(*parent);
    const auto found = std::find(siblings.begin(), siblings.end(), id);
    return found == siblings.end() ? -1 : static_cast<int>(found - siblings.begin());
}

AccessibleId CanonicalAccessible(const AccessibleId& event)
{
    // A window and its client area are one object here.
    const AccessibleId id = event.object == OBJID_WINDOW ? AccessibleId{event.window, OBJID_CLIENT, event.child} : event;
    // A window that is already gone can no longer be asked for its class, so an event about its
    // end keeps the id it came with.
    if (id.IsApplication() || !IsWindow(id.window))
        return id;
    switch (ClassOf(id.window)) {
    case WindowClass::PopupMenu:
        if (const std::optional<int> barItem = BarIndexOfPopup(id.window)) {
            const HWND owner = GetWindow(id.window, GW_OWNER);
            // A popup numbers its items from 1, MenuChild from 0 with -1 for the bar item alone.
            // For the menu of bar item 1, child 3 becomes MenuChild(1, 2) and the popup itself
            // MenuChild(1, -1), so an opened menu is reported as its bar item.
            return {owner, OBJID_MENU, MenuChild(*barItem, id.child == CHILDID_SELF ? -1 : id.child - 1)};
        }
        break;
    case WindowClass::ComboList:
        // The child number passes unchanged, since the list window and the list object both count
        // items from 1.
        if (const HWND combo = ComboOfList(id.window))
            return {combo, kObjectListItems, id.child};
        break;
    default: break;
    }
    return id;
}

// ---- 3. Where the user is: at a point, the focus, the active window -----------------

std::optional<AccessibleId> AccessibleAtPoint(POINT screen)
{
    // Topmost first: what lies over the point is what the user sees there.
    for (const HWND top : TopLevelWindows()) {
        RECT r;
        if (!IsWindowVisible(top) || !GetWindowRect(top, &r) || !r.Contains(screen))
            continue;
        const POINT windowPoint{screen.x - r.left, screen.y - r.top};
        AccessibleId found = CanonicalAccessible({top});
        // A dropped list's window is no object of its own: its items are
        // its combo box's.
        if (found.object == kObjectListItems)
            found = {found.window};
        if (found.window == top) {
            if (const int barItem = MenuBarItemAt(top, windowPoint); barItem >= 0)
                return AccessibleId{top, OBJID_MENU, MenuChild(barItem)};
            // The window that takes input there: group boxes and labels let
            // a point through to what lies under them.
            if (const HWND child = ChildWindowAt(top, windowPoint))
                found = {child};
        }
        // Parts that are no windows: an item of a list or an open menu.
        for (const AccessibleId& part : AccessibleChildren(found)) {
            const AccessibleInfo info = DescribeAccessible(part);
            if (info.states.Has(AccessibleState::Showing) && info.bounds.Contains(screen))
                return part;
        }
        return found;
    }
    return std::nullopt;
}

// True for an object that is a window as a whole, not for the application, a menu bar, a list or
// an item. IsAccessibleTopLevel and IsAccessibleControl split these windows in two by WS_CHILD.
bool IsAccessibleWindow(const AccessibleId& id)
{
    return !id.IsApplication() && id.object == OBJID_CLIENT && id.child == CHILDID_SELF && IsWindow(id.window);
}

bool IsAccessibleTopLevel(const AccessibleId& id) { return IsAccessibleWindow(id) && !(GetStyle(id.window) & WS_CHILD); }

bool IsAccessibleControl(const AccessibleId& id) { return IsAccessibleWindow(id) && (GetStyle(id.window) & WS_CHILD); }

std::optional<AccessibleId> FocusedAccessible()
{
    const HWND focus = GetFocus();
    // Having no focus is reported as nullopt and not as an id with a null window.
    return focus ? std::optional(AccessibleId{focus}) : std::nullopt;
}

std::optional<AccessibleId> ActiveAccessible()
{
    const HWND active = GetActiveWindow();
    return active ? std::optional(AccessibleId{active}) : std::nullopt;
}

std::optional<AccessibleId> ChosenListItem(const AccessibleId& id)
{
    if (id.IsApplication() || ClassOf(id.window) != WindowClass::ComboBox)
        return std::nullopt;
    const int chosen = ComboSelection(id.window);
    // The index becomes a child number counted from 1: choice 0 is child 1. The list need not be
    // open for this.
    return chosen >= 0 ? std::optional(AccessibleId{id.window, kObjectListItems, chosen + 1}) : std::nullopt;
}

namespace {

POINT CornerOf(HWND hwnd)
{
    // Set to zero first, so a window that cannot be measured gives (0, 0).
    RECT r{};
    GetWindowRect(hwnd, &r);
    return {r.left, r.top};
}

// The kind alone is not enough: a menu, list or tool tip without an owner has no window to climb
// to, and ends the climb in AccessibleWindowCorner.
bool OpensFromAnother(HWND top)
{
    switch (GetWindowKind(top)) {
    case WindowKind::PopupMenu:
    case WindowKind::DropDownList:
    case WindowKind::ToolTip: return GetWindow(top, GW_OWNER) != nullptr;
    default: return false;
    }
}

} // namespace

POINT AccessibleWindowCorner(const AccessibleId& id, bool opener)
{
    if (id.IsApplication())
        return {0, 0};
    // With `opener` set, climbs from a menu, list or tool tip through its owners to the window it
    // was opened from. A dialog ends the climb although it may have an owner. The limit of 16
    // steps ends the loop even if the owners should form a ring.
    HWND top = GetAncestorTopLevel(id.window);
    for (int depth = 0; opener && depth < 16 && OpensFromAnother(top); ++depth)
        top = GetAncestorTopLevel(GetWindow(top, GW_OWNER));
    return CornerOf(top);
}

// ---- 4. Events ----------------------------------------------------------------------

AccessibleEvents::AccessibleEvents(Handler handler) : m_handler(std::move(handler))
{
    // The hook keeps `this`, so the object has to stay at its address as long as it lives. The
    // handler is stored before the hook is set, so it is ready for the first event.
    m_hook = SetWinEventHook(0, 0xFFFF, &AccessibleEvents::OnWinEvent, this, WINEVENT_OUTOFCONTEXT);
}

// The hook goes while the handler still exists, as members are destroyed after this body; left in
// place, it would call into a dead object.
AccessibleEvents::~AccessibleEvents() { UnhookWinEvent(m_hook); }

void AccessibleEvents::OnWinEvent(void* self, DWORD event, HWND hwnd, LONG idObject, LONG idChild)
{
    // `self` is the pointer given to the hook. Ids are translated before the handler sees them, so
    // it deals with the same ids the tree functions return.
    static_cast<AccessibleEvents*>(self)->m_handler(event, CanonicalAccessible({hwnd, idObject, idChild}));
}
