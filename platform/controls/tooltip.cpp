// The tooltip control: tools, the relayed mouse messages that move it
// through its phases, its timers, and the popup that shows the text.

#include "platform/controls/tooltip.h"

#include "platform/controls/control.h"

#include "platform/paint/classic_style.h"
#include "platform/paint/font_cache.h"
#include "platform/win/host.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/resources.h"
#include "platform/win/styles.h"
#include "platform/win/text_buffer.h"
#include "platform/win/window.h"

#include <algorithm>

namespace {

enum TipTimer : UINT_PTR { kShowTimer = 1, kAutoPopTimer = 2, kPointerCheckTimer = 3 };

HWND ToolWindow(const ToolTipTool& t) { return (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd; }

LRESULT AddTool(ToolTipState& s, const TOOLINFO* info)
{
    if (!info || info->cbSize < TTTOOLINFO_V1_SIZE)
        return FALSE;
    ToolTipTool tool;
    tool.flags = info->uFlags;
    tool.hwnd = info->hwnd;
    tool.id = info->uId;
    tool.rect = info->rect;
    if (IS_INTRESOURCE(info->lpszText))
        tool.textId = LOWORD(reinterpret_cast<std::uintptr_t>(info->lpszText));
    else
        tool.text = info->lpszText;
    s.tools.push_back(std::move(tool));
    return TRUE;
}

std::string TextOf(const ToolTipTool& t) { return t.textId ? std::string(LoadResourceString(t.textId)) : t.text; }

// TTM_GETTEXT: the text of the tool named by its window and identifier,
// for a program that did not register it (a screen reader's bridge). The
// caller's buffer travels where the description's text does.
LRESULT GetToolText(const ToolTipState& s, WPARAM capacity, const TOOLINFO* info)
{
    if (!info || info->cbSize < TTTOOLINFO_V1_SIZE || !info->lpszText)
        return 0;
    for (const ToolTipTool& t : s.tools)
        if (t.hwnd == info->hwnd && t.id == info->uId)
            return CopyTextToBuffer(TextOf(t), capacity,
                                    reinterpret_cast<LPARAM>(const_cast<char*>(info->lpszText)));
    return 0;
}

// The tool that a mouse message is about: the tool window itself or a
// window inside it, or the tool's rectangle of the window.
int ToolOf(const ToolTipState& s, const MSG& msg)
{
    for (std::size_t i = 0; i < s.tools.size(); ++i) {
        const ToolTipTool& t = s.tools[i];
        if (t.flags & TTF_IDISHWND) {
            const HWND window = ToolWindow(t);
            if (msg.hwnd == window || IsChild(window, msg.hwnd))
                return static_cast<int>(i);
        } else if (msg.hwnd == t.hwnd && t.rect.Contains({GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)})) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Whether the pointer is over the tool now: no message tells the control
// when the pointer leaves the owner's windows altogether.
bool PointerOnTool(const ToolTipTool& t)
{
    const HWND window = ToolWindow(t);
    if (!IsWindowVisible(window))
        return false;
    POINT pointer;
    GetCursorPos(&pointer);
    const HWND top = GetAncestorTopLevel(window);
    RECT topRect;
    GetWindowRect(top, &topRect);
    const HWND hit = ChildWindowAt(top, {pointer.x - topRect.left, pointer.y - topRect.top});
    if (hit != window && !IsChild(window, hit))
        return false;
    if (t.flags & TTF_IDISHWND)
        return true;
    ScreenToClient(window, &pointer);
    return t.rect.Contains(pointer);
}

bool OwnerAllowsTips(HWND tip)
{
    if (GetStyle(tip) & TTS_ALWAYSTIP)
        return true;
    const HWND owner = GetWindow(tip, GW_OWNER);
    return !owner || GetActiveWindow() == owner;
}

// Below and to the right of the pointer, kept on the screen: above the
// pointer when there is no room below. The tip is as big as the classic look
// needs for its text in the font it is drawn with.
RECT PlaceTip(const std::string& text)
{
    POINT pointer;
    GetCursorPos(&pointer);
    const auto [width, height] = ClassicStyle::ToolTipSize(text, FontCache::DialogFont());
    const RECT work = CurrentHost().WorkArea();
    int x = pointer.x + kTipOffsetX;
    int y = pointer.y + kTipOffsetY;
    if (x + width > work.right)
        x = std::max(work.left, work.right - width);
    if (y + height > work.bottom)
        y = pointer.y - height;
    return {x, y, x + width, y + height};
}

void Hide(HWND tip, ToolTipState& s)
{
    KillTimer(tip, kShowTimer);
    KillTimer(tip, kAutoPopTimer);
    KillTimer(tip, kPointerCheckTimer);
    if (s.visible) {
        s.visible = false;
        ShowWindow(tip, SW_HIDE);
    }
}

void Forget(HWND tip, ToolTipState& s)
{
    Hide(tip, s);
    s.phase = TipPhase::Idle;
    s.tool = -1;
}

void Wait(HWND tip, ToolTipState& s, UINT delay)
{
    s.phase = TipPhase::Waiting;
    s.delay = delay;
    SetTimer(tip, kShowTimer, delay, nullptr);
}

void Show(HWND tip, ToolTipState& s)
{
    KillTimer(tip, kShowTimer);
    if (s.tool < 0 || s.tool >= static_cast<int>(s.tools.size()) || !PointerOnTool(s.tools[static_cast<std::size_t>(s.tool)]) ||
        !OwnerAllowsTips(tip)) {
        Forget(tip, s);
        return;
    }
    const ToolTipTool& t = s.tools[static_cast<std::size_t>(s.tool)];
    s.text = TextOf(t);
    if (s.text.empty()) {
        s.phase = TipPhase::Dismissed;
        return;
    }
    s.rect = PlaceTip(s.text);
    MoveWindow(tip, s.rect.left, s.rect.top, s.rect.Width(), s.rect.Height(), FALSE);
    s.visible = true;
    s.phase = TipPhase::Showing;
    ShowWindow(tip, SW_SHOWNA);
    SetTimer(tip, kAutoPopTimer, kTipAutoPopDelay, nullptr);
    SetTimer(tip, kPointerCheckTimer, kTipPointerCheck, nullptr);
}

void PointerMoved(HWND tip, ToolTipState& s, int tool)
{
    if (tool == s.tool) {
        // Resting means not moving: a move on the tool starts the delay again.
        if (s.phase == TipPhase::Waiting)
            Wait(tip, s, s.delay);
        return;
    }
    const bool wasShowing = s.phase == TipPhase::Showing;
    Forget(tip, s);
    if (tool < 0)
        return;
    s.tool = tool;
    Wait(tip, s, wasShowing ? kTipReshowDelay : kTipInitialDelay);
}

void Dismiss(HWND tip, ToolTipState& s, int tool)
{
    Forget(tip, s);
    s.tool = tool;
    if (tool >= 0)
        s.phase = TipPhase::Dismissed;
}

void Relay(HWND tip, ToolTipState& s, const MSG* msg)
{
    if (!msg || !s.active || msg->message < WM_MOUSEFIRST || msg->message > WM_MOUSELAST)
        return;
    const int tool = ToolOf(s, *msg);
    switch (msg->message) {
    case WM_MOUSEMOVE: PointerMoved(tip, s, tool); break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: Dismiss(tip, s, tool); break;
    }
}

void Paint(HWND tip, const ToolTipState& s)
{
    PaintScope paint(tip);
    ClassicStyle::PaintToolTip(paint.Painter(), paint.ClientRect(), s.text, FontCache::DialogFont());
}

void Timer(HWND tip, ToolTipState& s, UINT_PTR id)
{
    switch (id) {
    case kShowTimer: Show(tip, s); break;
    case kAutoPopTimer: Dismiss(tip, s, s.tool); break;
    case kPointerCheckTimer:
        if (s.tool < 0 || !PointerOnTool(s.tools[static_cast<std::size_t>(s.tool)]) || !OwnerAllowsTips(tip))
            Forget(tip, s);
        break;
    }
}

} // namespace

LRESULT ToolTipWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ToolTipState* s = ControlState<ToolTipState>(hwnd, message, lParam);
    if (message == WM_NCCREATE) {
        SetWindowKind(hwnd, WindowKind::ToolTip);
        // A tip floats over everything and never takes activation.
        SetWindowLongPtr(hwnd, GWL_EXSTYLE,
                         static_cast<std::intptr_t>(GetExStyle(hwnd) | WS_EX_TOPMOST | WS_EX_TOOLWINDOW |
                                                    WS_EX_NOACTIVATE));
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);

    switch (message) {
    case TTM_ADDTOOL:
        return AddTool(*s, reinterpret_cast<const TOOLINFO*>(lParam));
    case TTM_ACTIVATE:
        s->active = wParam != 0;
        if (!s->active)
            Forget(hwnd, *s);
        return 0;
    case TTM_RELAYEVENT:
        Relay(hwnd, *s, reinterpret_cast<const MSG*>(lParam));
        return 0;
    case TTM_GETTEXT:
        return GetToolText(*s, wParam, reinterpret_cast<const TOOLINFO*>(lParam));
    // The tip's text is the tool's it last showed, not a window text of its own.
    case WM_GETTEXT:
        return CopyTextToBuffer(s->text, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(s->text.size());
    case WM_TIMER:
        Timer(hwnd, *s, wParam);
        return 0;
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_ERASEBKGND:
        return 1; // the paint step fills the whole tip
    case WM_PAINT:
        Paint(hwnd, *s);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        Dismiss(hwnd, *s, s->tool);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
