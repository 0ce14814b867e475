#include "platform/controls/button.h"
#include "platform/controls/static_control.h"
#include "platform/dialog/dialog.h"
#include "platform/win/window.h"

void RegisterStandardClasses()
{
    RegisterWindowClass(kDialogClassName, DefDlgProc);
    RegisterWindowClass(kButtonClassName, ButtonWndProc, CS_DBLCLKS);
    RegisterWindowClass(kStaticClassName, StaticWndProc);
}
