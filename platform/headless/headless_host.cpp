#include "platform/headless/headless_host.h"

#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/metrics.h"
#include "platform/win/pump.h"
#include "platform/win/window.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

constexpr int kDefaultDpi = 96;

// The virtual key of the key that types a character on a US layout.
UINT KeyFor(char ch)
{
    // std::isalnum and std::toupper are undefined for negative values, which a plain char above
    // 0x7F can be.
    const auto c = static_cast<unsigned char>(ch);
    // The virtual keys of letters and digits equal their upper-case ASCII codes: 'a' gives 0x41,
    // '7' gives 0x37.
    if (std::isalnum(c))
        return static_cast<UINT>(std::toupper(c));
    switch (ch) {
    case ' ': return VK_SPACE;
    case '.': return 0xBE;
    case ',': return 0xBC;
    case '-': return 0xBD;
    case '+': return 0xBB;
    }
    // Zero means that no key is known; Type then sends the character without a key press.
    return 0;
}

} // namespace

HeadlessHost::HeadlessHost()
{
    SetCurrentHost(this);
    ::SetDisplayDpi(kDefaultDpi);
}

// Leaves no current host rather than bringing back an earlier one, so the lifetimes of two hosts
// must not overlap.
HeadlessHost::~HeadlessHost()
{
    ::SetDisplayDpi(kDefaultDpi);
    SetCurrentHost(nullptr);
}

// The leading :: picks the global function; without it the method would call itself forever.
void HeadlessHost::SetDisplayDpi(int dpi) { ::SetDisplayDpi(dpi); }

void HeadlessHost::WaitForInput(std::optional<Millis> deadline)
{
    // The script's sleeper fails only where poll(2) does, which leaves
    // nothing to wait on: the parts are simply not called.
    if (m_waits.Sleep(deadline))
        m_waits.Dispatch();
}

bool HeadlessHost::BeginMoveSize(HWND hwnd, MoveSizeKind kind, bool byKeyboard, unsigned edges)
{
    if (!m_desktopMovesWindows)
        return false;
    m_moveSizeHandOvers.push_back({hwnd, kind, byKeyboard, edges});
    return true;
}

void HeadlessHost::WindowChanged(const WindowDescription& description)
{
    m_described[description.window] = description;
}

void HeadlessHost::WindowDestroyed(HWND hwnd)
{
    m_described.erase(hwnd);
    m_shown.erase(hwnd);
}

void HeadlessHost::Present(HWND hwnd, const Framebuffer& pixels, std::span<const RECT> changed)
{
    m_presented.push_back({hwnd, std::vector<RECT>(changed.begin(), changed.end())});
    // Creates an empty copy on a window's first presentation. Pixels outside the changed
    // rectangles are not copied, so an area the program forgot to present stays out of date here
    // as it would on a display.
    Framebuffer& shown = m_shown[hwnd];
    if (shown.Width() != pixels.Width() || shown.Height() != pixels.Height())
        shown.Resize(pixels.Width(), pixels.Height());
    for (const RECT& r : changed) {
        const int left = std::clamp<int>(r.left, 0, pixels.Width());
        // The lower bound is left, so a rectangle outside the surface copies nothing: with a width
        // of 100, 120 to 150 becomes 100 to 100.
        const int right = std::clamp<int>(r.right, left, pixels.Width());
        for (int y = std::max<int>(r.top, 0); y < std::min(r.bottom, pixels.Height()); ++y)
            std::copy(pixels.Row(y) + left, pixels.Row(y) + right, shown.Row(y) + left);
    }
}

// Null if nothing was presented for the window. The pointer holds until WindowDestroyed erases the
// entry; later presentations change the pixels behind it.
const Framebuffer* HeadlessHost::Shown(HWND hwnd) const
{
    const auto found = m_shown.find(hwnd);
    return found == m_shown.end() ? nullptr : &found->second;
}

void HeadlessHost::KeyDown(UINT vk, char character) { InputKeyDown(vk, character); }
void HeadlessHost::KeyUp(UINT vk) { InputKeyUp(vk); }

void HeadlessHost::Press(UINT vk, char character)
{
    InputKeyDown(vk, character);
    InputKeyUp(vk);
}

void HeadlessHost::PressShift(UINT vk)
{
    InputKeyDown(VK_SHIFT);
    Press(vk);
    InputKeyUp(VK_SHIFT);
}

void HeadlessHost::PressAlt(char letter)
{
    InputKeyDown(VK_MENU);
    Press(KeyFor(letter), letter);
    InputKeyUp(VK_MENU);
}

void HeadlessHost::PressCtrl(char letter)
{
    InputKeyDown(VK_CONTROL);
    // Ctrl with a letter types a control character: 'c' becomes 'C' - 'A' + 1 = 3. The sum only
    // makes sense for letters.
    const char control = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)) - 'A' + 1);
    Press(KeyFor(letter), control);
    InputKeyUp(VK_CONTROL);
}

void HeadlessHost::Type(std::string_view text)
{
    for (char ch : text) {
        const UINT vk = KeyFor(ch);
        if (vk)
            Press(vk, ch);
        else
            InputCharacter(ch);
    }
}

// Turns a client point into one relative to the corner of the top-level window, frame included. In
// a 200 by 100 client area the default is (100, 50); if that is (150, 120) on the screen and the
// top-level window stands at (40, 30), the result is (110, 90).
POINT HeadlessHost::WindowPoint(HWND hwnd, std::optional<POINT> clientPoint) const
{
    RECT client;
    GetClientRect(hwnd, &client);
    POINT p = clientPoint.value_or(POINT{client.right / 2, client.bottom / 2});
    ClientToScreen(hwnd, &p);
    RECT top;
    GetWindowRect(GetAncestorTopLevel(hwnd), &top);
    return {p.x - top.left, p.y - top.top};
}

void HeadlessHost::MoveTo(HWND hwnd, std::optional<POINT> clientPoint)
{
    InputMouseMove(GetAncestorTopLevel(hwnd), WindowPoint(hwnd, clientPoint));
}

void HeadlessHost::MouseDown(HWND hwnd, std::optional<POINT> clientPoint)
{
    const POINT p = WindowPoint(hwnd, clientPoint);
    InputMouseMove(GetAncestorTopLevel(hwnd), p);
    InputMouseButton(GetAncestorTopLevel(hwnd), p, MouseButton::Left, true);
}

void HeadlessHost::MouseUp(HWND hwnd, std::optional<POINT> clientPoint)
{
    // Sends no move of its own, so a drag needs a MoveTo between MouseDown and MouseUp.
    InputMouseButton(GetAncestorTopLevel(hwnd), WindowPoint(hwnd, clientPoint), MouseButton::Left, false);
}

void HeadlessHost::Click(HWND hwnd, std::optional<POINT> clientPoint)
{
    MouseDown(hwnd, clientPoint);
    MouseUp(hwnd, clientPoint);
}

void HeadlessHost::DoubleClick(HWND hwnd, std::optional<POINT> clientPoint)
{
    // The clock is not advanced between the two clicks, so they fall at the same virtual time.
    Click(hwnd, clientPoint);
    Click(hwnd, clientPoint);
}

void HeadlessHost::RightClick(HWND hwnd, std::optional<POINT> clientPoint)
{
    const HWND top = GetAncestorTopLevel(hwnd);
    const POINT p = WindowPoint(hwnd, clientPoint);
    InputMouseMove(top, p);
    InputMouseButton(top, p, MouseButton::Right, true);
    InputMouseButton(top, p, MouseButton::Right, false);
}

void HeadlessHost::PumpUntilIdle(HWND dialog)
{
    // Captures nothing: the dialog arrives through the untyped argument that PumpMessage is given
    // below.
    const MessageFilter dialogKeys = [](MSG& msg, void* d) {
        return HandleDialogMessage(static_cast<HWND>(d), &msg) != FALSE;
    };
    MSG msg;
    while (PumpMessage(msg, dialogKeys, dialog, false) == PumpResult::Dispatched) {
    }
    // The program goes idle here, as it would before it waits.
    SyncHost();
}

void HeadlessHost::AdvanceTime(Millis ms, HWND dialog)
{
    const Millis target = m_time.Clock().Now() + ms;
    PumpUntilIdle(dialog);
    for (;;) {
        const std::optional<Millis> next = NextTimerDue();
        if (!next || *next > target)
            break;
        m_time.Clock().AdvanceTo(*next);
        PumpUntilIdle(dialog);
    }
    m_time.Clock().AdvanceTo(target);
    PumpUntilIdle(dialog);
}

