/*
 * Binds class names to the window procedures that serve them, so it has to run before a window of
 * one of these classes is created.
 */
#include "platform/controls/standard_classes.h"

#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/combo_list.h"
#include "platform/controls/edit.h"
#include "platform/controls/static_control.h"
#include "platform/controls/tooltip.h"
#include "platform/dialog/dialog.h"
#include "platform/win/cursor.h"
#include "platform/win/window.h"

void RegisterStandardClasses()
{
    RegisterDialogClass();
    RegisterWindowClass(kButtonClassName, ButtonWndProc, CS_DBLCLKS);
    RegisterWindowClass(kStaticClassName, StaticWndProc);
    // The null instance selects the platform's predefined I-beam, which becomes the class cursor
    // of edit boxes.
    RegisterWindowClass(kEditClassName, EditWndProc, CS_DBLCLKS, LoadCursor(nullptr, MAKEINTRESOURCE(IDC_IBEAM)));
    RegisterWindowClass(kComboBoxClassName, ComboBoxWndProc, CS_DBLCLKS);
    RegisterWindowClass(kComboListClassName, ComboListWndProc);
    RegisterWindowClass(kToolTipClassName, ToolTipWndProc);
}
