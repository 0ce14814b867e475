#pragma once

// A host without a display, for tests: input is scripted, time is a virtual
// clock, and a program that waits for input runs the next step of the
// script (scripted_time.h).
//
// Two ways to drive it:
// - Inject input (KeyDown, Type, Click ...) and pump with PumpUntilIdle or
//   AdvanceTime, for windows that the test runs without a modal loop.
// - Queue steps with Then(...) before starting a modal run: whenever any
//   message loop waits for input, the host runs the next step; a step may
//   inject input, check what the user sees, or let time pass with Wait(ms).

#include "platform/headless/scripted_time.h"
#include "platform/win/host.h"
#include "platform/win/input.h"
#include "platform/win/wait_set.h"

#include "platform/paint/framebuffer.h"

#include <deque>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class HeadlessHost final : public Host {
public:
    HeadlessHost();
    ~HeadlessHost() override;
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // Host
    Clock& GetClock() override { return m_time.Clock(); }
    WaitSet& Waits() override { return m_waits; }
    // Runs the next step of the script; the sources of the parts are
    // looked at without waiting.
    void WaitForInput(std::optional<Millis> deadline) override;
    RECT WorkArea() override { return m_workArea; }
    bool KnowsWindowPlaces() override { return m_knowsPlaces; }
    void WindowChanged(const WindowDescription& description) override;
    void WindowDestroyed(HWND hwnd) override;
    void Present(HWND hwnd, const Framebuffer& pixels, std::span<const RECT> changed) override;
    void ActivateWindow(HWND hwnd) override { m_activated.push_back(hwnd); }
    // Wall time moves with the virtual clock from a starting point the test sets.
    std::time_t WallTime() override { return m_wallStart + (m_time.Clock().Now() - m_clockAtWallStart) / 1000; }
    void SetCursorShape(CursorShape shape) override { m_cursor = shape; }
    bool BeginMoveSize(HWND hwnd, MoveSizeKind kind, bool byKeyboard, unsigned edges) override;
    void Notice(std::string_view line) override { m_notices.emplace_back(line); }
    // The lines the user was told, in order.
    const std::vector<std::string>& Notices() const { return m_notices; }
    std::optional<std::string> GetClipboardText(ClipboardKind kind = ClipboardKind::Clipboard) override
    {
        ++m_clipboardTextReads;
        return kind == ClipboardKind::Primary ? m_primary : m_clipboard;
    }
    bool ClipboardHasText(ClipboardKind kind = ClipboardKind::Clipboard) override
    {
        const std::optional<std::string>& text = kind == ClipboardKind::Primary ? m_primary : m_clipboard;
        return text && !text->empty();
    }
    // How often the program fetched a clipboard's text, which a display
    // host asks another program for.
    unsigned ClipboardTextReads() const { return m_clipboardTextReads; }
    void SetClipboardText(std::string_view utf8, ClipboardKind kind = ClipboardKind::Clipboard) override
    {
        (kind == ClipboardKind::Primary ? m_primary : m_clipboard) = std::string(utf8);
    }
    // Empties the clipboard, or fills it with something that is not text.
    void ClearClipboard() { m_clipboard.reset(); }
    void SetWallTime(std::time_t time)
    {
        m_wallStart = time;
        m_clockAtWallStart = m_time.Clock().Now();
    }

    VirtualClock& VirtualTime() { return m_time.Clock(); }
    // The clock and the script, for a display back end's part that a test
    // drives on this host's time.
    ScriptedTime& Script() { return m_time; }
    // The pointer's shape as the model last asked for it.
    CursorShape Cursor() const { return m_cursor; }

    // What the model pushed, as a display back end would have received it.
    struct Presentation {
        HWND window;
        std::vector<RECT> changed;
    };
    // The last description of each window the host was told of, while it exists.
    const std::map<HWND, WindowDescription>& Described() const { return m_described; }
    // Every presentation since the last ClearPresented.
    const std::vector<Presentation>& Presented() const { return m_presented; }
    void ClearPresented() { m_presented.clear(); }
    // A window's pixels as a display shows them: only the rectangles
    // presented were copied from the model's surface.
    const Framebuffer* Shown(HWND hwnd) const;
    // The windows the model asked to give the keyboard to, in order.
    const std::vector<HWND>& Activated() const { return m_activated; }
    void SetWorkArea(RECT area) { m_workArea = area; }
    // Plays a desktop that keeps where windows are to itself, as a Wayland
    // compositor does.
    void SetWindowPlacesKnown(bool known) { m_knowsPlaces = known; }
    // Plays a desktop whose window manager moves and sizes windows itself:
    // each move or size the model asks for is handed over and recorded.
    void SetDesktopMovesWindows(bool moves) { m_desktopMovesWindows = moves; }
    struct MoveSizeHandOver {
        HWND window;
        MoveSizeKind kind;
        bool byKeyboard;
        unsigned edges;
        friend bool operator==(const MoveSizeHandOver&, const MoveSizeHandOver&) = default;
    };
    const std::vector<MoveSizeHandOver>& MoveSizeHandOvers() const { return m_moveSizeHandOvers; }
    // The display's DPI that windows made from now on are laid out for. Each
    // host starts at 96 and puts 96 back when it goes, so that one test's
    // display never leaks into the next.
    void SetDisplayDpi(int dpi);

    // Keyboard. `character` is what the key types, if anything.
    void KeyDown(UINT vk, char character = 0);
    void KeyUp(UINT vk);
    void Press(UINT vk, char character = 0);
    void PressShift(UINT vk);
    void PressAlt(char letter);
    void PressCtrl(char letter);
    // Types each character with the key that produces it.
    void Type(std::string_view text);

    // Mouse, at a point in a window's client area (its centre by default).
    void MoveTo(HWND hwnd, std::optional<POINT> clientPoint = std::nullopt);
    void Click(HWND hwnd, std::optional<POINT> clientPoint = std::nullopt);
    void DoubleClick(HWND hwnd, std::optional<POINT> clientPoint = std::nullopt);
    void MouseDown(HWND hwnd, std::optional<POINT> clientPoint = std::nullopt);
    void MouseUp(HWND hwnd, std::optional<POINT> clientPoint = std::nullopt);
    void RightClick(HWND hwnd, std::optional<POINT> clientPoint = std::nullopt);

    // Dispatches everything that is queued or due now, through `dialog`'s
    // keyboard interface for messages of that dialog.
    void PumpUntilIdle(HWND dialog = nullptr);
    // Moves the clock forward by `ms`, dispatching timers as they fall due.
    void AdvanceTime(Millis ms, HWND dialog = nullptr);

    // Steps for a modal run.
    void Then(std::function<void()> step) { m_time.Then(std::move(step)); }
    // A step that lets `ms` of time pass while the program runs.
    void Wait(Millis ms) { m_time.Wait(ms); }
    bool ScriptFinished() const { return m_time.ScriptFinished(); }
    // Drops the steps that have not run: returns how many there were.
    std::size_t ClearScript() { return m_time.ClearScript(); }
    // True if a loop waited for input after the script had run out.
    bool RanOutOfScript() const { return m_time.RanOutOfScript(); }

private:
    POINT WindowPoint(HWND hwnd, std::optional<POINT> clientPoint) const;

    ScriptedTime m_time;
    WaitSet m_waits{m_time.Clock(), m_time};
    RECT m_workArea{0, 0, 1024, 768};
    bool m_knowsPlaces = true;
    bool m_desktopMovesWindows = false;
    std::vector<MoveSizeHandOver> m_moveSizeHandOvers;
    std::time_t m_wallStart = 0;
    std::optional<std::string> m_clipboard;
    unsigned m_clipboardTextReads = 0;
    std::optional<std::string> m_primary;
    Millis m_clockAtWallStart = 0;
    CursorShape m_cursor = CursorShape::Arrow;
    std::map<HWND, WindowDescription> m_described;
    std::vector<Presentation> m_presented;
    std::map<HWND, Framebuffer> m_shown;
    std::vector<HWND> m_activated;
    std::vector<std::string> m_notices;
};
