// The thread's message queue and the selection order of GetMessage, sending
// and dispatch, and window timers.

#include "platform/win/message.h"

#include "platform/win/host.h"
#include "platform/win/key_listener.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "platform/win/window_state.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

DWORD NowTime() { return static_cast<DWORD>(CurrentHost().GetClock().Now()); }

MSG Make(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return MSG{hwnd, message, wParam, lParam, NowTime(), State().cursor};
}

HWND FirstInvalidIn(HWND hwnd)
{
    const WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || !(w->style & WS_VISIBLE))
        return nullptr;
    if (w->needsPaint)
        return hwnd;
    // A minimized window shows only what it paints itself: its children are
    // not drawn over it.
    if (w->style & WS_MINIMIZE)
        return nullptr;
    for (HWND child : w->children)
        if (const HWND found = FirstInvalidIn(child))
            return found;
    return nullptr;
}

// What FirstInvalidIn reaches: a shown window in shown windows, none of
// them minimized but perhaps the window itself.
bool CanBePainted(HWND hwnd)
{
    const WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || !(w->style & WS_VISIBLE))
        return false;
    for (const WindowRecord* p = FindWindowRecord(w->parent); p; p = FindWindowRecord(p->parent))
        if (!(p->style & WS_VISIBLE) || (p->style & WS_MINIMIZE))
            return false;
    return true;
}

TimerRecord* FindDueTimer(Millis now)
{
    TimerRecord* due = nullptr;
    for (TimerRecord& t : State().timers)
        if (t.nextDue <= now && (!due || t.nextDue < due->nextDue))
            due = &t;
    return due;
}

bool IsMouseButtonKey(std::size_t key) { return key == 1 || key == 2 || key == 4; }

// Alt is pressed alone when no other key and no mouse button goes down
// before it comes up, whoever handles those: a control that acts on Alt+Down
// has used the Alt. A release whose press went elsewhere (the desktop kept
// the press of Alt+Space for its own binding), or the keyboard leaving the
// program meanwhile, means the Alt was the desktop's.
void NoteKeyboardInput(const MSG& msg)
{
    ThreadState& s = State();
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: s.altAlone = msg.wParam == VK_MENU; break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (!(msg.lParam & kKeyWasDown))
            s.altAlone = false;
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN: s.altAlone = false; break;
    case kKeyboardLeftInput:
        s.altAlone = false;
        for (std::size_t key = 0; key < std::size(s.keyState); ++key)
            if (!IsMouseButtonKey(key))
                s.keyState[key] = false;
        break;
    }
}

bool SelectMessage(MSG* msg, bool remove)
{
    ThreadState& s = State();
    if (!s.posted.empty()) {
        *msg = s.posted.front();
        if (remove)
            s.posted.pop_front();
        return true;
    }
    // Input stops at a key that a listener outside the program holds.
    while (!InputWaitsForListener() && !s.input.empty()) {
        *msg = s.input.front();
        // Keys go to the window that has the focus when they are taken, or
        // to the active window; with neither, they are lost.
        if (!msg->hwnd && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST)
            msg->hwnd = s.focus ? s.focus : s.active;
        if (msg->message == kCloseRequestInput) {
            if (IsWindow(msg->hwnd) && IsWindowEnabled(msg->hwnd)) {
                msg->message = WM_SYSCOMMAND;
                msg->wParam = SC_CLOSE;
            } else {
                msg->hwnd = nullptr;
            }
        }
        if (remove) {
            NoteKeyboardInput(*msg);
            if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)
                s.keyState[msg->wParam & 0xFF] = true;
            else if (msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP)
                s.keyState[msg->wParam & 0xFF] = false;
        }
        if (msg->hwnd || !remove) {
            if (remove)
                TakeInput();
            return true;
        }
        TakeInput();
    }
    if (s.quitCode) {
        *msg = Make(nullptr, WM_QUIT, static_cast<WPARAM>(*s.quitCode), 0);
        if (remove)
            s.quitCode.reset();
        return true;
    }
    if (HWND hwnd = NextWindowToPaint()) {
        *msg = Make(hwnd, WM_PAINT, 0, 0);
        return true;
    }
    const Millis now = CurrentHost().GetClock().Now();
    if (TimerRecord* t = FindDueTimer(now)) {
        *msg = Make(t->hwnd, WM_TIMER, t->id, 0);
        // A late timer fires once: the ticks it missed do not pile up, and
        // the next comes on its beat, so that timers in step stay in step.
        if (remove)
            t->nextDue += ((now - t->nextDue) / t->period + 1) * t->period;
        return true;
    }
    return false;
}

} // namespace

HWND NextWindowToPaint()
{
    // An idle program asks this at every message it takes: the windows that
    // were invalidated since the last look found none are the only ones it
    // can find, and when one of them is left, it is the one.
    ThreadState& s = State();
    std::erase_if(s.invalidated, [](HWND hwnd) {
        const WindowRecord* w = FindWindowRecord(hwnd);
        return !w || !w->needsPaint;
    });
    if (s.invalidated.empty())
        return nullptr;
    if (s.invalidated.size() == 1 && CanBePainted(s.invalidated.front()))
        return s.invalidated.front();
    // Bottom of the z-order first, so that windows on top are painted last.
    for (auto it = s.topLevels.rbegin(); it != s.topLevels.rend(); ++it)
        if (const HWND found = FirstInvalidIn(*it))
            return found;
    s.invalidated.clear();
    return nullptr;
}

bool IsInputMessage(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || !w->proc)
        return 0;
    return w->proc(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd && !IsWindow(hwnd))
        return FALSE;
    State().posted.push_back(Make(hwnd, message, wParam, lParam));
    return TRUE;
}

void PostQuitMessage(int exitCode) { State().quitCode = exitCode; }

BOOL PeekMessage(MSG* msg, UINT removeFlags) { return SelectMessage(msg, removeFlags & PM_REMOVE) ? TRUE : FALSE; }

BOOL GetMessage(MSG* msg)
{
    // The wait ends at the next timer at the latest; the host's parts and
    // the program's add their own deadlines.
    while (!SelectMessage(msg, true)) {
        SyncHost();
        CurrentHost().WaitForInput(NextTimerDue());
    }
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG* msg)
{
    // The host gives the character a key produced with the key itself; it
    // travels in bits 16 to 23 of lParam.
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)
        return FALSE;
    const auto ch = static_cast<unsigned char>((msg->lParam >> 16) & 0xFF);
    if (ch == 0)
        return FALSE;
    const UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    State().posted.push_back(MSG{msg->hwnd, charMessage, ch, msg->lParam, msg->time, msg->pt});
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg->hwnd || !IsWindow(msg->hwnd))
        return 0;
    if (IsInputMessage(msg->message)) {
        // Input never reaches a disabled window or a window inside one.
        for (WindowRecord* w = FindWindowRecord(msg->hwnd); w; w = FindWindowRecord(w->parent))
            if (w->style & WS_DISABLED)
                return 0;
    }
    ThreadState& s = State();
    const MSG saved = s.current;
    s.current = *msg;
    const LRESULT result = SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    State().current = saved;
    if (msg->message == WM_PAINT) {
        // A window procedure that does not validate would otherwise be asked again forever.
        if (WindowRecord* w = FindWindowRecord(msg->hwnd))
            w->needsPaint = false;
    }
    return result;
}

std::optional<Millis> NextTimerDue()
{
    std::optional<Millis> next;
    for (const TimerRecord& t : State().timers)
        if (!next || t.nextDue < *next)
            next = t.nextDue;
    return next;
}

const MSG& GetCurrentMessage() { return State().current; }
void SetCurrentMessage(const MSG& msg) { State().current = msg; }
DWORD GetMessageTime() { return State().current.time; }

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC)
{
    if (!IsWindow(hwnd) || id == 0)
        return 0;
    const Millis period = std::max<Millis>(elapseMs, 10);
    const Millis due = CurrentHost().GetClock().Now() + period;
    auto& timers = State().timers;
    for (TimerRecord& t : timers) {
        if (t.hwnd == hwnd && t.id == id) {
            t.period = period;
            t.nextDue = due;
            return id;
        }
    }
    timers.push_back({hwnd, id, period, due});
    return id;
}

UINT_PTR SetTimerInStep(HWND hwnd, UINT_PTR id, UINT elapseMs)
{
    if (!SetTimer(hwnd, id, elapseMs, nullptr))
        return 0;
    auto& timers = State().timers;
    const auto self = std::find_if(timers.begin(), timers.end(),
                                   [&](const TimerRecord& t) { return t.hwnd == hwnd && t.id == id; });
    for (const TimerRecord& beat : timers) {
        if (&beat == &*self || beat.period % self->period != 0)
            continue;
        // The first point of the beat at least one period from now.
        const Millis earliest = CurrentHost().GetClock().Now() + self->period;
        self->nextDue = earliest + ((beat.nextDue - earliest) % self->period + self->period) % self->period;
        break;
    }
    return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    return std::erase_if(State().timers, [&](const TimerRecord& t) { return t.hwnd == hwnd && t.id == id; }) ? TRUE
                                                                                                                : FALSE;
}

short GetKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    return State().keyState[virtualKey] ? static_cast<short>(-128) : 0;
}

DWORD MessageTime() { return NowTime(); }
