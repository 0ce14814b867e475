// One data exchange, and the cycle that runs it: UpdateData.

#include "platform/framework/exchange_context.h"

#include "platform/framework/cwinapp.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/framework_strings.h"
#include "platform/framework/notify_lockout.h"
#include "platform/win/message.h"
#include "platform/win/resources.h"
#include "platform/win/window.h"

HWND CExchangeContext::PrepareControl(int id)
{
    const HWND control = ::GetDlgItem(m_pForm->m_hWnd, id);
    if (!control)
        throw CNotSupportedException();
    // Recorded only after the lookup succeeded, so a missing control leaves the previous one in
    // place.
    m_hWndLast = control;
    m_bLastIsEdit = false;
    return control;
}

HWND CExchangeContext::PrepareEditControl(int id)
{
    const HWND control = PrepareControl(id);
    // Has to follow PrepareControl, which clears the flag.
    m_bLastIsEdit = true;
    return control;
}

void CExchangeContext::FailExchange()
{
    if (m_hWndLast) {
        ::SetFocus(m_hWndLast);
        // The range 0 to -1 selects the whole text, so that typing replaces the rejected entry.
        if (m_bLastIsEdit)
            ::SendMessage(m_hWndLast, EM_SETSEL, 0, -1);
    }
    throw CUserException();
}

// Runs the virtual DoDataExchange once and turns the framework's exceptions into a false result. A
// CUserException stays silent here, while other framework failures show a message box.
BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    CExchangeContext context(this, saveAndValidate);
    // Saved and not just cleared afterwards, so that an exchange nested in another hands the outer
    // window its lockout back.
    const HWND savedLockout = NotifyLockout();
    NotifyLockout() = m_hWnd;
    BOOL ok = FALSE;
    try {
        DoDataExchange(&context);
        ok = TRUE;
    } catch (const CUserException&) {
        // The item that failed has told the user already.
    } catch (const CException& failure) {
        std::string message;
        if (!failure.GetErrorMessage(message) || message.empty())
            message = LoadResourceString(AFX_IDP_INTERNAL_ERROR);
        // The lockout still holds while this box is open.
        AfxMessageBox(message, MB_ICONEXCLAMATION);
    }
    NotifyLockout() = savedLockout;
    return ok;
}
