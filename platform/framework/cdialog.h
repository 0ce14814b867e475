#pragma once

#include "platform/framework/cwnd.h"

// A dialog built from a dialog template resource and run modally.
class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    // Creates the window from the template, runs it until EndDialog, then
    // destroys it. Returns the value given to EndDialog, or -1 if the window
    // could not be made.
    virtual INT_PTR DoModal();
    void EndDialog(int result);

    BOOL PreTranslateMessage(MSG* msg) override;
    virtual BOOL OnInitDialog();

protected:
    virtual void OnOK();
    virtual void OnCancel();

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()

private:
    static INT_PTR DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static void AttachOnCreate(HWND hwnd, void* dialog);
    static bool PreTranslateForModalLoop(MSG& msg, void* dialog);
};
