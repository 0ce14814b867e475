// The popup list of a drop-down combo box: its items and highlight, its
// rows and scroll bar, its place on the screen, the mouse on its items and
// scroll bar, and its painting. What the user does with it goes to the
// combo box as a message.
//
//   1. Rows and scrolling
//   2. Layout, painting and what lies at a point
//   3. The mouse
//   4. Showing, hiding and the items
//   5. The layout's rows, and the window procedure

#include "platform/controls/combo_list.h"

#include "platform/controls/control.h"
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

// ---- 1. Rows and scrolling ----------------------------------------------------------

int Count(const ComboListState& s) { return static_cast<int>(s.items.size()); }

// The top index that puts the last item on the bottom row: 10 items in 4 rows give 6. An empty
// list still counts one row, so 0 - 1 is raised to 0.
int MaxTopIndex(const ComboListState& s) { return std::max(0, Count(s) - ComboListRows(s)); }

// Steps past either end stop there: from top 5 with a largest top of 6, a page of 4 rows moves
// only to 6.
void ScrollBy(ComboListState& s, int rows) { s.topIndex = std::clamp(s.topIndex + rows, 0, MaxTopIndex(s)); }

// Scrolls so that `index` is in view, and keeps the top index in range.
void ScrollTo(ComboListState& s, int index)
{
    // Moves as little as possible: with 4 rows and top 0, item 9 goes to the bottom row, top 6. An
    // index of -1 matches neither branch, so only the clamp below acts.
    const int rows = ComboListRows(s);
    if (index >= 0 && index < s.topIndex)
        s.topIndex = index;
    else if (index >= s.topIndex + rows)
        s.topIndex = index - rows + 1;
    s.topIndex = std::clamp(s.topIndex, 0, MaxTopIndex(s));
}

// ---- 2. Layout, painting and what lies at a point -----------------------------------

ComboListLayout LayoutOf(HWND list, const ComboListState& s)
{
    RECT client;
    GetClientRect(list, &client);
    return LayoutComboList(s, client);
}

// The maximum is the last item, not the last top index. With 10 items and 4 rows the range is 0 to
// 9 with a page of 4, so the highest position is 9 - 4 + 1 = 6, the same as MaxTopIndex. Painting
// and hit testing both take the scroll bar from here, which keeps the drawn box and the clickable
// box together.
ScrollBarLook ScrollLookOf(const ComboListState& s)
{
    return {.minimum = 0,
            .maximum = Count(s) - 1,
            .page = ComboListRows(s),
            .position = s.topIndex,
            .pressed = s.scrollPressed};
}

void Paint(HWND list, const ComboListState& s)
{
    PaintScope paint(list);
    const ComboListLayout layout = LayoutComboList(s, paint.Client());
    const ListBoxLook look{.items = s.items,
                           .topIndex = s.topIndex,
                           .highlighted = s.hot,
                           .itemHeight = s.setup.itemHeight,
                           .scrollBar = layout.scrollBar};
    ClassicStyle::PaintDropDownList(paint.Painter(), ToRect(paint.Client()), FontCache::DialogFont(), look,
                                    ScrollLookOf(s));
}

// The item under a point of the list, or -1.
int ItemAt(HWND list, const ComboListState& s, POINT p)
{
    const ComboListLayout layout = LayoutOf(list, s);
    if (!layout.items.Contains(p))
        return -1;
    // With the area's top at 1, 13-px items and top index 3, y = 30 gives 3 + 29 / 13 = 5. The
    // lower bound of 1 keeps a zero item height from dividing by zero.
    const int index = s.topIndex + (p.y - layout.items.top) / std::max(1, s.setup.itemHeight);
    // The area may reach below the last item; a point there is on no item.
    return index < Count(s) ? index : -1;
}

// The row of item `index`, where it is drawn when in view; above or below
// the items' area when it is scrolled out.
LRESULT ItemRect(HWND list, const ComboListState& s, WPARAM index, RECT* rect)
{
    // The index is unsigned, so a -1 passed by a caller becomes a huge value and is refused here
    // too.
    if (index >= static_cast<WPARAM>(Count(s)) || !rect)
        return LB_ERR;
    const RECT items = LayoutOf(list, s).items;
    // The cast keeps the difference signed: item 2 with top index 5 and 13-px items lies 39 px
    // above the area.
    const int top = items.top + (static_cast<int>(index) - s.topIndex) * s.setup.itemHeight;
    *rect = {items.left, top, items.right, top + s.setup.itemHeight};
    return 0;
}

ScrollBarPart ScrollPartAt(const ComboListLayout& layout, POINT p)
{
    // LayoutComboList fills the arrow, track and thumb rectangles only when there is a scroll bar,
    // so they must not be read without one.
    if (!layout.scrollBar)
        return ScrollBarPart::None;
    if (layout.upArrow.Contains(p))
        return ScrollBarPart::UpArrow;
    if (layout.downArrow.Contains(p))
        return ScrollBarPart::DownArrow;
    if (layout.thumb.IsEmpty() || !layout.track.Contains(p))
        return ScrollBarPart::None;
    // The track contains the point by now, so its height against the scroll box alone decides
    // between paging and dragging.
    if (p.y < layout.thumb.top)
        return ScrollBarPart::PageUp;
    if (p.y >= layout.thumb.bottom)
        return ScrollBarPart::PageDown;
    return ScrollBarPart::Thumb;
}

// ---- 3. The mouse -------------------------------------------------------------------

void Tell(const ComboListState& s, UINT message, WPARAM wParam = 0)
{
    SendMessage(s.setup.combo, message, wParam, 0);
}

// The list holds the mouse capture while open, so presses anywhere on the screen can arrive here;
// those outside the client area are sorted out first.
void Press(HWND list, ComboListState& s, POINT p)
{
    RECT client;
    GetClientRect(list, &client);
    if (!client.Contains(p)) {
        Tell(s, CBLN_DISMISSED);
        return;
    }
    const ComboListLayout layout = LayoutComboList(s, client);
    if (layout.items.Contains(p)) {
        // Set even when the press is below the last item, so that dragging from there onto an item
        // and releasing still chooses it.
        s.itemPress = true;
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
        // Remembers how far below its top edge the box was taken, so that it does not jump to the
        // pointer when the drag starts.
        case ScrollBarPart::Thumb: s.thumbGrab = p.y - layout.thumb.top; break;
        case ScrollBarPart::None: break;
        }
        // Kept until the release: Move uses it to drag the box or to leave the highlight alone,
        // and Release to end the press without choosing an item.
        s.scrollPressed = part;
    }
    InvalidateRect(list, nullptr, FALSE);
}

void DragThumb(HWND list, ComboListState& s, POINT p)
{
    const ComboListLayout layout = LayoutOf(list, s);
    const int travel = layout.track.Height() - layout.thumb.Height();
    // A scroll box that fills its track has nowhere to go, and the division below needs a positive
    // travel.
    if (travel <= 0)
        return;
    const int last = MaxTopIndex(s);
    const int moved = p.y - s.thumbGrab - layout.track.top;
    // Maps the box's offset in the track to a top index, rounded to the nearest: with travel 60
    // and last 6, an offset of 26 gives (156 + 30) / 60 = 3, where plain division would give 2.
    // Offsets beyond the track's ends are clamped.
    s.topIndex = std::clamp((moved * last + travel / 2) / travel, 0, last);
    InvalidateRect(list, nullptr, FALSE);
}

void Move(HWND list, ComboListState& s, POINT p)
{
    if (s.scrollPressed == ScrollBarPart::Thumb) {
        DragThumb(list, s, p);
        return;
    }
    if (s.scrollPressed != ScrollBarPart::None)
        return;
    const int item = ItemAt(list, s, p);
    // The highlight follows the pointer without a button down, and stays on the last item when the
    // pointer leaves the items.
    if (item >= 0 && item != s.hot) {
        s.hot = item;
        InvalidateRect(list, nullptr, FALSE);
        // Child identifiers count from 1, since 0 stands for the list itself.
        NotifyWinEvent(EVENT_OBJECT_SELECTION, list, OBJID_CLIENT, item + 1);
    }
}

// A release over an item chooses it, whether the press was on the item or
// was the press on the field that opened the list.
void Release(HWND list, ComboListState& s, POINT p)
{
    if (s.scrollPressed != ScrollBarPart::None) {
        s.scrollPressed = ScrollBarPart::None;
        s.thumbGrab = -1;
        InvalidateRect(list, nullptr, FALSE);
        return;
    }
    // A release whose press belonged neither to the list nor to its opening chooses nothing.
    if (!s.itemPress && !s.openingPress)
        return;
    s.itemPress = false;
    // The flag is cleared before the message goes out, so anything the combo box sends back
    // already finds the opening press over. It hears of the release before it hears of a choice.
    if (std::exchange(s.openingPress, false))
        Tell(s, CBLN_RELEASED);
    if (const int item = ItemAt(list, s, p); item >= 0) {
        // Set before telling, so that LB_GETCURSEL already answers the chosen item.
        s.hot = item;
        Tell(s, CBLN_CHOSEN, static_cast<WPARAM>(item));
    }
}

// ---- 4. Showing, hiding and the items -----------------------------------------------

void ShowUnder(HWND list, ComboListState& s, RECT field, bool openingPress)
{
    const int height = ClassicStyle::DropDownListHeight(ComboListRows(s), s.setup.itemHeight);
    const RECT work = CurrentHost().WorkArea();
    int top = field.bottom;
    // Goes above the field only if it fits there whole; otherwise it stays below. With a field
    // from 700 to 721, a height of 100 and a work area from 0 to 768, 821 is too low and 600 is
    // free, so the top is 600.
    if (top + height > work.bottom && field.top - height >= work.top)
        top = field.top - height;
    MoveWindow(list, field.left, top, field.Width(), height, FALSE);
    SetWindowAnchor(list, field);
    InvalidateRect(list, nullptr, FALSE);
    // A list already open is only placed again; a press or drag in progress keeps its state.
    if (!IsWindowVisible(list)) {
        s.itemPress = false;
        s.thumbGrab = -1;
        s.scrollPressed = ScrollBarPart::None;
        s.openingPress = openingPress;
        // Shows the window without activating it, so the keyboard focus stays where it was.
        ShowWindow(list, SW_SHOWNA);
    }
    // With the mouse captured, a click anywhere else reaches the list and closes it.
    if (GetCapture() != list)
        SetCapture(list);
}

void Hide(HWND list, ComboListState& s)
{
    s.openingPress = false;
    s.scrollPressed = ScrollBarPart::None;
    // Only the list's own capture is released. The window is still visible here, so losing the
    // capture and then being hidden can send CBLN_DISMISSED and CBLN_GONE to the combo box while
    // it is still waiting for CBL_HIDE.
    if (GetCapture() == list)
        ReleaseCapture();
    ShowWindow(list, SW_HIDE);
}

// The items changed: the list may need another number of rows.
void ItemsChanged(HWND list, ComboListState& s)
{
    ScrollTo(s, s.hot);
    // A hidden list needs no new size now, because ShowUnder works out the height each time.
    if (!IsWindowVisible(list))
        return;
    RECT r;
    GetWindowRect(list, &r);
    const int height = ClassicStyle::DropDownListHeight(ComboListRows(s), s.setup.itemHeight);
    if (height != r.Height())
        MoveWindow(list, r.left, r.top, r.Width(), height, FALSE);
    InvalidateRect(list, nullptr, FALSE);
}

} // namespace

// ---- 5. The layout's rows, and the window procedure ---------------------------------

int ComboListRows(const ComboListState& s)
{
    // The height of a list with no rows is what the frame alone takes.
    const int frame = ClassicStyle::DropDownListHeight(0, s.setup.itemHeight);
    const int room = s.setup.roomBelowField - frame;
    // If 72 px are given and the frame takes 2, 13-px items fit 70 / 13 = 5 times. At least 1 is
    // also what the clamp below needs, as its upper bound may not be less than its lower one.
    const int fit = std::max(1, room / std::max(1, s.setup.itemHeight));
    return std::clamp(Count(s), 1, fit);
}

// The list's window is all list: the style draws its frame, and the rows and
// the scroll bar are where the style puts them.
ComboListLayout LayoutComboList(const ComboListState& s, RECT client)
{
    ComboListLayout layout;
    const Rect whole = ToRect(client);
    // The style alone is not enough: a list whose items all fit gives their rows the full width.
    layout.scrollBar = s.setup.scrollBar && Count(s) > ComboListRows(s);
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

LRESULT ComboListWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto state = std::make_unique<ComboListState>();
        // The setup is copied, so the creator's structure need not outlive the creation call.
        if (const auto* setup = static_cast<const ComboListSetup*>(CreateParamsOf(lParam)))
            state->setup = *setup;
        SetWindowExtra(hwnd, std::move(state));
        SetWindowKind(hwnd, WindowKind::DropDownList);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    // Null before WM_NCCREATE has attached the state and after the state has gone; such messages
    // get the default handling.
    ComboListState* s = WindowExtraOf<ComboListState>(hwnd);
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);

    // Taken before the message is handled; a hidden list ignores mouse, cancel and capture
    // messages through it.
    const bool shown = IsWindowVisible(hwnd) != FALSE;
    switch (message) {
    case LB_RESETCONTENT:
        s->items.clear();
        s->hot = -1;
        s->topIndex = 0;
        ItemsChanged(hwnd, *s);
        return 0;
    case LB_ADDSTRING:
        s->items.emplace_back(lParam ? reinterpret_cast<const char*>(lParam) : "");
        ItemsChanged(hwnd, *s);
        return Count(*s) - 1;
    case LB_GETCOUNT:
        return Count(*s);
    case LB_GETCURSEL:
        return s->hot;
    case LB_SETCURSEL:
        // The comparison is unsigned, so -1 and any index past the end both clear the highlight.
        s->hot = static_cast<WPARAM>(wParam) < s->items.size() ? static_cast<int>(wParam) : -1;
        ScrollTo(*s, s->hot);
        InvalidateRect(hwnd, nullptr, FALSE);
        if (s->hot >= 0)
            NotifyWinEvent(EVENT_OBJECT_SELECTION, hwnd, OBJID_CLIENT, s->hot + 1);
        return s->hot;
    case LB_GETTOPINDEX:
        return s->topIndex;
    case LB_GETITEMRECT:
        return ItemRect(hwnd, *s, wParam, reinterpret_cast<RECT*>(lParam));
    case CB_GETCOMBOBOXINFO:
        if (auto* info = reinterpret_cast<COMBOBOXINFO*>(lParam)) {
            info->hwndCombo = s->setup.combo;
            info->hwndList = hwnd;
            return TRUE;
        }
        return FALSE;
    case CBL_SHOWUNDER:
        if (lParam)
            ShowUnder(hwnd, *s, *reinterpret_cast<const RECT*>(lParam), wParam != 0);
        return 0;
    case CBL_HIDE:
        Hide(hwnd, *s);
        return 0;
    case WM_MOUSEMOVE:
        if (shown)
            Move(hwnd, *s, PointOf(lParam));
        return 0;
    case WM_LBUTTONDOWN:
        if (shown)
            Press(hwnd, *s, PointOf(lParam));
        return 0;
    case WM_RBUTTONDOWN: {
        RECT client;
        GetClientRect(hwnd, &client);
        // A right click outside dismisses the list as a left one does; inside it does nothing.
        if (shown && !client.Contains(PointOf(lParam)))
            Tell(*s, CBLN_DISMISSED);
        return 0;
    }
    case WM_LBUTTONUP:
        if (shown)
            Release(hwnd, *s, PointOf(lParam));
        return 0;
    case WM_CANCELMODE:
        if (shown)
            Tell(*s, CBLN_DISMISSED);
        return 0;
    case WM_CAPTURECHANGED:
        // Whoever takes the mouse away ends the list.
        if (shown && reinterpret_cast<HWND>(lParam) != hwnd)
            Tell(*s, CBLN_DISMISSED);
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint step fills the whole list
    case WM_PAINT:
        Paint(hwnd, *s);
        return 0;
    case WM_SHOWWINDOW:
        // Hidden by anyone but the combo box, its window is being destroyed;
        // the combo box, which closed it otherwise, ignores this.
        if (!wParam && shown)
            Tell(*s, CBLN_GONE);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
