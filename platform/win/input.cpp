// Host input turned into queued keyboard and mouse messages.
//
//   1. The queue, and what input looks up
//   2. Keys
//   3. The mouse
//   4. Windows: closing, minimizing, activation, placement, exposure

#include "platform/win/input.h"

#include "platform/win/cursor.h"
#include "platform/win/host.h"
#include "platform/win/key_listener.h"
#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/metrics.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "platform/win/window_state.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <utility>
#include <vector>

// ---- 1. The queue, and what input looks up ------------------------------------------

namespace {

constexpr Millis kDoubleClickTime = 500;
constexpr int kDoubleClickDistance = 2;


void QueueInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ThreadState& s = State();
    MSG msg{hwnd, message, wParam, lParam, MessageTime(), s.cursor};
    // Moves are merged like a real pointer's: only the latest position matters.
    if (message == WM_MOUSEMOVE && !s.input.empty() && s.input.back().message == WM_MOUSEMOVE &&
        s.input.back().hwnd == hwnd) {
        s.input.back() = msg;
        return;
    }
    s.input.push_back(msg);
}

// Keyboard input is queued without a window and addressed when it is taken
// from the queue, to the window that has the focus then: a key queued behind
// a Tab goes to the control the Tab moved to.
constexpr HWND kAddressedWhenTaken = nullptr;

bool AltDown() { return State().keyDown[VK_MENU]; }
bool ControlDown() { return State().keyDown[VK_CONTROL]; }

WPARAM MouseKeyFlags()
{
    ThreadState& s = State();
    WPARAM flags = 0;
    if (s.keyDown[1])
        flags |= MK_LBUTTON;
    if (s.keyDown[2])
        flags |= MK_RBUTTON;
    if (s.keyDown[VK_SHIFT])
        flags |= MK_SHIFT;
    if (s.keyDown[VK_CONTROL])
        flags |= MK_CONTROL;
    return flags;
}

LRESULT HitTestAtScreen(HWND topLevel, POINT screen)
{
    return SendMessage(topLevel, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
}

// A point on the window's frame: the message carries the part of the frame
// and the point on the screen.
void QueueNonClient(HWND topLevel, UINT message, POINT screen)
{
    const LRESULT hit = HitTestAtScreen(topLevel, screen);
    QueueInput(topLevel, message, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y));
}

// The pointer's shape is asked of the window under it as the pointer moves,
// before the move is queued. A window that takes no input, or sits in one
// that takes none, shows the arrow.
void ChooseCursor(HWND under, LRESULT hit)
{
    for (HWND h = under; h; h = (GetStyle(h) & WS_CHILD) ? GetParent(h) : nullptr)
        if (!IsWindowEnabled(h)) {
            SetCursor(CursorOfShape(CursorShape::Arrow));
            return;
        }
    SendMessage(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under),
                MAKELPARAM(static_cast<int>(hit), static_cast<int>(WM_MOUSEMOVE)));
}

LPARAM ClientPointParam(HWND hwnd, POINT screen)
{
    ScreenToClient(hwnd, &screen);
    return MAKELPARAM(screen.x, screen.y);
}

} // namespace

// ---- 2. Keys ------------------------------------------------------------------------

void InputKeyDown(UINT vk, char character, const DesktopKey& desktop)
{
    ThreadState& s = State();
    s.keyDown[vk & 0xFF] = true;
    const bool system = (AltDown() && !ControlDown()) || vk == VK_MENU || vk == VK_F10;
    LPARAM lParam = 1 | (static_cast<LPARAM>(static_cast<unsigned char>(character)) << 16);
    if (AltDown())
        lParam |= LPARAM{1} << 29;
    QueueInput(kAddressedWhenTaken, system ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, lParam);
    OfferQueuedKey(true, vk, desktop);
}

void InputKeyUp(UINT vk, const DesktopKey& desktop)
{
    ThreadState& s = State();
    const bool system = AltDown() || vk == VK_MENU || vk == VK_F10;
    const bool wasDown = std::exchange(s.keyDown[vk & 0xFF], false);
    QueueInput(kAddressedWhenTaken, system ? WM_SYSKEYUP : WM_KEYUP, vk,
               1 | kKeyGoingUp | (wasDown ? kKeyWasDown : 0));
    OfferQueuedKey(false, vk, desktop);
}

void InputKeyboardLeft()
{
    // The mouse buttons share the table with the keys and stay as they are.
    ThreadState& s = State();
    for (std::size_t key = 0; key < std::size(s.keyDown); ++key)
        if (key != 1 && key != 2 && key != 4)
            s.keyDown[key] = false;
    QueueInput(kAddressedWhenTaken, kKeyboardLeftInput, 0, 0);
}

void InputCharacter(char character)
{
    QueueInput(kAddressedWhenTaken, AltDown() ? WM_SYSCHAR : WM_CHAR, static_cast<unsigned char>(character), 1);
}

// ---- 3. The mouse -------------------------------------------------------------------

HWND ChildWindowAt(HWND topLevel, POINT point)
{
    RECT windowRect;
    if (!GetWindowRect(topLevel, &windowRect))
        return nullptr;
    POINT screen{windowRect.left + point.x, windowRect.top + point.y};
    POINT client = screen;
    ScreenToClient(topLevel, &client);
    RECT clientRect;
    GetClientRect(topLevel, &clientRect);
    if (!clientRect.Contains(client))
        return nullptr;

    HWND hit = topLevel;
    for (bool descended = true; descended;) {
        descended = false;
        const WindowRecord* parent = FindWindowRecord(hit);
        for (HWND child : parent->children) {
            const WindowRecord* c = FindWindowRecord(child);
            if (!(c->style & WS_VISIBLE) || !c->rect.Contains(client))
                continue;
            if (SendMessage(child, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) == HTTRANSPARENT)
                continue;
            hit = child;
            client = {client.x - c->rect.left, client.y - c->rect.top};
            descended = true;
            break;
        }
    }
    return hit;
}

void InputMouseMove(HWND topLevel, POINT point)
{
    RECT windowRect;
    if (!GetWindowRect(topLevel, &windowRect))
        return;
    ThreadState& s = State();
    s.cursor = {windowRect.left + point.x, windowRect.top + point.y};
    const HWND target = s.capture ? s.capture : ChildWindowAt(topLevel, point);
    if (!s.capture)
        ChooseCursor(target ? target : topLevel, target ? HTCLIENT : HitTestAtScreen(topLevel, s.cursor));
    if (target)
        QueueInput(target, WM_MOUSEMOVE, MouseKeyFlags(), ClientPointParam(target, s.cursor));
    else
        QueueNonClient(topLevel, WM_NCMOUSEMOVE, s.cursor);
}

void InputMouseButton(HWND topLevel, POINT point, MouseButton button, bool down)
{
    RECT windowRect;
    if (!GetWindowRect(topLevel, &windowRect))
        return;
    ThreadState& s = State();
    s.cursor = {windowRect.left + point.x, windowRect.top + point.y};
    s.keyDown[button == MouseButton::Left ? 1 : button == MouseButton::Right ? 2 : 4] = down;

    if (down && s.active != topLevel && !(GetExStyle(topLevel) & WS_EX_NOACTIVATE)) {
        // A click on a window that a modal box disables brings the box forward instead.
        if (!IsWindowEnabled(topLevel)) {
            SetActiveWindow(GetLastActivePopup(topLevel));
            return;
        }
        SetActiveWindow(topLevel);
    }
    const HWND target = s.capture ? s.capture : ChildWindowAt(topLevel, point);
    if (!target) {
        if (button == MouseButton::Left)
            QueueNonClient(topLevel, down ? WM_NCLBUTTONDOWN : WM_NCLBUTTONUP, s.cursor);
        return;
    }

    UINT message = 0;
    if (button == MouseButton::Left) {
        message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        if (down) {
            const Millis now = CurrentHost().GetClock().Now();
            const bool wantsDouble = FindWindowRecord(target)->windowClass->style & CS_DBLCLKS;
            if (wantsDouble && s.lastClick.hwnd == target && now - s.lastClick.time <= kDoubleClickTime &&
                std::abs(s.cursor.x - s.lastClick.point.x) <= kDoubleClickDistance &&
                std::abs(s.cursor.y - s.lastClick.point.y) <= kDoubleClickDistance) {
                message = WM_LBUTTONDBLCLK;
                s.lastClick = {};
            } else {
                s.lastClick = {target, now, s.cursor};
            }
        }
    } else if (button == MouseButton::Right) {
        message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    } else {
        message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    }
    QueueInput(target, message, MouseKeyFlags(), ClientPointParam(target, s.cursor));
}

void InputMouseLeave()
{
    // Far outside every window: whatever asks where the pointer is, a tip
    // checking whether it still rests on its tool, finds nothing there.
    State().cursor = {-kMaxWindowExtent * 4, -kMaxWindowExtent * 4};
}

void InputMouseWheel(HWND topLevel, POINT point, int delta)
{
    RECT windowRect;
    if (!GetWindowRect(topLevel, &windowRect))
        return;
    ThreadState& s = State();
    s.cursor = {windowRect.left + point.x, windowRect.top + point.y};
    // The wheel turns what has the mouse, else what has the keyboard.
    const HWND target = s.capture ? s.capture : s.focus;
    if (!target || TopLevelOf(target) != (s.capture ? TopLevelOf(s.capture) : topLevel))
        return;
    QueueInput(target, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<unsigned>(MouseKeyFlags()), static_cast<unsigned>(static_cast<std::uint16_t>(delta))),
               MAKELPARAM(s.cursor.x, s.cursor.y));
}

// ---- 4. Windows: closing, minimizing, activation, placement, exposure ---------------

void InputCloseRequest(HWND topLevel) { QueueInput(topLevel, kCloseRequestInput, 0, 0); }

void InputMinimize(HWND topLevel) { PostMessage(topLevel, WM_SYSCOMMAND, SC_MINIMIZE, 0); }
void InputRestore(HWND topLevel) { PostMessage(topLevel, WM_SYSCOMMAND, SC_RESTORE, 0); }

void InputActivate(HWND topLevel)
{
    if (IsWindowEnabled(topLevel))
        SetActiveWindow(topLevel);
    else
        SetActiveWindow(GetLastActivePopup(topLevel));
}

void InputDeactivate()
{
    // Another program's window is active: an open menu or list ends
    // without a choice, as a click outside would end it.
    InputCancelMode();
    InputKeyboardLeft();
    DeactivateThread();
}

void InputCancelMode()
{
    if (const HWND capture = State().capture)
        QueueInput(capture, WM_CANCELMODE, 0, 0);
}

void InputWindowPlaced(HWND topLevel, RECT rect)
{
    RECT now;
    if (!GetWindowRect(topLevel, &now) || now == rect)
        return;
    const bool resized = now.Width() != rect.Width() || now.Height() != rect.Height();
    MoveWindow(topLevel, rect.left, rect.top, rect.Width(), rect.Height(), resized ? TRUE : FALSE);
}

LRESULT FrameHitTest(HWND topLevel, POINT windowPoint)
{
    RECT r;
    if (!GetWindowRect(topLevel, &r) || !IsWindowEnabled(topLevel) || IsIconic(topLevel) || GetCapture())
        return HTCLIENT;
    return SendMessage(topLevel, WM_NCHITTEST, 0, MAKELPARAM(r.left + windowPoint.x, r.top + windowPoint.y));
}

void InputExposed(HWND topLevel)
{
    auto& surfaces = State().surfaces;
    if (const auto found = surfaces.find(topLevel); found != surfaces.end())
        found->second.dirty = {found->second.pixels.Bounds()};
}
