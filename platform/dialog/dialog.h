#pragma once

// The dialog manager: dialogs created from templates, their modal run, and
// the keyboard interface of dialogs (Tab, arrows, mnemonics, Enter, Escape).

#include "platform/dialog/dialog_template.h"
#include "platform/win/class_names.h"
#include "platform/win/pump.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"

#include <functional>

// Dialog base units of a dialog font: the average width of the letters A-Z
// and a-z, and the font height, in pixels, as painting draws the font at
// the display's DPI.
SIZE GetDialogBaseUnits(const DialogFont& font);
// Measures fonts otherwise (null: as painting draws them again), for tests
// of the layout arithmetic.
using FontMeasure = SIZE (*)(const DialogFont& font);
void SetDialogFontMeasure(FontMeasure measure);

// Converts a rectangle in dialog units to pixels for the dialog's font.
BOOL MapDialogRect(HWND dialog, RECT* rect);

// Creates the dialog and its controls, runs WM_INITDIALOG, gives the focus
// to the first tab stop if initialisation asks for it, and centres the
// dialog unless initialisation moved or showed it. Returns null on failure.
HWND CreateDialogIndirectParam(const DialogTemplate& dialogTemplate, HWND owner, DLGPROC proc, LPARAM param);

// The one modal run of every dialog and message box:
//   1. the owner (its top-level window) is disabled;
//   2. the dialog is made by `create`, hidden or visible;
//   3. the run dispatches every message of the thread until EndDialog,
//      each first through `filter`, and shows the dialog when it first goes
//      idle;
//   4. the owner is enabled again and the dialog hidden, so that the
//      activation goes back to the owner if the dialog had it;
//   5. the dialog is destroyed by `destroy`.
// Returns what EndDialog gave, or -1 when the dialog could not be made.
struct ModalRun {
    std::function<HWND(HWND owner)> create;
    MessageFilter filter = nullptr;
    void* filterContext = nullptr;
    std::function<void(HWND dialog)> destroy = [](HWND dialog) { DestroyWindow(dialog); };
};
INT_PTR RunModal(HWND owner, const ModalRun& run);

// Creates, runs and destroys a modal dialog; returns what EndDialog gave.
INT_PTR DialogBoxIndirectParam(const DialogTemplate& dialogTemplate, HWND owner, DLGPROC proc, LPARAM param);

BOOL EndDialog(HWND dialog, INT_PTR result);
bool IsDialogEnded(HWND dialog);
BOOL IsDialogMessage(HWND dialog, MSG* msg);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
// Focuses a control as the keyboard interface does: an edit box gets all of
// its text selected.
void SetDialogFocus(HWND control);

// Centres a top-level window over its owner, or over the work area when it
// has none (or the owner is minimized or hidden), and keeps it inside the
// work area.
void CenterWindow(HWND hwnd);

// Registers the dialog window class.
void RegisterDialogClass();
