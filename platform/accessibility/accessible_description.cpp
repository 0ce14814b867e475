// What each accessible object is: its role, name, states and place on the
// screen, derived from the window's class, styles, text and state, and its
// text for the objects that show one.
//
//   1. Names and mnemonics
//   2. Windows
//   3. The menu bar and menus
//   4. A drop-down list's items
//   5. Text

#include "platform/accessibility/accessible.h"

#include "platform/accessibility/accessible_windows.h"

#include "platform/text/windows1252.h"
#include "platform/win/menu.h"
#include "platform/win/menu_access.h"
#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/mnemonic.h"
#include "platform/win/styles.h"
#include "platform/win/text_metrics.h"
#include "platform/win/window.h"

#include <algorithm>
#include <cctype>

namespace {

// ---- 1. Names and mnemonics ----------------------------------------------------

std::string WithoutMarks(std::string_view text)
{
    // Marks are resolved and everything from the first tab on is cut, so "Save && E&xit\tAlt+F4"
    // gives "Save & Exit". A mark is skipped by stepping onto the character after it, which is
    // then copied whatever it is; that is how "&&" leaves one "&". A lone "&" at the very end has
    // nothing to mark and is kept.
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\t')
            break;
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

// Takes what WithoutMarks cuts off: "&Open\tCtrl+O" gives "Ctrl+O". Text without a tab has no
// shortcut and gives an empty string.
std::string ShortcutOf(std::string_view menuText)
{
    const std::size_t tab = menuText.find('\t');
    return tab == std::string_view::npos ? std::string() : std::string(menuText.substr(tab + 1));
}

// A mnemonic of 0 means none and gives an empty string, so no bare "Alt+" is ever announced.
// Otherwise 'x' becomes "Alt+X" or "X".
std::string Key(char mnemonic, bool withAlt)
{
    if (mnemonic == 0)
        return {};
    // The cast to unsigned char matters: toupper is undefined for negative values, which accented
    // code page letters have where char is signed. The letter is raised while still one byte, and
    // converted to UTF-8 afterwards.
    const std::string letter(1, static_cast<char>(std::toupper(static_cast<unsigned char>(mnemonic))));
    return withAlt ? "Alt+" + Windows1252ToUtf8(letter) : Windows1252ToUtf8(letter);
}

// A group box counts as a label too, since its caption can carry the mnemonic of the control after
// it. The type is a number held in the style's low bits, not separate flags, so it is masked and
// compared whole.
bool IsLabel(HWND hwnd)
{
    const DWORD style = GetStyle(hwnd);
    switch (ClassOf(hwnd)) {
    case WindowClass::Static: return (style & SS_TYPEMASK) != SS_ICON;
    case WindowClass::Button: return (style & BS_TYPEMASK) == BS_GROUPBOX;
    default: return false;
    }
}

// "&" is taken literally only in a static control with SS_NOPREFIX; elsewhere it marks the next
// letter.
bool MarksMnemonic(HWND hwnd) { return !(ClassOf(hwnd) == WindowClass::Static && (GetStyle(hwnd) & SS_NOPREFIX)); }

// The platform's rule: an edit box or a list is named by the label before
// it whose mnemonic reaches it.
HWND LabelOf(HWND control)
{
    // Walks back over the earlier siblings, and the first label met decides. If that label leads
    // to another control the answer is null and no label further back is tried: with a label
    // followed by two edit boxes, where the label reaches the first box, the second stays unnamed.
    for (HWND c = GetWindow(control, GW_HWNDPREV); c; c = GetWindow(c, GW_HWNDPREV)) {
        if (!IsLabel(c))
            continue;
        return GetLabelledControl(c, false) == control ? c : nullptr;
    }
    return nullptr;
}

// What the tips of the control's window say of it: the texts that every
// tooltip control of that window has for it, which a reader reads after
// the control's name, as its description.
std::string TipTextOf(HWND control)
{
    const HWND owner = GetAncestorTopLevel(control);
    std::string tips;
    for (const HWND tip : TopLevelWindows()) {
        if (ClassOf(tip) != WindowClass::ToolTip || GetWindow(tip, GW_OWNER) != owner)
            continue;
        char text[256] = {};
        TOOLINFO tool;
        tool.uFlags = TTF_IDISHWND;
        tool.hwnd = GetParent(control);
        tool.uId = reinterpret_cast<UINT_PTR>(control);
        tool.lpszText = text;
        if (SendMessage(tip, TTM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(&tool)) > 0)
            tips += (tips.empty() ? "" : " ") + Windows1252ToUtf8(text);
    }
    return tips;
}

// The window text of these two classes is their content, which AccessibleTextOf hands out, so it
// must not serve as their name.
bool NamedByLabel(HWND hwnd)
{
    const WindowClass cls = ClassOf(hwnd);
    return cls == WindowClass::Edit || cls == WindowClass::ComboBox;
}

// ---- 2. Windows -------------------------------------------------------------------

bool EnabledChain(HWND hwnd)
{
    // Climbs from a control to its top-level window and stops there. The owner of a top-level
    // window is not asked: a modal dialog disables its owner, and counting that would make the
    // dialog's own controls look disabled.
    for (HWND w = hwnd; w; w = (GetStyle(w) & WS_CHILD) ? GetParent(w) : nullptr)
        if (!IsWindowEnabled(w))
            return false;
    return true;
}

// Controls in a minimized window keep their visible style, so the top-level window is asked as
// well.
bool Showing(HWND hwnd) { return IsWindowVisible(hwnd) && !IsIconic(GetAncestorTopLevel(hwnd)); }

// Converts just the client origin and shifts all four edges by it. With the origin at (100, 50),
// {10, 5, 60, 25} becomes {110, 55, 160, 75}.
RECT ClientOnScreen(HWND hwnd, RECT client)
{
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    return {client.left + origin.x, client.top + origin.y, client.right + origin.x, client.bottom + origin.y};
}

// A window that does not show has an empty rectangle, which AccessibleCharacterBounds in turn
// takes as nothing to measure.
RECT ScreenRect(HWND hwnd)
{
    RECT r{};
    if (Showing(hwnd))
        GetWindowRect(hwnd, &r);
    return r;
}

AccessibleRole ControlRole(HWND hwnd)
{
    const DWORD style = GetStyle(hwnd);
    switch (ClassOf(hwnd)) {
    case WindowClass::Button:
        switch (style & BS_TYPEMASK) {
        case BS_GROUPBOX: return AccessibleRole::Panel;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return AccessibleRole::RadioButton;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX: return AccessibleRole::CheckBox;
        default: return AccessibleRole::PushButton;
        }
    case WindowClass::Static: return (style & SS_TYPEMASK) == SS_ICON ? AccessibleRole::Icon : AccessibleRole::Label;
    case WindowClass::Edit: return AccessibleRole::Text;
    case WindowClass::ComboBox: return AccessibleRole::ComboBox;
    default: return AccessibleRole::Panel;
    }
}

// The class is asked before the window kind, so menus, tool tips and drop-down lists get their
// role without regard to their kind. The kind then tells the remaining windows apart.
AccessibleRole TopLevelRole(HWND hwnd)
{
    switch (ClassOf(hwnd)) {
    case WindowClass::PopupMenu: return AccessibleRole::PopupMenu;
    case WindowClass::ToolTip: return AccessibleRole::ToolTip;
    case WindowClass::ComboList: return AccessibleRole::List;
    default: break;
    }
    switch (GetWindowKind(hwnd)) {
    case WindowKind::Main: return AccessibleRole::Frame;
    case WindowKind::Dialog: return AccessibleRole::Dialog;
    case WindowKind::MessageBox: return AccessibleRole::Alert;
    default: return AccessibleRole::Window;
    }
}

void DescribeTopLevel(HWND hwnd, AccessibleInfo& info)
{
    info.role = TopLevelRole(hwnd);
    // No description: a message box's text is its label, which a reader
    // reads with the box, and a description would say it twice.
    info.name = Windows1252ToUtf8(GetWindowText(hwnd));
    AccessibleStates& s = info.states;
    s.Set(AccessibleState::Active, GetActiveWindow() == hwnd);
    const WindowKind kind = GetWindowKind(hwnd);
    const HWND owner = GetWindow(hwnd, GW_OWNER);
    s.Set(AccessibleState::Modal,
          (kind == WindowKind::Dialog || kind == WindowKind::MessageBox) && owner && !IsWindowEnabled(owner));
    s.Set(AccessibleState::Resizable, (GetStyle(hwnd) & WS_THICKFRAME) != 0);
    s.Set(AccessibleState::Iconified, IsIconic(hwnd) != FALSE);
}

bool IsRadioButton(HWND hwnd)
{
    const DWORD type = GetStyle(hwnd) & BS_TYPEMASK;
    return ClassOf(hwnd) == WindowClass::Button && (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
}

// The platform's group: from the control that starts it (WS_GROUP) up to
// the next one that starts another; its radio buttons, the last first.
std::vector<AccessibleId> RadioGroupOf(HWND button)
{
    HWND first = button;
    for (HWND previous; !(GetStyle(first) & WS_GROUP) && (previous = GetWindow(first, GW_HWNDPREV));)
        first = previous;
    std::vector<AccessibleId> group;
    for (HWND c = first; c && (c == first || !(GetStyle(c) & WS_GROUP)); c = GetWindow(c, GW_HWNDNEXT))
        if (IsRadioButton(c))
            group.insert(group.begin(), AccessibleId{c});
    return group;
}

void DescribeControl(HWND hwnd, AccessibleInfo& info)
{
    info.role = ControlRole(hwnd);
    info.description = TipTextOf(hwnd);
    AccessibleStates& s = info.states;
    const bool enabled = s.Has(AccessibleState::Enabled);
    const DWORD style = GetStyle(hwnd);
    const WindowClass cls = ClassOf(hwnd);
    if (NamedByLabel(hwnd)) {
        if (const HWND label = LabelOf(hwnd)) {
            const std::string text = GetWindowText(label);
            info.name = AccessibleNameOfText(text);
            info.mnemonic = Key(MnemonicOf(text), true);
            info.labelledBy = AccessibleId{label};
        }
    } else if (info.role != AccessibleRole::Icon) {
        const std::string text = GetWindowText(hwnd);
        info.name = MarksMnemonic(hwnd) ? AccessibleNameOfText(text) : Windows1252ToUtf8(text);
        if (MarksMnemonic(hwnd))
            info.mnemonic = Key(MnemonicOf(text), true);
        // A label names the box that its key reaches, unless a nearer
        // label names that box (a group box before a list's own label).
        if (IsLabel(hwnd))
            if (const HWND target = GetLabelledControl(hwnd, false);
                target && NamedByLabel(target) && LabelOf(target) == hwnd)
                info.labelFor = AccessibleId{target};
    }
    const bool takesFocus = (cls == WindowClass::Button && info.role != AccessibleRole::Panel) ||
                            cls == WindowClass::Edit || cls == WindowClass::ComboBox;
    s.Set(AccessibleState::Focusable, takesFocus && enabled);
    s.Set(AccessibleState::Focused, GetFocus() == hwnd);
    switch (info.role) {
    case AccessibleRole::RadioButton:
        info.memberOf = RadioGroupOf(hwnd);
        [[fallthrough]];
    case AccessibleRole::CheckBox:
        s.Set(AccessibleState::Checkable);
        s.Set(AccessibleState::Checked, SendMessage(hwnd, BM_GETCHECK) == BST_CHECKED);
        break;
    case AccessibleRole::PushButton:
        s.Set(AccessibleState::Default, (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        break;
    case AccessibleRole::Text:
        s.Set(AccessibleState::SingleLine);
        s.Set(AccessibleState::SelectableText);
        s.Set(AccessibleState::Editable, !(style & ES_READONLY));
        s.Set(AccessibleState::ReadOnly, (style & ES_READONLY) != 0);
        break;
    case AccessibleRole::ComboBox: {
        const bool dropped = SendMessage(hwnd, CB_GETDROPPEDSTATE) != FALSE;
        s.Set(AccessibleState::Expandable);
        s.Set(AccessibleState::HasPopup);
        s.Set(AccessibleState::Expanded, dropped);
        s.Set(AccessibleState::Collapsed, !dropped);
        break;
    }
    default: break;
    }
}

// Sets what all windows share first, then leaves role, name and the remaining states to one of two
// describers, chosen by WS_CHILD.
AccessibleInfo DescribeWindow(HWND hwnd)
{
    AccessibleInfo info;
    AccessibleStates& s = info.states;
    // Visible is the window's own style bit, while Showing also depends on the windows around it.
    // A control in a hidden dialog can therefore be Visible without Showing.
    s.Set(AccessibleState::Visible, (GetStyle(hwnd) & WS_VISIBLE) != 0);
    s.Set(AccessibleState::Showing, Showing(hwnd));
    const bool enabled = EnabledChain(hwnd);
    s.Set(AccessibleState::Enabled, enabled);
    s.Set(AccessibleState::Sensitive, enabled);
    info.bounds = ScreenRect(hwnd);
    if (GetStyle(hwnd) & WS_CHILD)
        DescribeControl(hwnd, info);
    else
        DescribeTopLevel(hwnd, info);
    return info;
}

// ---- 3. The menu bar and menus ------------------------------------------------------

RECT OnScreen(HWND hwnd, RECT windowRelative)
{
    // Shifts by the window's corner, not by its client origin as ClientOnScreen does, because the
    // menu bar lies outside the client area. An empty rectangle is returned as empty before the
    // shift, so that it does not turn into a position on the screen.
    RECT window;
    if (windowRelative.IsEmpty() || !GetWindowRect(hwnd, &window))
        return {};
    return {windowRelative.left + window.left, windowRelative.top + window.top, windowRelative.right + window.left,
            windowRelative.bottom + window.top};
}

// With no popup the answer is -1, which equals no item's index.
int HotItemOf(HWND popup) { return popup ? static_cast<int>(SendMessage(popup, MN_GETHOTITEM)) : -1; }

// An item of a menu: `popup` is its window while the menu is open.
void DescribeMenuItem(HMENU menu, int index, HWND popup, bool inBar, AccessibleInfo& info)
{
    // Bar items are passed with a null popup, and DescribeMenu then fills in their place and
    // highlight from the owner window. Items of an open menu get theirs here.
    const UINT state = GetMenuState(menu, static_cast<UINT>(index), MF_BYPOSITION);
    const std::string text = GetMenuString(menu, static_cast<UINT>(index), MF_BYPOSITION);
    if (state & MF_SEPARATOR) {
        info.role = AccessibleRole::Separator;
    } else {
        info.role = GetSubMenu(menu, index) ? AccessibleRole::Menu : AccessibleRole::MenuItem;
        info.name = AccessibleNameOfText(text);
        // In the bar "&File" is reached with Alt+F; once a menu is open, the letter alone picks an
        // item.
        info.mnemonic = Key(MnemonicOf(text), inBar);
        info.shortcut = Windows1252ToUtf8(ShortcutOf(text));
    }
    AccessibleStates& s = info.states;
    // Either flag is enough to disable an item, and a separator counts as disabled whatever its
    // flags say.
    const bool enabled = !(state & (MF_GRAYED | MF_DISABLED)) && info.role != AccessibleRole::Separator;
    s.Set(AccessibleState::Enabled, enabled);
    s.Set(AccessibleState::Sensitive, enabled);
    s.Set(AccessibleState::Visible);
    s.Set(AccessibleState::Selectable, enabled);
    if (info.role == AccessibleRole::Menu) {
        s.Set(AccessibleState::Expandable);
        s.Set(AccessibleState::HasPopup);
    }
    // While the menu is closed its items are still described, as Visible but not Showing, and
    // without bounds.
    if (popup && IsWindowVisible(popup)) {
        s.Set(AccessibleState::Showing);
        const RECT item = PopupMenuItemRect(popup, index);
        info.bounds = item.IsEmpty() ? RECT{} : ClientOnScreen(popup, item);
        const bool hot = HotItemOf(popup) == index;
        s.Set(AccessibleState::Selected, hot);
        s.Set(AccessibleState::Focused, hot);
    }
}

// One child number stands for three things: CHILDID_SELF is the bar, a number without an item part
// is a bar item, and one with an item part is an entry of that bar item's menu. The cases are
// settled in that order.
AccessibleInfo DescribeMenu(const AccessibleId& id)
{
    AccessibleInfo info;
    const HWND owner = id.window;
    const HMENU bar = GetMenu(owner);
    const bool showing = Showing(owner);
    if (id.child == CHILDID_SELF) {
        info.role = AccessibleRole::MenuBar;
        info.states.Set(AccessibleState::Visible);
        info.states.Set(AccessibleState::Showing, showing);
        info.states.Set(AccessibleState::Enabled);
        info.states.Set(AccessibleState::Sensitive);
        if (showing)
            info.bounds = OnScreen(owner, LayoutNonClient(owner).menuBar);
        return info;
    }
    const int barItem = BarItemOf(id.child);
    const int item = MenuItemOf(id.child);
    const HWND popup = OpenPopupOfBarItem(owner, barItem);
    // `popup` is null while this bar item's menu is closed, and the entry is then described
    // without a place on the screen.
    if (item >= 0) {
        DescribeMenuItem(GetSubMenu(bar, barItem), item, popup, false, info);
        return info;
    }
    // Null is passed although a popup may be open: that window holds the entries under the bar
    // item, and its rectangles and hot item say nothing about the bar item itself.
    DescribeMenuItem(bar, barItem, nullptr, true, info);
    AccessibleStates& s = info.states;
    s.Set(AccessibleState::Showing, showing);
    if (showing)
        info.bounds = OnScreen(owner, MenuBarItemRect(owner, barItem));
    const bool lit = MenuBarHighlight(owner) == barItem;
    s.Set(AccessibleState::Selected, lit);
    // Once its menu is open a bar item stays Selected but gives up Focused, so that the hot entry
    // in the popup can be the one with the focus.
    s.Set(AccessibleState::Focused, lit && !popup);
    s.Set(AccessibleState::Expanded, popup != nullptr);
    return info;
}

// ---- 4. A drop-down list's items -------------------------------------------------------

AccessibleInfo DescribeListItems(const AccessibleId& id)
{
    AccessibleInfo info;
    const HWND combo = id.window;
    const HWND list = DroppedListOf(combo);
    AccessibleStates& s = info.states;
    s.Set(AccessibleState::Enabled, EnabledChain(combo));
    s.Set(AccessibleState::Sensitive, EnabledChain(combo));
    const int index = id.child - 1;
    info.role = AccessibleRole::ListItem;
    info.name = Windows1252ToUtf8(ComboItem(combo, index));
    s.Set(AccessibleState::Selectable);
    s.Set(AccessibleState::Visible);
    // In the dropped list the highlighted row is the one that Enter
    // chooses: the list's selection, where the user is.
    s.Set(AccessibleState::Selected, (list ? SendMessage(list, LB_GETCURSEL) : ComboSelection(combo)) == index);
    if (list) {
        // An item scrolled out of view has its row outside the list.
        RECT client, row;
        GetClientRect(list, &client);
        if (SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&row)) != LB_ERR &&
            row.top >= client.top && row.bottom <= client.bottom) {
            s.Set(AccessibleState::Showing);
            info.bounds = ClientOnScreen(list, row);
        }
        s.Set(AccessibleState::Focused, SendMessage(list, LB_GETCURSEL) == index);
    }
    return info;
}

} // namespace

std::string AccessibleNameOfText(std::string_view text) { return Windows1252ToUtf8(WithoutMarks(text)); }

// The application is settled first, as it has no window to ask. An id that no longer exists gives
// an empty description with no states, so callers that test for Sensitive or Showing turn it down
// by themselves.
AccessibleInfo DescribeAccessible(const AccessibleId& id)
{
    if (id.IsApplication()) {
        AccessibleInfo info;
        info.role = AccessibleRole::Application;
        return info;
    }
    if (!AccessibleExists(id))
        return {};
    if (id.object == OBJID_MENU)
        return DescribeMenu(id);
    if (id.object == kObjectListItems)
        return DescribeListItems(id);
    // AccessibleExists lets a numbered child of the client object through for popup menus alone,
    // so this is a menu item. Its number counts from 1.
    if (id.child != CHILDID_SELF) {
        AccessibleInfo info;
        DescribeMenuItem(PopupMenuOf(id.window), id.child - 1, id.window, false, info);
        return info;
    }
    return DescribeWindow(id.window);
}

// ---- 5. Text ---------------------------------------------------------------------------

std::optional<AccessibleText> AccessibleTextOf(const AccessibleId& id)
{
    // Menus, list items and the application have no text of this kind, though they have names.
    if (id.IsApplication() || id.object != OBJID_CLIENT || id.child != CHILDID_SELF || !IsWindow(id.window))
        return std::nullopt;
    const HWND hwnd = id.window;
    AccessibleText text;
    switch (ClassOf(hwnd)) {
    case WindowClass::Edit: {
        // The text stays in code page bytes, unlike names, which are UTF-8. The selection and
        // caret are offsets into these bytes and would be off after a conversion.
        text.text = GetWindowText(hwnd);
        // The message writes two DWORDs through the pointers, so they are received in DWORDs and
        // then copied into the fields.
        DWORD start = 0, end = 0;
        SendMessage(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        text.selectionStart = start;
        text.selectionEnd = end;
        // The caret stands at the end of the selection the user made last,
        // which is one of its two ends.
        text.caret = static_cast<std::size_t>(SendMessage(hwnd, EM_GETCARETINDEX));
        text.editable = !(GetStyle(hwnd) & ES_READONLY);
        return text;
    }
    case WindowClass::Static:
        if ((GetStyle(hwnd) & SS_TYPEMASK) == SS_ICON)
            return std::nullopt;
        // The marks are taken out because they are not drawn: AccessibleCharacterBounds measures
        // this text, and a "&" left in would push the later cells to the right.
        text.text = (GetStyle(hwnd) & SS_NOPREFIX) ? GetWindowText(hwnd) : WithoutMarks(GetWindowText(hwnd));
        return text;
    case WindowClass::ComboBox:
        text.text = GetWindowText(hwnd);
        return text;
    default: return std::nullopt;
    }
}

// Gives one cell for each byte of the text and a last one of no width, where a caret after the
// text stands: "Hi" gives three cells, and an empty text gives one. An object without text or not
// showing gives none.
std::vector<RECT> AccessibleCharacterBounds(const AccessibleId& id)
{
    const std::optional<AccessibleText> text = AccessibleTextOf(id);
    const RECT bounds = text ? DescribeAccessible(id).bounds : RECT{};
    if (bounds.IsEmpty())
        return {};
    const HWND hwnd = id.window;
    const std::size_t length = text->text.size();
    std::vector<RECT> cells;
    cells.reserve(length + 1);
    if (ClassOf(hwnd) == WindowClass::Edit) {
        // The box draws its text scrolled, inside its edge and margins.
        RECT area{};
        SendMessage(hwnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
        // Positions are relative to the box's client area, and those of text scrolled off to the
        // left are negative, which GET_X_LPARAM keeps by reading a signed value.
        int left = GET_X_LPARAM(SendMessage(hwnd, EM_POSFROMCHAR, 0));
        for (std::size_t i = 0; i <= length; ++i) {
            // The right edge of a cell is the position of the next character, so cells meet
            // without gaps. For the last character this asks for the position just past the text.
            const int right = i < length ? GET_X_LPARAM(SendMessage(hwnd, EM_POSFROMCHAR, i + 1)) : left;
            cells.push_back(ClientOnScreen(hwnd, {left, area.top, right, area.bottom}));
            left = right;
        }
        return cells;
    }
    const std::string_view shown = text->text;
    int left = bounds.left;
    for (std::size_t i = 0; i <= length; ++i) {
        // Measures the text from its start up to this character instead of adding single widths,
        // so each edge fits the text as a whole. With the left at 100 and widths of 7 and 12 for
        // one and two characters, the cells are 100 to 107, 107 to 112, and 112 to 112.
        const int right = i < length ? bounds.left + MeasureTextWidth(shown.substr(0, i + 1)) : left;
        cells.push_back({left, bounds.top, right, bounds.bottom});
        left = right;
    }
    return cells;
}
