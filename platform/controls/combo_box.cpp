// The drop-down list combo box: its items and selection, opening and closing
// its list, the keyboard and the mouse on the field.
//
//   1. Items and selection
//   2. Notifications, opening and closing
//   3. Keyboard
//   4. Painting
//   5. Window procedure

#include "platform/controls/combo_box.h"

#include "platform/controls/combo_list.h"
#include "platform/controls/control.h"
#include "platform/dialog/dialog.h"
#include "platform/paint/font_cache.h"
#include "platform/win/metrics.h"
#include "platform/win/styles.h"
#include "platform/win/text_buffer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

namespace {

// ---- 1. Items and selection --------------------------------------------------

char Folded(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool SortsBefore(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Folded(x) < Folded(y); });
}

bool InRange(const ComboBoxState& s, WPARAM index) { return index < s.items.size(); }

// The item the dropped list highlights, or -1.
int Highlighted(const ComboBoxState& s)
{
    return s.dropped && IsWindow(s.list) ? static_cast<int>(SendMessage(s.list, LB_GETCURSEL)) : -1;
}

void Highlight(const ComboBoxState& s, int index)
{
    if (s.dropped && IsWindow(s.list))
        SendMessage(s.list, LB_SETCURSEL, static_cast<WPARAM>(index));
}

// The list shows a copy of the items, with the highlight on the same item.
void CopyItemsToList(const ComboBoxState& s, int highlight)
{
    if (!IsWindow(s.list))
        return;
    SendMessage(s.list, LB_RESETCONTENT);
    for (const std::string& item : s.items)
        SendMessage(s.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    SendMessage(s.list, LB_SETCURSEL, static_cast<WPARAM>(highlight));
}

LRESULT AddItem(HWND hwnd, ComboBoxState& s, const char* text)
{
    std::string item = text ? text : "";
    auto at = s.items.end();
    if (GetStyle(hwnd) & CBS_SORT)
        at = std::upper_bound(s.items.begin(), s.items.end(), item, SortsBefore);
    const int index = static_cast<int>(at - s.items.begin());
    int hot = Highlighted(s);
    s.items.insert(at, std::move(item));
    // The chosen and highlighted items stay the same items.
    if (s.selected >= index)
        ++s.selected;
    if (hot >= index)
        ++hot;
    if (s.selectedAtDrop >= index)
        ++s.selectedAtDrop;
    if (s.dropped)
        CopyItemsToList(s, hot);
    return index;
}

void ResetContent(HWND hwnd, ComboBoxState& s)
{
    if (s.selected >= 0) {
        InvalidateRect(hwnd, nullptr, FALSE);
        NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
    }
    s.items.clear();
    s.selected = s.selectedAtDrop = -1;
    if (s.dropped)
        CopyItemsToList(s, -1);
}

LRESULT CopyItem(const ComboBoxState& s, WPARAM index, char* buffer)
{
    if (!InRange(s, index))
        return CB_ERR;
    const std::string& item = s.items[index];
    if (buffer) {
        std::memcpy(buffer, item.data(), item.size());
        buffer[item.size()] = '\0';
    }
    return static_cast<LRESULT>(item.size());
}

// A drop-down list's window text is its selected item.
std::string_view SelectedText(const ComboBoxState& s)
{
    return InRange(s, static_cast<WPARAM>(s.selected)) ? std::string_view(s.items[static_cast<std::size_t>(s.selected)])
                                                       : std::string_view();
}

// The next item after `from` (wrapping; -1 starts at the top) whose text
// begins with `letter`, or -1.
int FindByFirstLetter(const ComboBoxState& s, int from, char letter)
{
    const int count = static_cast<int>(s.items.size());
    for (int step = 1; step <= count; ++step) {
        const int i = (from + step) % count;
        const std::string& item = s.items[static_cast<std::size_t>(i)];
        if (!item.empty() && Folded(item.front()) == Folded(letter))
            return i;
    }
    return -1;
}

int FontHeightFor(HWND parent)
{
    RECT oneLine{0, 0, 4, 8};
    return parent && MapDialogRect(parent, &oneLine) ? oneLine.bottom : kComboDefaultFontHeight;
}

void SetWindowHeight(HWND hwnd, int height)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    POINT origin{r.left, r.top};
    if (GetStyle(hwnd) & WS_CHILD)
        ScreenToClient(GetParent(hwnd), &origin);
    MoveWindow(hwnd, origin.x, origin.y, r.Width(), height, FALSE);
}

// The window keeps the height of its field; a taller height asked for, as the
// template gives it, is the extent of the field and its dropped list.
void TakeFieldHeight(HWND hwnd, ComboBoxState& s, int askedHeight)
{
    const int field = ComboFieldHeight(s.fontHeight);
    if (askedHeight == field)
        return;
    s.droppedExtent = askedHeight;
    SetWindowHeight(hwnd, field);
}

// ---- 2. Notifications, opening and closing -----------------------------------

void Select(HWND hwnd, ComboBoxState& s, int index)
{
    if (index < 0 || index == s.selected)
        return;
    s.selected = index;
    InvalidateRect(hwnd, nullptr, FALSE);
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
    NotifyParent(hwnd, CBN_SELCHANGE);
}

HWND CreateList(HWND combo, const ComboBoxState& s)
{
    ComboListSetup setup{.combo = combo,
                               .itemHeight = s.fontHeight,
                               .roomBelowField = s.droppedExtent - ComboFieldHeight(s.fontHeight),
                               .scrollBar = s.scrollBarStyle};
    return CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kComboListClassName, "", WS_POPUP,
                          0, 0, 0, 0, GetAncestorTopLevel(combo), 0, &setup);
}

void ShowList(HWND combo, const ComboBoxState& s)
{
    RECT field;
    GetWindowRect(combo, &field);
    SendMessage(s.list, CBL_SHOWUNDER, s.arrowPressed ? 1 : 0, reinterpret_cast<LPARAM>(&field));
}

void DropDown(HWND hwnd)
{
    ComboBoxState* s = WindowExtraOf<ComboBoxState>(hwnd);
    if (!s || s->dropped)
        return;
    // The parent may refill the list here; what it holds afterwards is shown.
    NotifyParent(hwnd, CBN_DROPDOWN);
    s = WindowExtraOf<ComboBoxState>(hwnd);
    if (!s || s->dropped)
        return;
    if (!IsWindow(s->list))
        s->list = CreateList(hwnd, *s);
    if (!s->list)
        return;
    s->dropped = true;
    s->selectedAtDrop = s->selected;
    CopyItemsToList(*s, s->selected);
    ShowList(hwnd, *s);
    NotifyWinEvent(EVENT_OBJECT_STATECHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
}

// Closes the dropped list, choosing its highlighted item or going back to
// the item chosen before it dropped, with the notifications that go with it.
void CloseDropDown(HWND combo, bool choose)
{
    ComboBoxState* s = WindowExtraOf<ComboBoxState>(combo);
    if (!s || !s->dropped)
        return;
    const int hot = Highlighted(*s);
    s->dropped = false;
    const bool wasPressed = std::exchange(s->arrowPressed, false);
    if (IsWindow(s->list))
        SendMessage(s->list, CBL_HIDE);
    const int chosen = choose ? (hot >= 0 ? hot : s->selected) : s->selectedAtDrop;
    const bool changed = chosen != s->selected;
    if (changed)
        s->selected = chosen;
    if (wasPressed || changed)
        InvalidateRect(combo, nullptr, FALSE);
    NotifyWinEvent(EVENT_OBJECT_STATECHANGE, combo, OBJID_CLIENT, CHILDID_SELF);
    if (changed)
        NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, combo, OBJID_CLIENT, CHILDID_SELF);
    if (changed)
        NotifyParent(combo, CBN_SELCHANGE);
    NotifyParent(combo, choose ? CBN_SELENDOK : CBN_SELENDCANCEL);
    NotifyParent(combo, CBN_CLOSEUP);
}

// Before its parent lays out anew: the list is closed, to be made anew
// with items of the new height when it next drops, and the extent of the
// dropped list scales with the density (a parent that places the box from
// a template gives it the exact extent as it moves it).
void TakeDensity(HWND hwnd, int dpi)
{
    CloseDropDown(hwnd, false);
    ComboBoxState* s = WindowExtraOf<ComboBoxState>(hwnd);
    if (!s || dpi <= 0)
        return;
    if (IsWindow(s->list))
        DestroyWindow(s->list);
    s->list = nullptr;
    s->droppedExtent = (s->droppedExtent * dpi + s->dpi / 2) / s->dpi;
    s->dpi = dpi;
}

// After it: the field takes the height of the font in the parent's new
// dialog units.
void TakeFontHeight(HWND hwnd, ComboBoxState& s)
{
    s.fontHeight = FontHeightFor(GetParent(hwnd));
    SetWindowHeight(hwnd, ComboFieldHeight(s.fontHeight));
}

// The keys that open the list close it keeping what the arrows chose, as
// Enter does.
void Toggle(HWND hwnd, const ComboBoxState& s)
{
    if (s.dropped)
        CloseDropDown(hwnd, true);
    else
        DropDown(hwnd);
}

// ---- 3. Keyboard ---------------------------------------------------------------

// Arrows, Home/End and first letters choose an item at once, in the closed
// box and in the dropped list alike: the field shows it while the list is
// still open.
void Choose(HWND hwnd, ComboBoxState& s, int index)
{
    if (index < 0)
        return;
    Highlight(s, index);
    Select(hwnd, s, index);
}

void MoveBy(HWND hwnd, ComboBoxState& s, UINT key)
{
    const int count = static_cast<int>(s.items.size());
    if (count == 0)
        return;
    const int current = s.dropped ? Highlighted(s) : s.selected;
    int next = current;
    switch (key) {
    case VK_UP:
    case VK_LEFT: next = current < 0 ? 0 : std::max(current - 1, 0); break;
    case VK_DOWN:
    case VK_RIGHT: next = std::min(current + 1, count - 1); break;
    case VK_HOME: next = 0; break;
    case VK_END: next = count - 1; break;
    }
    Choose(hwnd, s, next);
}

void KeyDown(HWND hwnd, ComboBoxState& s, UINT key)
{
    switch (key) {
    case VK_F4: Toggle(hwnd, s); break;
    case VK_ESCAPE:
        if (s.dropped)
            CloseDropDown(hwnd, false);
        break;
    case VK_RETURN:
        if (s.dropped)
            CloseDropDown(hwnd, true);
        break;
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END: MoveBy(hwnd, s, key); break;
    }
}

bool AltHeld(LPARAM keyData) { return (keyData >> 29) & 1; }

void Character(HWND hwnd, ComboBoxState& s, char ch)
{
    if (static_cast<unsigned char>(ch) < 0x20 || s.items.empty())
        return;
    Choose(hwnd, s, FindByFirstLetter(s, s.dropped ? Highlighted(s) : s.selected, ch));
}

// While the list is dropped the box keeps every key but Tab, so that Enter
// and Escape close the list instead of reaching the dialog. Tab moves on,
// and losing the focus closes the list.
LRESULT DialogCode(const ComboBoxState& s, const MSG* msg)
{
    const LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (!s.dropped)
        return code;
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_TAB)
        return code;
    return code | DLGC_WANTALLKEYS;
}

void PressOnField(HWND hwnd)
{
    if (const ComboBoxState* s = WindowExtraOf<ComboBoxState>(hwnd); s && s->dropped) {
        CloseDropDown(hwnd, false);
        return;
    }
    SetFocus(hwnd);
    ComboBoxState* s = WindowExtraOf<ComboBoxState>(hwnd);
    if (!s || GetFocus() != hwnd)
        return;
    s->arrowPressed = true;
    InvalidateRect(hwnd, nullptr, FALSE);
    DropDown(hwnd);
    s = WindowExtraOf<ComboBoxState>(hwnd);
    if (s && !s->dropped)
        s->arrowPressed = false;
}

// ---- 4. Painting -----------------------------------------------------------------

void Paint(HWND hwnd, const ComboBoxState& s)
{
    PaintScope paint(hwnd);
    const bool any = InRange(s, static_cast<WPARAM>(s.selected));
    const ComboBoxLook look{.text = any ? std::string_view(s.items[static_cast<std::size_t>(s.selected)]) : "",
                            .focused = s.focused,
                            .arrowPressed = s.arrowPressed,
                            .enabled = IsWindowEnabled(hwnd) != FALSE};
    ClassicStyle::PaintComboBox(paint.Painter(), paint.ClientRect(), FontCache::DialogFont(), look);
}

} // namespace

// ---- 5. Window procedure -------------------------------------------------------

LRESULT ComboBoxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ComboBoxState* s = ControlState<ComboBoxState>(hwnd, message, lParam);
    if (!s || message == WM_NCCREATE)
        return DefWindowProc(hwnd, message, wParam, lParam);

    switch (message) {
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        s->fontHeight = FontHeightFor(GetParent(hwnd));
        s->scrollBarStyle = (cs->style & WS_VSCROLL) != 0;
        s->droppedExtent = ComboFieldHeight(s->fontHeight);
        s->dpi = GetDisplayDpi();
        TakeFieldHeight(hwnd, *s, cs->cy);
        return 0;
    }
    case WM_DPICHANGED_BEFOREPARENT:
        TakeDensity(hwnd, static_cast<int>(wParam));
        return 0;
    case WM_DPICHANGED_AFTERPARENT:
        TakeFontHeight(hwnd, *s);
        return 0;
    case WM_SIZE:
        TakeFieldHeight(hwnd, *s, HIWORD(static_cast<std::uintptr_t>(lParam)));
        return 0;
    case WM_DESTROY:
        // Gone without a word: the parent is going too, or took the box away.
        s->dropped = false;
        if (IsWindow(s->list))
            DestroyWindow(s->list);
        s->list = nullptr;
        return 0;
    case WM_GETDLGCODE:
        return DialogCode(*s, reinterpret_cast<const MSG*>(lParam));
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        PressOnField(hwnd);
        return 0;
    case WM_LBUTTONUP:
        if (s->arrowPressed) {
            s->arrowPressed = false;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case WM_KEYDOWN:
        KeyDown(hwnd, *s, static_cast<UINT>(wParam));
        return 0;
    case WM_SYSKEYDOWN:
        if (AltHeld(lParam) && (wParam == VK_DOWN || (wParam == VK_UP && s->dropped))) {
            Toggle(hwnd, *s);
            return 0;
        }
        break;
    case WM_CHAR:
        Character(hwnd, *s, static_cast<char>(wParam));
        return 0;
    case WM_SETFOCUS:
        s->focused = true;
        InvalidateRect(hwnd, nullptr, FALSE);
        NotifyParent(hwnd, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        CloseDropDown(hwnd, false);
        if ((s = WindowExtraOf<ComboBoxState>(hwnd))) {
            s->focused = false;
            InvalidateRect(hwnd, nullptr, FALSE);
            NotifyParent(hwnd, CBN_KILLFOCUS);
        }
        return 0;
    case WM_ENABLE:
        if (!wParam)
            CloseDropDown(hwnd, false);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETTEXT:
        return CopyTextToBuffer(SelectedText(*s), wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(SelectedText(*s).size());
    case CB_ADDSTRING:
        return AddItem(hwnd, *s, reinterpret_cast<const char*>(lParam));
    case CB_RESETCONTENT:
        ResetContent(hwnd, *s);
        return 0;
    case CB_GETCOUNT:
        return static_cast<LRESULT>(s->items.size());
    case CB_GETCURSEL:
        return s->selected;
    case CB_SETCURSEL: {
        const int chosen = InRange(*s, wParam) ? static_cast<int>(wParam) : -1;
        if (chosen != s->selected) {
            s->selected = chosen;
            InvalidateRect(hwnd, nullptr, FALSE);
            NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
        }
        Highlight(*s, s->selected);
        // The program's choice is not the user's browsing of the open list:
        // closing the list without a choice keeps it.
        if (s->dropped)
            s->selectedAtDrop = s->selected;
        return s->selected < 0 ? CB_ERR : s->selected;
    }
    case CB_GETLBTEXT:
        return CopyItem(*s, wParam, reinterpret_cast<char*>(lParam));
    case CB_GETLBTEXTLEN:
        return CopyItem(*s, wParam, nullptr);
    case CB_SHOWDROPDOWN:
        if (wParam)
            DropDown(hwnd);
        else
            CloseDropDown(hwnd, false);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return s->dropped ? TRUE : FALSE;
    case CB_GETCOMBOBOXINFO:
        if (auto* info = reinterpret_cast<COMBOBOXINFO*>(lParam)) {
            info->hwndCombo = hwnd;
            info->hwndList = IsWindow(s->list) ? s->list : nullptr;
            return TRUE;
        }
        return FALSE;
    // What the dropped list tells of the user.
    case CBLN_CHOSEN:
        if (s->dropped) {
            Highlight(*s, static_cast<int>(wParam));
            CloseDropDown(hwnd, true);
        }
        return 0;
    case CBLN_DISMISSED:
        CloseDropDown(hwnd, false);
        return 0;
    case CBLN_RELEASED:
        if (std::exchange(s->arrowPressed, false))
            InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case CBLN_GONE:
        s->dropped = false;
        s->arrowPressed = false;
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint step fills the whole field
    case WM_PAINT:
        Paint(hwnd, *s);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
