// The modal loop of a move or a size, run by the model when the host leaves
// the work to it: the loop takes the keyboard and the mouse and dispatches
// everything else, so timers and painting go on meanwhile.

#include "platform/win/move_size.h"

#include "platform/paint/display_scale.h"
#include "platform/win/host.h"
#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/metrics.h"
#include "platform/win/pump.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "platform/win/window_state.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

// One arrow press moves by this much, one with Ctrl by a single pixel.
constexpr int kKeyboardStep = 8;

class MoveSizeLoop {
public:
    MoveSizeLoop(HWND hwnd, MoveSizeKind kind, bool byKeyboard, unsigned edges, POINT pressedAt)
        : m_hwnd(hwnd), m_kind(kind), m_byKeyboard(byKeyboard), m_edges(edges), m_grab(pressedAt)
    {
        GetWindowRect(hwnd, &m_original);
        m_rect = m_original;
    }

    void Run()
    {
        SetCapture(m_hwnd);
        while (!m_done && IsWindow(m_hwnd)) {
            MSG msg;
            if (PumpMessage(msg, &MoveSizeLoop::TakeInput, this) == PumpResult::Quit)
                break;
        }
        if (GetCapture() == m_hwnd)
            ReleaseCapture();
    }

private:
    // The loop reads the keyboard and the mouse itself; everything else is
    // dispatched.
    static bool TakeInput(MSG& msg, void* self)
    {
        auto& loop = *static_cast<MoveSizeLoop*>(self);
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
            loop.OnKey(msg);
        else if ((msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
                 (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCRBUTTONUP))
            loop.OnMouse(msg);
        else
            return msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST;
        return true;
    }

    void OnKey(const MSG& msg)
    {
        switch (msg.wParam) {
        case VK_RETURN: m_done = true; return;
        case VK_ESCAPE:
            Place(m_original);
            m_done = true;
            return;
        case VK_LEFT: Arrow(-1, 0); return;
        case VK_RIGHT: Arrow(1, 0); return;
        case VK_UP: Arrow(0, -1); return;
        case VK_DOWN: Arrow(0, 1); return;
        }
    }

    void Arrow(int dx, int dy)
    {
        const int step = GetKeyState(static_cast<int>(VK_CONTROL)) < 0 ? 1 : DisplayScale::Px(kKeyboardStep);
        if (m_kind == MoveSizeKind::Move) {
            Place(Offset(m_rect, dx * step, dy * step));
            return;
        }
        // The first arrow of each direction picks the edge that the
        // following ones move, as the frame's edge would under the mouse.
        if (dx != 0 && !(m_edges & (kEdgeLeft | kEdgeRight)))
            m_edges |= dx < 0 ? kEdgeLeft : kEdgeRight;
        else if (dy != 0 && !(m_edges & (kEdgeTop | kEdgeBottom)))
            m_edges |= dy < 0 ? kEdgeTop : kEdgeBottom;
        else
            Place(Sized(m_rect, dx * step, dy * step));
    }

    // The pointer's moves and the release may have been queued for the
    // frame before the loop took the mouse: they count as the drag's too.
    void OnMouse(const MSG& msg)
    {
        switch (msg.message) {
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
            if (!m_byKeyboard)
                Follow(msg.pt);
            return;
        case WM_LBUTTONUP:
        case WM_NCLBUTTONUP:
            if (!m_byKeyboard) {
                Follow(msg.pt);
                m_done = true;
            }
            return;
        case WM_LBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
            // A click ends a move or size begun by the keyboard where it is.
            if (m_byKeyboard)
                m_done = true;
            return;
        }
    }

    void Follow(POINT pointer)
    {
        const int dx = pointer.x - m_grab.x;
        const int dy = pointer.y - m_grab.y;
        if (m_kind == MoveSizeKind::Move)
            Place(Offset(m_original, dx, dy));
        else
            Place(Sized(m_original, dx, dy));
    }

    static RECT Offset(RECT r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

    RECT Sized(RECT r, int dx, int dy) const
    {
        const SIZE minimum = MinimumTrackSize(m_hwnd);
        if (m_edges & kEdgeLeft)
            r.left = std::min(r.left + dx, r.right - minimum.cx);
        if (m_edges & kEdgeRight)
            r.right = std::max(r.right + dx, r.left + minimum.cx);
        if (m_edges & kEdgeTop)
            r.top = std::min(r.top + dy, r.bottom - minimum.cy);
        if (m_edges & kEdgeBottom)
            r.bottom = std::max(r.bottom + dy, r.top + minimum.cy);
        return r;
    }

    void Place(RECT r)
    {
        if (r == m_rect)
            return;
        m_rect = r;
        MoveWindow(m_hwnd, r.left, r.top, r.Width(), r.Height(), TRUE);
    }

    HWND m_hwnd;
    MoveSizeKind m_kind;
    bool m_byKeyboard;
    unsigned m_edges;
    RECT m_original;
    RECT m_rect;
    POINT m_grab;
    bool m_done = false;
};

// Holds the mouse from a press until the pointer has moved far enough from
// it to be a drag (true), or the button came up first: a click (false).
// Moves and a release already queued count, so a quick click is never
// taken for the start of a drag.
class DragDetector {
public:
    DragDetector(HWND hwnd, POINT pressedAt) : m_hwnd(hwnd), m_pressedAt(pressedAt) {}

    bool Run()
    {
        SetCapture(m_hwnd);
        while (!m_outcome && IsWindow(m_hwnd) && GetCapture() == m_hwnd) {
            MSG msg;
            if (PumpMessage(msg, &DragDetector::TakeInput, this) == PumpResult::Quit)
                break;
        }
        if (GetCapture() == m_hwnd)
            ReleaseCapture();
        return m_outcome.value_or(false);
    }

private:
    static bool TakeInput(MSG& msg, void* self)
    {
        auto& d = *static_cast<DragDetector*>(self);
        switch (msg.message) {
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
            if (std::abs(msg.pt.x - d.m_pressedAt.x) > GetSystemMetrics(SM_CXDRAG) ||
                std::abs(msg.pt.y - d.m_pressedAt.y) > GetSystemMetrics(SM_CYDRAG))
                d.m_outcome = true;
            return true;
        case WM_LBUTTONUP:
        case WM_NCLBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
            d.m_outcome = false;
            return true;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (msg.wParam == VK_ESCAPE)
                d.m_outcome = false;
            return true;
        }
        return msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST;
    }

    HWND m_hwnd;
    POINT m_pressedAt;
    std::optional<bool> m_outcome;
};

} // namespace

unsigned EdgesOfHitTest(LRESULT hit)
{
    switch (hit) {
    case HTLEFT: return kEdgeLeft;
    case HTRIGHT: return kEdgeRight;
    case HTTOP: return kEdgeTop;
    case HTBOTTOM: return kEdgeBottom;
    case HTTOPLEFT: return kEdgeTop | kEdgeLeft;
    case HTTOPRIGHT: return kEdgeTop | kEdgeRight;
    case HTBOTTOMLEFT: return kEdgeBottom | kEdgeLeft;
    case HTBOTTOMRIGHT: return kEdgeBottom | kEdgeRight;
    }
    return kEdgeNone;
}

SIZE MinimumTrackSize(HWND hwnd)
{
    // Where the desktop draws the frame, what is left of the window is its own.
    const WindowRecord* w = FindWindowRecord(hwnd);
    const RECT inset = w && w->frameByDesktop ? RECT{} : NonClientInsets(GetStyle(hwnd), GetExStyle(hwnd), false);
    return {inset.left + inset.right + 4 * GetSystemMetrics(SM_CYCAPTION), inset.top + inset.bottom};
}

void RunMoveSize(HWND hwnd, MoveSizeKind kind, bool byKeyboard, unsigned edges, POINT pressedAt)
{
    if (!IsWindow(hwnd) || IsIconic(hwnd))
        return;
    // A press by the mouse moves or sizes nothing until the pointer drags:
    // a click on the caption is a click, and a desktop is handed a drag
    // only while the button is still down, as it must be.
    if (!byKeyboard && !DragDetector(hwnd, pressedAt).Run())
        return;
    // A drag whose release the host has reported already is over: the model
    // follows it to its end itself.
    const bool released = !byKeyboard && !State().keyDown[1];
    if (!released && CurrentHost().BeginMoveSize(hwnd, kind, byKeyboard, edges)) {
        // The desktop takes the rest of the drag, the button's release
        // included, which the program will never see: the press is over
        // for it, and nothing of it waits for a release.
        if (!byKeyboard) {
            ThreadState& s = State();
            s.keyDown[1] = false; // the left button
            s.pressedCaptionButton = {};
            if (GetCapture())
                ReleaseCapture();
        }
        return;
    }
    MoveSizeLoop(hwnd, kind, byKeyboard, edges, pressedAt).Run();
}
