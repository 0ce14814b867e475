#pragma once

// The list that a drop-down combo box opens: a popup window, owned by the
// combo box's top-level window, that never becomes active. It keeps a copy
// of the combo box's items, its own highlight and scroll position, and
// tells its combo box by message when the user chose an item or dismissed
// it; it knows nothing else of the combo box.

#include "platform/paint/classic_style.h"
#include "platform/win/class_names.h"
#include "platform/win/messages.h"
#include "platform/win/window_extra.h"

#include <string>
#include <vector>

// Shows the list under the field whose screen rectangle lParam points to
// (over it if the screen ends first), without activating it, with the mouse
// captured. wParam is nonzero when the press that opened it is still down,
// so that releasing it over an item chooses that item.
inline constexpr UINT CBL_SHOWUNDER = WM_USER + 1;
// Hides the list.
inline constexpr UINT CBL_HIDE = WM_USER + 2;

// What the list tells its combo box, sent to the combo box.
// The user chose item wParam (a click, or a release after the opening press).
inline constexpr UINT CBLN_CHOSEN = WM_USER + 0x101;
// The user dismissed the list (a click outside, the mouse taken away).
inline constexpr UINT CBLN_DISMISSED = WM_USER + 0x102;
// The button that opened the list came up.
inline constexpr UINT CBLN_RELEASED = WM_USER + 0x103;
// The list was hidden by its window going away: no choice, no word.
inline constexpr UINT CBLN_GONE = WM_USER + 0x104;

// What the combo box gives its list when it makes it (CreateWindowEx's
// creation parameter).
struct ComboListSetup {
    HWND combo = nullptr;
    int itemHeight = 13;
    int roomBelowField = 0; // the template's extent below the field
    bool scrollBar = false; // WS_VSCROLL: a scroll bar when the items do not fit
};

struct ComboListState : WindowExtra {
    ComboListSetup setup;
    std::vector<std::string> items;
    int hot = -1;     // the highlighted item, which a click or the combo's Enter chooses
    int topIndex = 0; // the first item in view
    ScrollBarPart scrollPressed = ScrollBarPart::None;
    bool openingPress = false; // the press that opened the list is still down
    bool itemPress = false;    // the button went down on an item
    int thumbGrab = -1;        // while the scroll box is dragged: where it was taken, from its top
};

// Where the parts of the list are, in its client coordinates.
struct ComboListLayout {
    RECT items;
    bool scrollBar = false;
    RECT upArrow, downArrow, track;
    RECT thumb; // empty when there is nothing to scroll
};

// How many rows the dropped list shows: as many as fit in the room the
// template gives, fewer for a shorter list, and at least one.
int ComboListRows(const ComboListState& s);
ComboListLayout LayoutComboList(const ComboListState& s, RECT client);

LRESULT ComboListWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
