#pragma once

#include "platform/controls/edit_text_model.h"
#include "platform/win/window_extra.h"

inline constexpr const char* kEditClassName = "Edit";

// Where the text sits inside the control. A WS_BORDER box draws its border
// as a sunken edge inside its own client area; the margins keep the text and
// the caret off that edge.
inline constexpr int kEditBorderWidth = 2;
inline constexpr int kEditMarginLeft = 1;
inline constexpr int kEditMarginRight = 1;

// The state of an edit box that painting reads.
struct EditState : WindowExtra {
    EditTextModel model;
    // Pixels of text scrolled out of view at the left. Only an ES_AUTOHSCROLL
    // box scrolls, to keep the caret in view; in any other box it stays 0.
    int scrollX = 0;
    bool focused = false;
    bool readOnly = false;
    bool tracking = false; // the left button went down in the box and selects as it moves
};

// The area of the client rectangle in which the text shows: the client
// rectangle less the border and the margins.
RECT EditTextRect(HWND hwnd);

LRESULT EditWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
