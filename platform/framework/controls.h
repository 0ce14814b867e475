#pragma once

// The framework's wrappers of the standard controls: a member of one of
// these classes stands for a control once it is attached.

#include "platform/controls/tooltip.h"
#include "platform/framework/cstring.h"
#include "platform/framework/cwnd.h"

class CButton : public CWnd {
public:
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
};

class CEdit : public CWnd {
public:
    void SetSel(int start, int end) { SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end); }
    void GetSel(int& start, int& end) const;
};

class CComboBox : public CWnd {
public:
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int AddString(std::string_view text);
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    int SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    CString GetLBText(int index) const;
    BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
};

class CToolTipCtrl : public CWnd {
public:
    // Creates the tooltip window owned by `parent`; false if it cannot be made.
    BOOL Create(CWnd* parent, DWORD style = 0);
    // Adds `tool` (a control of the parent) with the text of string `textId`.
    BOOL AddTool(CWnd* tool, UINT textId);
    void Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, activate ? 1u : 0u); }
    void RelayEvent(MSG* msg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }
};
