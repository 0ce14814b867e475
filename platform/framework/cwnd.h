#pragma once

// CWnd: the framework's object for a window. A CWnd attached to a window
// through the handle map sees that window's messages (its window procedure
// is replaced and the old one called for default processing) and routes them
// through its event table.

#include "platform/framework/message_map.h"
#include "platform/win/win_types.h"

#include <string_view>

class CExchangeContext;
class CString;

class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    // The handle map.
    static CWnd* FromHandle(HWND hwnd);          // a temporary object if none is attached
    static CWnd* FromHandlePermanent(HWND hwnd); // null if none is attached
    BOOL Attach(HWND hwnd);
    HWND Detach();
    // Attaches and routes the window's messages through this object.
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);

    // Message processing.
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Default processing of the message being handled now.
    LRESULT Default();
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    virtual BOOL DestroyWindow();

    // Data exchange between the controls and member variables: true when
    // every item completed. Control notifications to this window are
    // ignored while it runs.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    virtual void DoDataExchange(CExchangeContext* context);

    // Convenience wrappers of the platform's operations on this window.
    CWnd* GetDlgItem(int id) const;
    void SetDlgItemText(int id, std::string_view text);
    int GetCheckedRadioButton(int firstId, int lastId) const;
    void SetWindowText(std::string_view text);
    CString GetWindowText() const;
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, void (*proc)(HWND, UINT, UINT_PTR, DWORD));
    BOOL KillTimer(UINT_PTR id);
    BOOL IsIconic() const;
    void GetClientRect(RECT* rect) const;
    void CenterWindow();
    HICON SetIcon(HICON icon, BOOL bigIcon);
    CWnd* SetFocus();
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL ShowWindow(int command);
    int GetDlgCtrlID() const;
    DWORD GetStyle() const;

protected:
    virtual const AFX_MSGMAP* GetMessageMap() const;
    static const AFX_MSGMAP* GetThisMessageMap();

    // Looks the message up in the event tables; true when a handler took it.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    BOOL OnCmdMsg(UINT id, UINT code);

    // Handlers that the event tables of derived classes name.
    void OnPaint() { Default(); }
    void OnDestroy() { Default(); }
    void OnTimer(UINT_PTR) { Default(); }
    void OnSysCommand(UINT, LPARAM) { Default(); }
    HCURSOR OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }

    // The window is gone: the object lets go of it.
    virtual void OnNcDestroy();
    virtual void PostNcDestroy() {}

    WNDPROC m_pfnSuper = nullptr;

    friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend class CDialog;
};

LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
