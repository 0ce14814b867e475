#pragma once

// The host for Windows: one frameless top-level window of Windows for each
// top-level window the model describes (popups for menus, lists and tips,
// which never take the activation), the model's pixels presented into it,
// and what Windows tells of the user and the desktop turned into the
// model's input. Windows itself moves and sizes the windows where the
// model's frame says the caption and the sizing edges are. It speaks to
// Windows only through the layer of win32.h.

#include "platform/win/host.h"
#include "platform/windows/message_sleeper.h"
#include "platform/windows/win32.h"

#include <memory>
#include <string>
#include <vector>

class WindowsHost final : public Host, private win32::Events {
public:
    // Installs the host. Nothing, with the reason in `error`, when the
    // program cannot make a window (no display, as under Wine without
    // one). `program` names the program in the lines it writes.
    static std::unique_ptr<WindowsHost> Open(const std::string& program, std::string& error);
    ~WindowsHost() override;
    WindowsHost(const WindowsHost&) = delete;
    WindowsHost& operator=(const WindowsHost&) = delete;

    // Host
    Clock& GetClock() override { return m_clock; }
    std::time_t WallTime() override;
    // The parts' sources are Windows' handles (MessageSleeper).
    WaitSet& Waits() override { return m_waits; }
    void WaitForInput(std::optional<Millis> deadline) override;
    RECT WorkArea() override;
    void WindowChanged(const WindowDescription& description) override;
    void WindowDestroyed(HWND hwnd) override;
    void Present(HWND hwnd, const Framebuffer& pixels, std::span<const RECT> changed) override;
    void ActivateWindow(HWND hwnd) override;
    void SetCursorShape(CursorShape shape) override;
    // Said on the standard error, where the program has one.
    void Notice(std::string_view line) override;
    bool BeginMoveSize(HWND hwnd, MoveSizeKind kind, bool byKeyboard, unsigned edges) override;
    // Windows has one clipboard and no selection of the moment: Primary
    // holds nothing.
    std::optional<std::string> GetClipboardText(ClipboardKind kind) override;
    bool ClipboardHasText(ClipboardKind kind) override;
    void SetClipboardText(std::string_view utf8, ClipboardKind kind) override;

private:
    struct HostWindow {
        WindowDescription description;
        win32::Window native = 0;
        win32::Rect placed; // where Windows last put it, or was asked to
        win32::Show show = win32::Show::Hidden;
        bool enabled = true; // no modal box over it
        int presentedWidth = 0, presentedHeight = 0;
    };

    explicit WindowsHost(const std::string& program);
    HostWindow* Find(HWND hwnd);
    HostWindow* FindNative(win32::Window native);
    HWND ModelWindow(win32::Window native);
    void SetIcons(HostWindow& w);
    void Show(HostWindow& w);
    void EnableOwners();
    // Waits a moment for another program to let the clipboard go, in the
    // one wait, while the deadline on the model's clock allows.
    bool KeepTryingTheClipboard(Millis deadline);

    // win32::Events
    void Key(win32::Window window, unsigned virtualKey, bool down, bool withAlt, char32_t character) override;
    void Character(win32::Window window, char32_t character) override;
    void MouseMove(win32::Window window, win32::Point point) override;
    void MouseButton(win32::Window window, win32::Point point, win32::Button button, bool down) override;
    void MouseWheel(win32::Window window, win32::Point point, int delta) override;
    void MouseLeft() override;
    long FrameAt(win32::Window window, win32::Point point) override;
    win32::Point MinimumSize(win32::Window window) override;
    void Activated(win32::Window window) override;
    void Deactivated() override;
    void MouseTaken() override;
    void CloseRequested(win32::Window window) override;
    void Minimized(win32::Window window) override;
    void Restored(win32::Window window) override;
    void Placed(win32::Window window, win32::Rect rect) override;
    void DpiChanged(win32::Window window, int dpi) override;
    std::optional<int> CatchUp() override;

    RealClock m_clock;
    MessageSleeper m_sleeper;
    WaitSet m_waits{m_clock, m_sleeper};
    std::string m_program;
    std::vector<std::unique_ptr<HostWindow>> m_windows;
    HWND m_activationPending = nullptr; // to be activated once it shows
    bool m_dpiFixed = false;            // QUANTARO_DPI decides, not Windows
    int m_dpi = 96;
};
