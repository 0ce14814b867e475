// The Windows host: start-up, the wait, the windows kept as the model
// describes them, and what Windows tells turned into the model's input.
//
//   1. Start and end
//   2. The wait
//   3. What the model pushes
//   4. What Windows tells

#include "platform/windows/windows_host.h"

#include "platform/paint/framebuffer.h"
#include "platform/paint/icon.h"
#include "platform/paint/xrgb_words.h"
#include "platform/text/windows1252.h"
#include "platform/win/display_dpi.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/pump.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

namespace {

constexpr std::string_view kDpiReportedBy = "the display's scale, as a density,";
// How long another program that holds the clipboard open is waited for,
// and how long between tries.
constexpr Millis kClipboardPatienceMs = 250;
constexpr Millis kClipboardRetryMs = 10;

win32::Rect ToNative(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
RECT ToModel(const win32::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }
POINT ToModel(win32::Point p) { return {p.x, p.y}; }

int MillisUntil(Millis deadline, Millis now)
{
    return static_cast<int>(std::clamp<Millis>(deadline - now, 0, INT_MAX));
}

// An icon image at a size that Windows asks for: the window's image of
// that size where it has one, else the largest resampled.
win32::IconImage IconAt(const std::vector<const Icon*>& icons, win32::Point size)
{
    const Icon* exact = nullptr;
    for (const Icon* icon : icons)
        if (icon && icon->Width() == size.x && icon->Height() == size.y)
            exact = icon;
    const Icon image = exact ? *exact : icons.front()->ResampledTo({size.x, size.y});
    const Framebuffer& pixels = image.Pixels();
    win32::IconImage out{pixels.Width(), pixels.Height(), {}};
    out.bgra.reserve(pixels.Pixels().size() * 4);
    for (const Color c : pixels.Pixels())
        out.bgra.insert(out.bgra.end(), {c.b, c.g, c.r, c.a});
    return out;
}

unsigned StockCursorOf(CursorShape shape)
{
    switch (shape) {
    case CursorShape::Arrow: return IDC_ARROW;
    case CursorShape::IBeam: return IDC_IBEAM;
    case CursorShape::SizeWE: return IDC_SIZEWE;
    case CursorShape::SizeNS: return IDC_SIZENS;
    case CursorShape::SizeNWSE: return IDC_SIZENWSE;
    case CursorShape::SizeNESW: return IDC_SIZENESW;
    }
    return IDC_ARROW;
}

// The hit-test code of a sizing frame's edges.
long HitTestOfEdges(unsigned edges)
{
    const bool left = edges & kEdgeLeft, right = edges & kEdgeRight, top = edges & kEdgeTop,
               bottom = edges & kEdgeBottom;
    if (top)
        return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (bottom)
        return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    return left ? HTLEFT : HTRIGHT;
}

char SingleByte(char32_t character)
{
    if (character == 0)
        return 0;
    const std::optional<unsigned char> byte = UnicodeToWindows1252(character);
    return byte ? static_cast<char>(*byte) : 0;
}

// What a key gives with Alt: a letter key its letter, whatever the layout
// types (Windows names the letter keys by Latin letters on every layout, a
// Cyrillic or Greek one too), so that the mnemonics work on any layout.
char MnemonicCharacter(unsigned virtualKey, char32_t character)
{
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return static_cast<char>(virtualKey - 'A' + 'a');
    if (virtualKey >= '0' && virtualKey <= '9' && SingleByte(character) == 0)
        return static_cast<char>(virtualKey);
    return SingleByte(character);
}

} // namespace

// ---- 1. Start and end ----------------------------------------------------------

std::unique_ptr<WindowsHost> WindowsHost::Open(const std::string& program, std::string& error)
{
    std::unique_ptr<WindowsHost> host(new WindowsHost(program));
    // A window that cannot be made tells that there is no display to show
    // one on (Windows always has one; Wine needs an X display).
    const win32::Window probe = win32::CreateTopLevel({.popup = true}, 0, {0, 0, 1, 1}, "");
    if (!probe) {
        error = "no display to open a window on (Windows could not make a window)";
        return nullptr;
    }
    win32::Destroy(probe);
    return host;
}

WindowsHost::WindowsHost(const std::string& program)
    : m_program(program)
{
    win32::Start(*this);
    // The density: the user's own setting if it makes sense here, else the
    // display's, else 96. The user hears why a setting was refused.
    const char* setting = std::getenv("QUANTARO_DPI");
    m_dpiFixed = setting && *setting;
    const DpiChoice choice = ChooseDisplayDpi(m_dpiFixed ? std::optional<std::string_view>(setting) : std::nullopt,
                                              win32::SystemDpi(), kDpiReportedBy);
    if (choice.refusal) {
        Notice(*choice.refusal);
        m_dpiFixed = false;
    }
    m_dpi = choice.dpi;
    SetCurrentHost(this);
    InputDpiChanged(m_dpi);
}

WindowsHost::~WindowsHost()
{
    for (const auto& w : m_windows)
        win32::Destroy(w->native);
    m_windows.clear();
    win32::Stop();
    SetCurrentHost(nullptr);
}

std::time_t WindowsHost::WallTime() { return std::time(nullptr); }

void WindowsHost::Notice(std::string_view line) { win32::TellUser(m_program, line, false); }

// ---- 2. The wait ---------------------------------------------------------------

void WindowsHost::WaitForInput(std::optional<Millis> deadline)
{
    // The one wait: the parts' handles and deadlines, the program's
    // messages (those queued already end it at once) and the deadline, on
    // the model's clock.
    if (!m_waits.Sleep(deadline))
        LoseDisplay(m_program, "cannot wait for its windows' messages");
    // The parts that the wait found are called first, and then the
    // messages are dispatched: among them Windows' own loop of a move or
    // size may run, which calls the parts again from CatchUp.
    m_waits.Dispatch();
    win32::DispatchPending();
}

std::optional<int> WindowsHost::CatchUp()
{
    // Windows' own loop of a move or size runs inside the program's wait:
    // the model's messages, its timers and its painting, are dispatched
    // from here until it moves on, and the wait's parts that are ready or
    // due are called (a quarter of a second late at most, as Windows calls
    // back at least that often).
    MSG msg;
    while (PumpMessage(msg, nullptr, nullptr, false) == PumpResult::Dispatched) {
    }
    SyncHost();
    if (m_waits.Sleep(m_clock.Now()))
        m_waits.Dispatch();
    if (const std::optional<Millis> next = NextTimerDue())
        return MillisUntil(*next, m_clock.Now());
    return std::nullopt;
}

// ---- 3. What the model pushes ------------------------------------------------------

WindowsHost::HostWindow* WindowsHost::Find(HWND hwnd)
{
    for (const auto& w : m_windows)
        if (hwnd && w->description.window == hwnd)
            return w.get();
    return nullptr;
}

WindowsHost::HostWindow* WindowsHost::FindNative(win32::Window native)
{
    for (const auto& w : m_windows)
        if (w->native == native)
            return w.get();
    return nullptr;
}

HWND WindowsHost::ModelWindow(win32::Window native)
{
    const HostWindow* w = FindNative(native);
    return w ? w->description.window : nullptr;
}

RECT WindowsHost::WorkArea() { return ToModel(win32::WorkArea()); }

void WindowsHost::SetIcons(HostWindow& w)
{
    const std::vector<const Icon*>& icons = w.description.icons;
    if (icons.empty() || !icons.front())
        return;
    win32::SetIcons(w.native, IconAt(icons, win32::LargeIconSize()), IconAt(icons, win32::SmallIconSize()));
}

void WindowsHost::Show(HostWindow& w)
{
    const win32::Show show = !w.description.visible  ? win32::Show::Hidden
                             : w.description.minimized ? win32::Show::Minimized
                                                       : win32::Show::Shown;
    if (show == w.show)
        return;
    w.show = show;
    win32::SetShow(w.native, show);
    if (show == win32::Show::Shown && m_activationPending == w.description.window) {
        m_activationPending = nullptr;
        win32::Activate(w.native);
    }
}

void WindowsHost::WindowChanged(const WindowDescription& d)
{
    const HostWindow* owner = Find(d.owner);
    const win32::Window ownerNative = owner ? owner->native : 0;
    HostWindow* w = Find(d.window);
    if (!w) {
        const win32::WindowStyle style{.popup = !d.takesActivation,
                                       .taskBarEntry = d.taskBarEntry,
                                       .resizable = d.resizable,
                                       .minimizable = d.minimizable,
                                       .maximizable = d.maximizable};
        const win32::Window native = win32::CreateTopLevel(style, ownerNative, ToNative(d.rect), d.title);
        if (!native)
            return;
        m_windows.push_back(std::make_unique<HostWindow>(HostWindow{d, native, ToNative(d.rect)}));
        w = m_windows.back().get();
        SetIcons(*w);
    }
    const WindowDescription before = std::exchange(w->description, d);
    if (d.title != before.title)
        win32::SetTitle(w->native, d.title);
    if (d.owner != before.owner)
        win32::SetOwner(w->native, ownerNative);
    if (d.icons != before.icons)
        SetIcons(*w);
    if (ToNative(d.rect) != w->placed && !d.minimized) {
        w->placed = ToNative(d.rect);
        win32::Place(w->native, w->placed);
    }
    // A modal box's owner is disabled before the box shows, and enabled
    // before it goes, or Windows would give the activation to another
    // program's window in between.
    EnableOwners();
    Show(*w);
}

void WindowsHost::EnableOwners()
{
    for (const auto& w : m_windows) {
        const bool blocked = std::any_of(m_windows.begin(), m_windows.end(), [&w](const auto& box) {
            return box->description.modal && box->description.visible && box->description.owner == w->description.window;
        });
        if (w->enabled == !blocked)
            continue;
        w->enabled = !blocked;
        win32::SetEnabled(w->native, w->enabled);
    }
}

void WindowsHost::WindowDestroyed(HWND hwnd)
{
    if (m_activationPending == hwnd)
        m_activationPending = nullptr;
    const auto found = std::find_if(m_windows.begin(), m_windows.end(),
                                    [hwnd](const auto& w) { return w->description.window == hwnd; });
    if (found == m_windows.end())
        return;
    const win32::Window native = (*found)->native;
    m_windows.erase(found);
    EnableOwners();
    win32::Destroy(native);
}

void WindowsHost::Present(HWND hwnd, const Framebuffer& pixels, std::span<const RECT> changed)
{
    HostWindow* w = Find(hwnd);
    // The model's picture of a minimized window is for no one: restored, it
    // draws the window whole.
    if (!w || w->description.minimized)
        return;
    const int width = pixels.Width(), height = pixels.Height();
    std::uint8_t* surface = win32::Surface(w->native, width, height);
    if (!surface)
        return;
    // A surface made anew (the window's first frame, or a new size) takes
    // every pixel.
    const RECT all{0, 0, width, height};
    const bool fresh = width != w->presentedWidth || height != w->presentedHeight;
    const std::span<const RECT> rects = fresh ? std::span<const RECT>(&all, 1) : changed;
    std::vector<win32::Rect> shown;
    for (const RECT& r : rects) {
        const int left = std::clamp(r.left, 0, width), right = std::clamp(r.right, left, width);
        const int top = std::clamp(r.top, 0, height), bottom = std::clamp(r.bottom, top, height);
        for (int y = top; y < bottom; ++y)
            WriteXrgbWords(pixels.Row(y) + left, right - left,
                           surface + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                      static_cast<std::size_t>(left)) * 4);
        shown.push_back({left, top, right, bottom});
    }
    w->presentedWidth = width;
    w->presentedHeight = height;
    win32::ShowSurface(w->native, shown);
}

void WindowsHost::ActivateWindow(HWND hwnd)
{
    HostWindow* w = Find(hwnd);
    if (!w || !w->description.takesActivation)
        return;
    if (w->show == win32::Show::Shown)
        win32::Activate(w->native);
    else
        m_activationPending = hwnd;
}

void WindowsHost::SetCursorShape(CursorShape shape) { win32::SetCursor(StockCursorOf(shape)); }

bool WindowsHost::BeginMoveSize(HWND hwnd, MoveSizeKind kind, bool byKeyboard, unsigned edges)
{
    // From the keyboard the model's own loop moves the window, as Windows'
    // would; a drag is Windows' own, snapping included.
    HostWindow* w = Find(hwnd);
    if (byKeyboard || !w)
        return false;
    win32::BeginMoveSize(w->native, kind == MoveSizeKind::Move ? HTCAPTION : HitTestOfEdges(edges));
    return true;
}

bool WindowsHost::KeepTryingTheClipboard(Millis deadline)
{
    const Millis now = m_clock.Now();
    if (now >= deadline)
        return false;
    // This runs while a message is handled: the messages queued behind it
    // wait for the program, and end no pause.
    const MessageSleeper::QuietForMessages quiet(m_sleeper);
    m_waits.WaitAlone(kNoWaitSource, 0, std::min(now + kClipboardRetryMs, deadline));
    return true;
}

std::optional<std::string> WindowsHost::GetClipboardText(ClipboardKind kind)
{
    if (kind == ClipboardKind::Primary)
        return std::nullopt;
    const Millis deadline = m_clock.Now() + kClipboardPatienceMs;
    for (;;) {
        bool busy = false;
        std::optional<std::string> text = win32::ClipboardText(busy);
        if (!busy || !KeepTryingTheClipboard(deadline))
            return text;
    }
}

bool WindowsHost::ClipboardHasText(ClipboardKind kind)
{
    return kind == ClipboardKind::Clipboard && win32::ClipboardHasText();
}

void WindowsHost::SetClipboardText(std::string_view utf8, ClipboardKind kind)
{
    if (kind != ClipboardKind::Clipboard)
        return;
    const Millis deadline = m_clock.Now() + kClipboardPatienceMs;
    while (!win32::SetClipboardText(utf8) && KeepTryingTheClipboard(deadline)) {
    }
}

// ---- 4. What Windows tells ---------------------------------------------------------

void WindowsHost::Key(win32::Window, unsigned virtualKey, bool down, bool withAlt, char32_t character)
{
    if (down)
        InputKeyDown(virtualKey, withAlt ? MnemonicCharacter(virtualKey, character) : SingleByte(character));
    else
        InputKeyUp(virtualKey);
}

void WindowsHost::Character(win32::Window, char32_t character)
{
    if (const char byte = SingleByte(character))
        InputCharacter(byte);
}

void WindowsHost::MouseMove(win32::Window window, win32::Point point)
{
    if (const HWND hwnd = ModelWindow(window))
        InputMouseMove(hwnd, ToModel(point));
}

void WindowsHost::MouseButton(win32::Window window, win32::Point point, win32::Button button, bool down)
{
    const HWND hwnd = ModelWindow(window);
    if (!hwnd)
        return;
    const ::MouseButton which = button == win32::Button::Left    ? ::MouseButton::Left
                              : button == win32::Button::Right ? ::MouseButton::Right
                                                               : ::MouseButton::Middle;
    InputMouseButton(hwnd, ToModel(point), which, down);
}

void WindowsHost::MouseWheel(win32::Window window, win32::Point point, int delta)
{
    if (const HWND hwnd = ModelWindow(window))
        InputMouseWheel(hwnd, ToModel(point), delta);
}

void WindowsHost::MouseLeft() { InputMouseLeave(); }

long WindowsHost::FrameAt(win32::Window window, win32::Point point)
{
    const HostWindow* w = FindNative(window);
    if (!w || !w->description.takesActivation)
        return HTCLIENT;
    return static_cast<long>(FrameHitTest(w->description.window, ToModel(point)));
}

win32::Point WindowsHost::MinimumSize(win32::Window window)
{
    const HWND hwnd = ModelWindow(window);
    if (!hwnd)
        return {1, 1};
    const SIZE size = MinimumTrackSize(hwnd);
    return {size.cx, size.cy};
}

void WindowsHost::Activated(win32::Window window)
{
    const HostWindow* w = FindNative(window);
    if (w && w->description.takesActivation)
        InputActivate(w->description.window);
}

void WindowsHost::Deactivated() { InputDeactivate(); }

void WindowsHost::MouseTaken() { InputCancelMode(); }

void WindowsHost::CloseRequested(win32::Window window)
{
    if (const HWND hwnd = ModelWindow(window))
        InputCloseRequest(hwnd);
}

void WindowsHost::Minimized(win32::Window window)
{
    const HostWindow* w = FindNative(window);
    if (w && !w->description.minimized)
        InputMinimize(w->description.window);
}

void WindowsHost::Restored(win32::Window window)
{
    HostWindow* w = FindNative(window);
    if (!w)
        return;
    if (w->description.minimized)
        InputRestore(w->description.window);
    // What changed while it was minimized was presented to no one.
    InputExposed(w->description.window);
}

void WindowsHost::Placed(win32::Window window, win32::Rect rect)
{
    HostWindow* w = FindNative(window);
    if (!w || !w->description.takesActivation || rect == w->placed)
        return;
    w->placed = rect;
    InputWindowPlaced(w->description.window, ToModel(rect));
}

void WindowsHost::DpiChanged(win32::Window, int dpi)
{
    if (m_dpiFixed || dpi == m_dpi)
        return;
    const DpiChoice choice = ChooseDisplayDpi(std::nullopt, dpi, kDpiReportedBy);
    if (choice.refusal)
        Notice(*choice.refusal);
    if (choice.dpi == m_dpi)
        return;
    m_dpi = choice.dpi;
    InputDpiChanged(m_dpi);
}
