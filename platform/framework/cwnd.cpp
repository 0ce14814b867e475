// CWnd: the handle map, subclassing, and the routing of messages through
// event tables.

#include "platform/framework/cwnd.h"

#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_group.h"
#include "platform/framework/cstring.h"
#include "platform/framework/cwinapp.h"
#include "platform/framework/notify_lockout.h"
#include "platform/win/layer_state.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

#include <memory>
#include <unordered_map>

namespace {

// The framework's state of the thread, kept in the window model's context.
struct FrameworkState : LayerState {
    // The pointers are not owned. Attach enters them, and Detach or the destructor takes them out,
    // so an entry does not outlive its object.
    std::unordered_map<HWND, CWnd*> permanent;
    // Objects for windows the program has not attached, made on demand by
    // FromHandle. They do not see the window's messages.
    std::unordered_map<HWND, std::unique_ptr<CWnd>> temporary;
    // The window whose control notifications OnCommand drops; null when no exchange is running.
    HWND notifyLockout = nullptr;
};

FrameworkState& Framework() { return ThreadLayerState<FrameworkState>(); }

std::unordered_map<HWND, CWnd*>& PermanentMap() { return Framework().permanent; }
std::unordered_map<HWND, std::unique_ptr<CWnd>>& TemporaryMap() { return Framework().temporary; }

} // namespace

HWND& NotifyLockout() { return Framework().notifyLockout; }

// An object may die before its window. The old procedure is then put back, since AfxWndProc would
// find no object and give the messages to the platform's default instead of the control's own
// procedure. The count test comes first because indexing the map would insert an empty entry for
// an unknown handle.
CWnd::~CWnd()
{
    if (m_hWnd && PermanentMap().count(m_hWnd) && PermanentMap()[m_hWnd] == this) {
        if (m_pfnSuper && IsWindow(m_hWnd))
            SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<std::intptr_t>(m_pfnSuper));
        PermanentMap().erase(m_hWnd);
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    const auto& permanent = PermanentMap();
    const auto it = permanent.find(hwnd);
    return it == permanent.end() ? nullptr : it->second;
}

// Prefers the attached object and otherwise hands out one that the temporary map owns. Callers
// must neither delete that object nor keep it: once its window is gone, a later call that gets as
// far as the purge destroys it.
CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    if (CWnd* permanent = FromHandlePermanent(hwnd))
        return permanent;
    auto& temporaries = TemporaryMap();
    // Purging before the lookup also keeps a reused handle from finding an object left over from a
    // dead window, provided a purge ran in between.
    std::erase_if(temporaries, [](const auto& entry) { return !IsWindow(entry.first); });
    auto& slot = temporaries[hwnd];
    if (!slot) {
        slot = std::make_unique<CWnd>();
        // Set directly and not through Attach, which would enter the object in the permanent map
        // and block a real attachment later.
        slot->m_hWnd = hwnd;
    }
    return slot.get();
}

// Keeps the map one to one: an object holds one window at a time, and a window has one permanent
// object. The window procedure is left alone; SubclassWindow replaces it.
BOOL CWnd::Attach(HWND hwnd)
{
    if (!hwnd || m_hWnd || FromHandlePermanent(hwnd))
        return FALSE;
    m_hWnd = hwnd;
    PermanentMap()[hwnd] = this;
    return TRUE;
}

// Changes the map and the handle only. Putting the old window procedure back is a separate step,
// which OnNcDestroy takes before it calls this.
HWND CWnd::Detach()
{
    const HWND hwnd = m_hWnd;
    if (hwnd)
        PermanentMap().erase(hwnd);
    m_hWnd = nullptr;
    return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    if (!IsWindow(hwnd) || !Attach(hwnd))
        return FALSE;
    // Attached first, so that AfxWndProc already finds the object when the first message reaches
    // it.
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<std::intptr_t>(&AfxWndProc)));
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    return SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

// The window procedure shared by subclassed windows. It finds the object by handle, records the
// message for Default(), and lets the virtual WindowProc handle it.
LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (!wnd)
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    // Default() needs the message being handled, also for sent messages.
    const MSG saved = GetCurrentMessage();
    SetCurrentMessage(MSG{hwnd, message, wParam, lParam, saved.time, saved.pt});
    const LRESULT result = wnd->WindowProc(message, wParam, lParam);
    // Handlers can send further messages, which nest here. Restoring the outer message lets an
    // outer handler still call Default() with its own parameters after such a send.
    SetCurrentMessage(saved);
    // The handler may have detached or deleted the object, so the map is asked again and the
    // pointer only compared before it is used.
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hwnd) == wnd)
        wnd->OnNcDestroy();
    return result;
}

// The order matters: the old procedure needs m_hWnd, which Detach clears, and PostNcDestroy comes
// last so that an override may delete the object.
void CWnd::OnNcDestroy()
{
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
    if (m_pfnSuper && IsWindow(m_hWnd))
        SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<std::intptr_t>(m_pfnSuper));
    m_pfnSuper = nullptr;
    Detach();
    PostNcDestroy();
}

// The root of the table chain: it has no base and holds only the terminating entry, so a search
// that gets here ends without a match.
const AFX_MSGMAP* CWnd::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

// Commands go to the virtual OnCommand, so a class can intercept them before the tables are
// searched. A false return makes WindowProc fall back to default processing.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            *result = 1;
            return TRUE;
        }
        return FALSE;
    }
    // The search runs from the most derived class towards CWnd and stops at the first match, so a
    // derived entry hides a base entry for the same message.
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
            if (e->nMessage == message) {
                *result = e->pfn(this, wParam, lParam);
                return TRUE;
            }
        }
    }
    return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // For example, wParam 0x000103E9 is identifier 1001 with code 1.
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // A command that carries a control's handle is that control's
    // notification; it is ignored while this window exchanges data. Menu and
    // accelerator commands pass.
    if (lParam != 0 && NotifyLockout() == m_hWnd)
        return TRUE;
    return OnCmdMsg(id, code);
}

BOOL CWnd::OnCmdMsg(UINT id, UINT code)
{
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
            // Both ends of the range count. The handler gets zeros because the entries made by
            // ON_COMMAND_CODE ignore both parameters.
            if (e->nMessage == WM_COMMAND && e->nCode == code && id >= e->nID && id <= e->nLastID) {
                e->pfn(this, 0, 0);
                return TRUE;
            }
        }
    }
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A subclassed window falls back to the procedure it had before, which keeps a standard
    // control's own behaviour.
    if (m_pfnSuper)
        return CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // Handlers such as OnPaint take no parameters, so the originals come from the message that
    // AfxWndProc recorded.
    const MSG& msg = GetCurrentMessage();
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

void CWnd::DoDataExchange(CExchangeContext*) {}

// A control without an attached object yields a temporary one, under FromHandle's rules on keeping
// it; a missing control yields null.
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

void CWnd::SetDlgItemText(int id, std::string_view text) { ::SetWindowText(::GetDlgItem(m_hWnd, id), text); }

// Walks the dialog group of the first button and skips members outside the range. With 1001 to
// 1003 and the middle button checked it returns 1002; with none checked, 0.
int CWnd::GetCheckedRadioButton(int firstId, int lastId) const
{
    for (const HWND button : DialogGroupOf(::GetDlgItem(m_hWnd, firstId))) {
        const int id = ::GetDlgCtrlID(button);
        if (id >= firstId && id <= lastId && ::SendMessage(button, BM_GETCHECK) != 0)
            return id;
    }
    return 0;
}

void CWnd::SetWindowText(std::string_view text) { ::SetWindowText(m_hWnd, text); }
CString CWnd::GetWindowText() const { return CString(::GetWindowText(m_hWnd)); }

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, void (*proc)(HWND, UINT, UINT_PTR, DWORD))
{
    return ::SetTimer(m_hWnd, id, elapseMs, proc);
}

BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
void CWnd::GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::CenterWindow() { ::CenterWindow(m_hWnd); }

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon)
{
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
DWORD CWnd::GetStyle() const { return ::GetStyle(m_hWnd); }
