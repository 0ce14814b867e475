#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/static_control.h"
#include "platform/controls/tooltip.h"
#include "platform/dialog/dialog.h"
#include "platform/win/window.h"

void RegisterStandardClasses()
{
    RegisterWindowClass(kDialogClassName, DefDlgProc);
    RegisterWindowClass(kButtonClassName, ButtonWndProc, CS_DBLCLKS);
    RegisterWindowClass(kStaticClassName, StaticWndProc);
    RegisterWindowClass("Edit", EditWndProc, CS_DBLCLKS);
    RegisterWindowClass("ComboBox", ComboBoxWndProc, CS_DBLCLKS);
    RegisterWindowClass(kComboListClassName, ComboListWndProc);
    RegisterWindowClass("tooltips_class32", ToolTipWndProc);
}
