#pragma once

#include "platform/framework/cwnd.h"

// The state of one data exchange between a window's controls and its member
// variables, passed to every exchange item.
class CExchangeContext {
public:
    CExchangeContext(CWnd* form, BOOL save) : m_bSave(save), m_pForm(form) {}

    // Looks a control up in the form and remembers it as the one a failure
    // returns to. A missing control abandons the exchange with
    // CNotSupportedException.
    HWND PrepareControl(int id);
    // As PrepareControl, for an edit box: a failure also selects its text.
    HWND PrepareEditControl(int id);
    // Gives the focus back to the last prepared control (with all of an edit
    // box's text selected) and abandons the exchange with CUserException.
    [[noreturn]] void FailExchange();

    BOOL m_bSave;
    CWnd* m_pForm;
    HWND m_hWndLast = nullptr;
    bool m_bLastIsEdit = false;
};
