#pragma once

#include "platform/text/edit_text_model.h"
#include "platform/win/class_names.h"
#include "platform/win/window_extra.h"

// The caret blinks on a timer of the box while it has the focus: shown for
// one period, hidden for the next. Half a second, so that two blinks make
// a second and the blink can keep step with a clock.
inline constexpr UINT_PTR kCaretBlinkTimer = 1;
inline constexpr UINT kCaretBlinkPeriod = 500; // milliseconds

// The state of an edit box that painting reads.
struct EditState : WindowExtra {
    EditTextModel model;
    // Pixels of text scrolled out of view at the left. Only an ES_AUTOHSCROLL
    // box scrolls, to keep the caret in view; in any other box it stays 0.
    int scrollX = 0;
    bool focused = false;
    bool caretShown = false; // the blink phase; the caret shows only while focused
    bool readOnly = false;
    bool tracking = false; // the left button went down in the box and selects as it moves
};

// The area of the client rectangle in which the text shows: inside the
// sunken edge that a WS_BORDER box draws and the margins. Clicks are
// measured from its left, where the text is drawn.
RECT EditTextRect(HWND hwnd);

LRESULT EditWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
