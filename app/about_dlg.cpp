/*
 * Shows the IDD_ABOUT dialog modally from a local object, which is destroyed once the modal call
 * returns.
 */
#include "app/about_dlg.h"

#include "resources/resource_ids.h"

// Empty: OK and Cancel are CDialog's.
BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUT) {}

void CAboutDlg::DoDataExchange(CExchangeContext* context) { CDialog::DoDataExchange(context); }

void ShowAboutBox()
{
    CAboutDlg about;
    about.DoModal();
}
