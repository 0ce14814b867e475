#pragma once

// The drop-down list combo box: a selection field that opens a list of
// items in a popup window of its own (combo_list.h). The state below is what
// painting reads; the sizes come from the classic look, so that behaviour
// and painting agree on where each part is.

#include "platform/paint/classic_style.h"
#include "platform/win/class_names.h"
#include "platform/win/window_extra.h"

#include <string>
#include <vector>

// Notifications that the shared message header does not carry.
inline constexpr WORD CBN_SETFOCUS = 3;
inline constexpr WORD CBN_KILLFOCUS = 4;
inline constexpr WORD CBN_SELENDCANCEL = 10;

// The line height, in pixels, of a box outside a dialog.
inline constexpr int kComboDefaultFontHeight = 13;

// The field is one line of text with its frame: 21 px for a 13-px font.
inline int ComboFieldHeight(int fontHeight) { return ClassicStyle::ComboBoxHeight(fontHeight); }

struct ComboBoxState : WindowExtra {
    std::vector<std::string> items; // in list order
    int selected = -1;              // shown in the field; -1 for none
    bool focused = false;
    bool dropped = false;
    bool arrowPressed = false; // the mouse button that opened the list is still down
    int selectedAtDrop = -1;   // what closing without a choice goes back to
    bool scrollBarStyle = false; // WS_VSCROLL: a scroll bar when the items do not fit
    // Geometry.
    int fontHeight = kComboDefaultFontHeight; // also the height of a list item
    int droppedExtent = 0;                    // the field and the dropped list together
    int dpi = 96;                             // the density the geometry was taken at
    HWND list = nullptr;                      // the popup list, made when first dropped
};

LRESULT ComboBoxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
