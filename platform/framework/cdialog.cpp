#include "platform/framework/cdialog.h"

#include "platform/dialog/dialog.h"
#include "platform/framework/cwinapp.h"
#include "platform/win/resources.h"
#include "platform/win/window.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

void CDialog::AttachOnCreate(HWND hwnd, void* dialog) { static_cast<CDialog*>(dialog)->SubclassWindow(hwnd); }

INT_PTR CDialog::DialogProc(HWND hwnd, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG) {
        if (auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd)))
            return dialog->OnInitDialog();
        return TRUE;
    }
    return FALSE;
}

bool CDialog::PreTranslateForModalLoop(MSG& msg, void* context)
{
    // Every queued message for the dialog or a window inside it passes the
    // PreTranslateMessage of each attached object from the target up to the
    // dialog.
    const HWND dialog = static_cast<CDialog*>(context)->m_hWnd;
    if (!msg.hwnd || (msg.hwnd != dialog && !IsChild(dialog, msg.hwnd)))
        return false;
    for (HWND h = msg.hwnd; h; h = ::GetParent(h)) {
        if (CWnd* wnd = CWnd::FromHandlePermanent(h); wnd && wnd->PreTranslateMessage(&msg))
            return true;
        if (h == dialog)
            break;
    }
    return false;
}

INT_PTR CDialog::DoModal()
{
    const DialogTemplate* dialogTemplate = FindDialogResource(m_nIDTemplate);
    if (!dialogTemplate)
        return -1;

    // The owner is the parent given, or else the active popup of the main
    // window, if the main window has one yet.
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!owner) {
        if (CWnd* main = AfxGetMainWnd(); main && main != this && main->m_hWnd)
            owner = GetLastActivePopup(main->m_hWnd);
    }
    ModalRun run;
    run.create = [this, dialogTemplate](HWND topOwner) {
        SetCreateHook(&CDialog::AttachOnCreate, this);
        const HWND hwnd = CreateDialogIndirectParam(*dialogTemplate, topOwner, &CDialog::DialogProc, 0);
        SetCreateHook(nullptr, nullptr);
        return hwnd;
    };
    run.filter = &CDialog::PreTranslateForModalLoop;
    run.filterContext = this;
    // Through the object, which may stop what it runs first (a timer).
    run.destroy = [this](HWND) { DestroyWindow(); };
    return RunModal(owner, run);
}

void CDialog::EndDialog(int result)
{
    if (m_hWnd)
        ::EndDialog(m_hWnd, result);
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST)
        return ::IsDialogMessage(m_hWnd, msg);
    return FALSE;
}

BOOL CDialog::OnInitDialog()
{
    // The first exchange of the window loads the members into the controls.
    if (!UpdateData(FALSE)) {
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }
