#include "app/units_app.h"

#include "app/about_dlg.h"
#include "window/units_dlg.h"

BOOL CUnitsApp::InitInstance()
{
    AfxEnableControlContainer();
    Enable3dControlsStatic();

    CUnitsDlg dlg(&ShowAboutBox);
    m_pMainWnd = &dlg;
    dlg.DoModal();

    // The dialog has closed: return false so that the framework skips its
    // message loop and ends the program, saving nothing.
    return FALSE;
}
