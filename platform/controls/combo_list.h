#pragma once

// The list that a drop-down combo box opens: a popup window that never
// becomes active, placed under the field on the screen. It keeps no items of
// its own; it shows and changes the ComboBoxState of its combo box.

#include "platform/controls/combo_box.h"

// What the list's window keeps: the combo box it belongs to and the drag of
// its scroll box.
struct ComboListState : WindowExtra {
    HWND combo = nullptr;
    bool itemPress = false; // the button went down on an item
    int thumbGrab = -1;     // while the scroll box is dragged: where it was taken, from its top
};

// Where the parts of the list are, in its client coordinates.
struct ComboListLayout {
    RECT items;
    bool scrollBar = false;
    RECT upArrow, downArrow, track;
    RECT thumb; // empty when there is nothing to scroll
};

// How many rows the dropped list shows: as many as fit in the template's
// extent, fewer for a shorter list, and at least one.
int ComboListRows(const ComboBoxState& s);
ComboListLayout LayoutComboList(const ComboBoxState& s, RECT client);
// Scrolls so that `index` is in view, and keeps the top index in range.
void ScrollComboListTo(ComboBoxState& s, int index);

HWND CreateComboList(HWND combo);
// Places the list under the field (over it if the screen ends first), shows
// it without activating it and gives it the mouse.
void ShowComboList(HWND combo, const ComboBoxState& s);
void HideComboList(const ComboBoxState& s);
