// What assistive technology can do with an object: press a button, open a
// list or a menu, choose an item, focus a control, put text into a box.
// Each acts as the user's own input would, through the controls' messages.

#include "platform/accessibility/accessible.h"

#include "platform/accessibility/accessible_windows.h"

#include "platform/win/menu.h"
#include "platform/win/menu_access.h"
#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace {

const AccessibleAction kPress{"press", "Press", "Presses the button"};
const AccessibleAction kOpen{"open", "Open", "Opens the list of choices"};
const AccessibleAction kActivate{"activate", "Activate", "Chooses the item"};
// A box's action is its label's key: the box gets the keyboard. A reader
// tells the key of an object by its first action.
const AccessibleAction kFocusBox{"activate", "Activate", "Gives the box the keyboard"};

bool Enabled(const AccessibleInfo& info) { return info.states.Has(AccessibleState::Sensitive); }

// The item is chosen and the list, if open, closes on it; the program
// hears of a change as it does of the user's.
void ChooseListItem(HWND combo, int index)
{
    const bool changed = SendMessage(combo, CB_GETCURSEL) != index;
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index));
    if (SendMessage(combo, CB_GETDROPPEDSTATE))
        SendMessage(combo, CB_SHOWDROPDOWN, FALSE);
    if (changed)
        SendMessage(GetParent(combo), WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(GetDlgCtrlID(combo)), CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(combo));
}

// A command of a menu reaches its window as a chosen item's does.
bool ChooseMenuItem(HMENU menu, int index, HWND owner, bool systemMenu)
{
    const UINT id = GetMenuItemID(menu, index);
    if (id == static_cast<UINT>(-1) || id == 0)
        return false;
    if (systemMenu)
        PostMessage(owner, WM_SYSCOMMAND, id, 0);
    else
        PostMessage(owner, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    return true;
}

} // namespace

std::vector<AccessibleAction> AccessibleActions(const AccessibleId& id)
{
    const AccessibleInfo info = DescribeAccessible(id);
    switch (info.role) {
    case AccessibleRole::PushButton:
    case AccessibleRole::RadioButton:
    case AccessibleRole::CheckBox: return {kPress};
    case AccessibleRole::ComboBox:
    case AccessibleRole::Menu: return {kOpen};
    case AccessibleRole::MenuItem:
    case AccessibleRole::ListItem: return {kActivate};
    case AccessibleRole::Text: return info.states.Has(AccessibleState::Focusable) ? std::vector{kFocusBox} : std::vector<AccessibleAction>{};
    default: return {};
    }
}

bool DoAccessibleAction(const AccessibleId& id, int index)
{
    if (index != 0 || !AccessibleExists(id))
        return false;
    const AccessibleInfo info = DescribeAccessible(id);
    if (!Enabled(info))
        return false;
    const HWND hwnd = id.window;
    switch (info.role) {
    case AccessibleRole::PushButton:
    case AccessibleRole::RadioButton:
    case AccessibleRole::CheckBox:
        SendMessage(hwnd, BM_CLICK);
        return true;
    case AccessibleRole::ComboBox:
        SetFocus(hwnd);
        if (GetFocus() == hwnd)
            SendMessage(hwnd, CB_SHOWDROPDOWN, TRUE);
        return true;
    case AccessibleRole::ListItem:
        ChooseListItem(hwnd, id.child - 1);
        return true;
    case AccessibleRole::Text: return FocusAccessible(id);
    case AccessibleRole::Menu:
        if (id.object != OBJID_MENU)
            return false;
        RunMenuBar(hwnd, BarItemOf(id.child), true, true);
        return true;
    case AccessibleRole::MenuItem:
        if (id.object == OBJID_MENU) {
            const HMENU bar = GetMenu(hwnd);
            const int item = MenuItemOf(id.child);
            return item < 0 ? ChooseMenuItem(bar, BarItemOf(id.child), hwnd, false)
                            : ChooseMenuItem(GetSubMenu(bar, BarItemOf(id.child)), item, hwnd, false);
        } else {
            // Only the system menu's commands are known outside its run.
            const HWND owner = GetWindow(hwnd, GW_OWNER);
            const HMENU menu = PopupMenuOf(hwnd);
            return menu && menu == GetSystemMenu(owner, FALSE) && ChooseMenuItem(menu, id.child - 1, owner, true);
        }
    default: return false;
    }
}

bool FocusAccessible(const AccessibleId& id)
{
    if (id.IsApplication() || id.object != OBJID_CLIENT || id.child != CHILDID_SELF || !IsWindow(id.window))
        return false;
    const AccessibleInfo info = DescribeAccessible(id);
    if (!(GetStyle(id.window) & WS_CHILD)) {
        SetActiveWindow(id.window);
        return GetActiveWindow() == id.window;
    }
    if (!info.states.Has(AccessibleState::Focusable))
        return false;
    // Through the dialog, which focuses a control as its keyboard does (an
    // edit box's text all selected).
    SendMessage(GetParent(id.window), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(id.window), TRUE);
    if (GetFocus() != id.window)
        SetFocus(id.window);
    return GetFocus() == id.window;
}

bool SetAccessibleText(const AccessibleId& id, std::string_view codePageText)
{
    const std::optional<AccessibleText> text = AccessibleTextOf(id);
    if (!text || !text->editable || !Enabled(DescribeAccessible(id)))
        return false;
    const std::string copy(codePageText);
    SendMessage(id.window, EM_SETSEL, 0, -1);
    return SendMessage(id.window, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(copy.c_str())) != FALSE;
}

bool SetAccessibleSelection(const AccessibleId& id, std::size_t start, std::size_t end)
{
    const std::optional<AccessibleText> text = AccessibleTextOf(id);
    if (!text || ClassOf(id.window) != WindowClass::Edit || start > text->text.size() || end > text->text.size())
        return false;
    SendMessage(id.window, EM_SETSEL, start, static_cast<LPARAM>(end));
    return true;
}
