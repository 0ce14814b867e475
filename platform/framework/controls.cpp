/*
 * Turns typed calls on edit, combo box and tooltip objects into messages sent to the control's
 * window. Answers come back in the message result or in a buffer lent for the call. AddTool
 * refuses to work while the object has no window, which Create supplies.
 */
#include "platform/framework/controls.h"

#include "platform/win/styles.h"
#include "platform/win/window.h"

#include <string>

void CEdit::GetSel(int& start, int& end) const
{
    // Both ends share one result, 16 bits each: 0x00050002 gives start 2 and end 5.
    const auto packed = static_cast<std::uintptr_t>(SendMessage(EM_GETSEL));
    start = LOWORD(packed);
    end = HIWORD(packed);
}

int CComboBox::AddString(std::string_view text)
{
    const std::string copy(text);
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(copy.c_str())));
}

CString CComboBox::GetLBText(int index) const
{
    const LRESULT length = SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
    if (length < 0)
        return {};
    // The extra byte holds the terminating null that the control writes; the resize below drops
    // it.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return CString(text);
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    const HWND hwnd = CreateWindowEx(0, "tooltips_class32", "", WS_POPUP | style, 0, 0, 0, 0,
                                     parent ? parent->m_hWnd : nullptr, 0);
    // Attach only enters the handle map, so the tooltip keeps its own window procedure.
    return hwnd ? Attach(hwnd) : FALSE;
}

BOOL CToolTipCtrl::AddTool(CWnd* tool, UINT textId)
{
    if (!tool || !m_hWnd)
        return FALSE;
    TOOLINFO info;
    info.uFlags = TTF_IDISHWND;
    info.hwnd = ::GetParent(tool->m_hWnd);
    info.uId = reinterpret_cast<UINT_PTR>(tool->m_hWnd);
    info.lpszText = MAKEINTRESOURCE(textId);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
}
