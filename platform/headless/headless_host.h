#pragma once

// A host without a display, for tests: input is scripted, time is a virtual
// clock, and a program that waits for input runs the next step of the script.
//
// Two ways to drive it:
// - Inject input (KeyDown, Type, Click ...) and pump with PumpUntilIdle or
//   AdvanceTime, for windows that the test runs without a modal loop.
// - Queue steps with Then(...) before starting a modal run: whenever any
//   message loop waits for input, the host runs the next step; a step may
//   inject input, check what the user sees, or let time pass with Wait(ms).

#include "platform/win/host.h"
#include "platform/win/input.h"

#include <deque>
#include <functional>
#include <string_view>

class HeadlessHost final : public Host {
public:
    HeadlessHost();
    ~HeadlessHost() override;
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // Host
    Clock& GetClock() override { return m_clock; }
    void WaitForInput(std::optional<Millis> deadline) override;
    RECT WorkArea() override { return m_workArea; }
    // Wall time moves with the virtual clock from a starting point the test sets.
    std::time_t WallTime() override { return m_wallStart + (m_clock.Now() - m_clockAtWallStart) / 1000; }
    void SetCursorShape(CursorShape shape) override { m_cursor = shape; }
    std::optional<std::string> GetClipboardText() override { return m_clipboard; }
    void SetClipboardText(std::string_view utf8) override { m_clipboard = std::string(utf8); }
    // Empties the clipboard, or fills it with something that is not text.
    void ClearClipboard() { m_clipboard.reset(); }
    void SetWallTime(std::time_t time)
    {
        m_wallStart = time;
        m_clockAtWallStart = m_clock.Now();
    }

    VirtualClock& VirtualTime() { return m_clock; }
    // The pointer's shape as the model last asked for it.
    CursorShape Cursor() const { return m_cursor; }
    void SetWorkArea(RECT area) { m_workArea = area; }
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
    void Then(std::function<void()> step);
    // A step that lets `ms` of time pass while the program runs.
    void Wait(Millis ms);
    bool ScriptFinished() const { return m_steps.empty() && !m_waitUntil; }
    // Drops the steps that have not run: returns how many there were.
    std::size_t ClearScript()
    {
        const std::size_t left = m_steps.size();
        m_steps.clear();
        m_waitUntil.reset();
        return left;
    }
    // True if a loop waited for input after the script had run out.
    bool RanOutOfScript() const { return m_ranOut; }

private:
    POINT WindowPoint(HWND hwnd, std::optional<POINT> clientPoint) const;

    VirtualClock m_clock;
    RECT m_workArea{0, 0, 1024, 768};
    std::deque<std::function<void()>> m_steps;
    std::optional<Millis> m_waitUntil;
    std::time_t m_wallStart = 0;
    std::optional<std::string> m_clipboard;
    Millis m_clockAtWallStart = 0;
    bool m_ranOut = false;
    CursorShape m_cursor = CursorShape::Arrow;
};
