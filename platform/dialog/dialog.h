#pragma once

// The dialog manager: dialogs created from templates, their modal run, and
// the keyboard interface of dialogs (Tab, arrows, mnemonics, Enter, Escape).

#include "platform/dialog/dialog_template.h"
#include "platform/win/win_types.h"

inline constexpr const char* kDialogClassName = "#32770";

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

// The modal run of a dialog created hidden or visible: the owner is
// disabled, the dialog is shown when the run first goes idle, and the run
// dispatches every message of the thread until EndDialog. `preTranslate`
// sees each message first and returns true for messages it has handled.
using PreTranslateFn = bool (*)(MSG& msg, void* context);
INT_PTR RunModalDialog(HWND dialog, PreTranslateFn preTranslate, void* context);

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
