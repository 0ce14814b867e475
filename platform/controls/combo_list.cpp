// The popup list of a drop-down combo box: its rows and scroll bar, its
// place on the screen, the mouse on its items and scroll bar, and its
// painting.

#include "platform/controls/combo_list.h"

#include "platform/paint/font_cache.h"
#include "platform/win/host.h"
#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

#include <algorithm>
#include <utility>

namespace {

int Count(const ComboBoxState& s) { return static_cast<int>(s.items.size()); }

int MaxTopIndex(const ComboBoxState& s) { return std::max(0, Count(s) - ComboListRows(s)); }

void ScrollBy(ComboBoxState& s, int rows) { s.topIndex = std::clamp(s.topIndex + rows, 0, MaxTopIndex(s)); }

ComboListLayout LayoutOf(HWND list, const ComboBoxState& s)
{
    RECT client;
    GetClientRect(list, &client);
    return LayoutComboList(s, client);
}

POINT PointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

Rect ToRect(RECT r) { return Rect::FromEdges(r.left, r.top, r.right, r.bottom); }
RECT ToRECT(Rect r) { return {r.Left(), r.Top(), r.Right(), r.Bottom()}; }

ScrollBarLook ScrollLookOf(const ComboBoxState& s)
{
    return {.minimum = 0,
            .maximum = Count(s) - 1,
            .page = ComboListRows(s),
            .position = s.topIndex,
            .pressed = s.scrollPressed};
}

void Paint(HWND list, const ComboBoxState& s)
{
    PAINTSTRUCT ps;
    BeginPaint(list, &ps);
    RECT client;
    GetClientRect(list, &client);
    const ComboListLayout layout = LayoutComboList(s, client);
    const ListBoxLook look{.items = s.items,
                           .topIndex = s.topIndex,
                           .highlighted = s.hot,
                           .itemHeight = s.fontHeight,
                           .scrollBar = layout.scrollBar};
    ClassicStyle::PaintDropDownList(PainterOf(ps.hdc), ToRect(client), FontCache::DialogFont(), look,
                                    ScrollLookOf(s));
    EndPaint(list, &ps);
}

// The item under a point of the list, or -1.
int ItemAt(HWND list, const ComboBoxState& s, POINT p)
{
    const ComboListLayout layout = LayoutOf(list, s);
    if (!layout.items.Contains(p))
        return -1;
    const int index = s.topIndex + (p.y - layout.items.top) / std::max(1, s.fontHeight);
    return index < Count(s) ? index : -1;
}

ScrollBarPart ScrollPartAt(const ComboListLayout& layout, POINT p)
{
    if (!layout.scrollBar)
        return ScrollBarPart::None;
    if (layout.upArrow.Contains(p))
        return ScrollBarPart::UpArrow;
    if (layout.downArrow.Contains(p))
        return ScrollBarPart::DownArrow;
    if (layout.thumb.IsEmpty() || !layout.track.Contains(p))
        return ScrollBarPart::None;
    if (p.y < layout.thumb.top)
        return ScrollBarPart::PageUp;
    if (p.y >= layout.thumb.bottom)
        return ScrollBarPart::PageDown;
    return ScrollBarPart::Thumb;
}

void Press(HWND list, ComboListState& own, ComboBoxState& s, POINT p)
{
    RECT client;
    GetClientRect(list, &client);
    if (!client.Contains(p)) {
        CloseComboDropDown(own.combo, false);
        return;
    }
    const ComboListLayout layout = LayoutComboList(s, client);
    if (layout.items.Contains(p)) {
        own.itemPress = true;
        if (const int item = ItemAt(list, s, p); item >= 0)
            s.hot = item;
    } else {
        const ScrollBarPart part = ScrollPartAt(layout, p);
        const int page = ComboListRows(s);
        switch (part) {
        case ScrollBarPart::UpArrow: ScrollBy(s, -1); break;
        case ScrollBarPart::DownArrow: ScrollBy(s, 1); break;
        case ScrollBarPart::PageUp: ScrollBy(s, -page); break;
        case ScrollBarPart::PageDown: ScrollBy(s, page); break;
        case ScrollBarPart::Thumb: own.thumbGrab = p.y - layout.thumb.top; break;
        case ScrollBarPart::None: break;
        }
        s.scrollPressed = part;
    }
    InvalidateRect(list, nullptr, FALSE);
}

void DragThumb(HWND list, const ComboListState& own, ComboBoxState& s, POINT p)
{
    const ComboListLayout layout = LayoutOf(list, s);
    const int travel = layout.track.Height() - layout.thumb.Height();
    if (travel <= 0)
        return;
    const int last = MaxTopIndex(s);
    const int moved = p.y - own.thumbGrab - layout.track.top;
    s.topIndex = std::clamp((moved * last + travel / 2) / travel, 0, last);
    InvalidateRect(list, nullptr, FALSE);
}

void Move(HWND list, const ComboListState& own, ComboBoxState& s, POINT p)
{
    if (s.scrollPressed == ScrollBarPart::Thumb) {
        DragThumb(list, own, s, p);
        return;
    }
    if (s.scrollPressed != ScrollBarPart::None)
        return;
    const int item = ItemAt(list, s, p);
    if (item >= 0 && item != s.hot) {
        s.hot = item;
        InvalidateRect(list, nullptr, FALSE);
    }
}

// A release over an item chooses it, whether the press was on the item or
// was the press on the field that opened the list.
void Release(HWND list, ComboListState& own, ComboBoxState& s, POINT p)
{
    if (s.scrollPressed != ScrollBarPart::None) {
        s.scrollPressed = ScrollBarPart::None;
        own.thumbGrab = -1;
        InvalidateRect(list, nullptr, FALSE);
        return;
    }
    if (!own.itemPress && !s.arrowPressed)
        return;
    own.itemPress = false;
    if (std::exchange(s.arrowPressed, false))
        InvalidateRect(own.combo, nullptr, FALSE);
    if (const int item = ItemAt(list, s, p); item >= 0) {
        s.hot = item;
        CloseComboDropDown(own.combo, true);
    }
}

} // namespace

int ComboListRows(const ComboBoxState& s)
{
    const int frame = ClassicStyle::DropDownListHeight(0, s.fontHeight);
    const int room = s.droppedExtent - ComboFieldHeight(s.fontHeight) - frame;
    const int fit = std::max(1, room / std::max(1, s.fontHeight));
    return std::clamp(Count(s), 1, fit);
}

// The list's window is all list: the style draws its frame, and the rows and
// the scroll bar are where the style puts them.
ComboListLayout LayoutComboList(const ComboBoxState& s, RECT client)
{
    ComboListLayout layout;
    const Rect whole = ToRect(client);
    layout.scrollBar = s.scrollBarStyle && Count(s) > ComboListRows(s);
    layout.items = ToRECT(ClassicStyle::DropDownListItemsArea(whole, layout.scrollBar));
    if (!layout.scrollBar)
        return layout;
    const ScrollBarLayout bar =
        ClassicStyle::LayoutVerticalScrollBar(ClassicStyle::DropDownListScrollBarRect(whole), ScrollLookOf(s));
    layout.upArrow = ToRECT(bar.upArrow);
    layout.downArrow = ToRECT(bar.downArrow);
    layout.track = ToRECT(bar.track);
    layout.thumb = ToRECT(bar.thumb);
    return layout;
}

void ScrollComboListTo(ComboBoxState& s, int index)
{
    const int rows = ComboListRows(s);
    if (index >= 0 && index < s.topIndex)
        s.topIndex = index;
    else if (index >= s.topIndex + rows)
        s.topIndex = index - rows + 1;
    s.topIndex = std::clamp(s.topIndex, 0, MaxTopIndex(s));
}

HWND CreateComboList(HWND combo)
{
    return CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kComboListClassName, "", WS_POPUP,
                          0, 0, 0, 0, GetAncestorTopLevel(combo), 0, combo);
}

void ShowComboList(HWND combo, const ComboBoxState& s)
{
    RECT field;
    GetWindowRect(combo, &field);
    const int height = ClassicStyle::DropDownListHeight(ComboListRows(s), s.fontHeight);
    const RECT work = CurrentHost().WorkArea();
    int top = field.bottom;
    if (top + height > work.bottom && field.top - height >= work.top)
        top = field.top - height;
    MoveWindow(s.list, field.left, top, field.Width(), height, FALSE);
    InvalidateRect(s.list, nullptr, FALSE);
    if (!IsWindowVisible(s.list)) {
        if (ComboListState* own = WindowExtraOf<ComboListState>(s.list)) {
            own->itemPress = false;
            own->thumbGrab = -1;
        }
        ShowWindow(s.list, SW_SHOWNA);
    }
    // With the mouse captured, a click anywhere else reaches the list and closes it.
    if (GetCapture() != s.list)
        SetCapture(s.list);
}

void HideComboList(const ComboBoxState& s)
{
    if (!IsWindow(s.list))
        return;
    if (GetCapture() == s.list)
        ReleaseCapture();
    ShowWindow(s.list, SW_HIDE);
}

LRESULT ComboListWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto own = std::make_unique<ComboListState>();
        own->combo = static_cast<HWND>(reinterpret_cast<const CREATESTRUCT*>(lParam)->lpCreateParams);
        SetWindowExtra(hwnd, std::move(own));
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    ComboListState* own = WindowExtraOf<ComboListState>(hwnd);
    ComboBoxState* s = own ? WindowExtraOf<ComboBoxState>(own->combo) : nullptr;
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);

    switch (message) {
    case WM_MOUSEMOVE:
        if (s->dropped)
            Move(hwnd, *own, *s, PointOf(lParam));
        return 0;
    case WM_LBUTTONDOWN:
        if (s->dropped)
            Press(hwnd, *own, *s, PointOf(lParam));
        return 0;
    case WM_RBUTTONDOWN: {
        RECT client;
        GetClientRect(hwnd, &client);
        if (s->dropped && !client.Contains(PointOf(lParam)))
            CloseComboDropDown(own->combo, false);
        return 0;
    }
    case WM_LBUTTONUP:
        if (s->dropped)
            Release(hwnd, *own, *s, PointOf(lParam));
        return 0;
    case WM_CAPTURECHANGED:
        // Whoever takes the mouse away ends the list.
        if (s->dropped && reinterpret_cast<HWND>(lParam) != hwnd)
            CloseComboDropDown(own->combo, false);
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint step fills the whole list
    case WM_PAINT:
        Paint(hwnd, *s);
        return 0;
    case WM_SHOWWINDOW:
        // Hidden by anyone but the combo box: its window is being destroyed.
        if (!wParam && s->dropped) {
            s->dropped = false;
            s->arrowPressed = false;
            s->scrollPressed = ScrollBarPart::None;
        }
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
