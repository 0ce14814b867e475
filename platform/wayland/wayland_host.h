#pragma once

// The host for a Wayland compositor: one surface for each top-level window
// the model describes (xdg toplevels for windows, xdg popups for menus,
// lists and tips), presented through shared-memory buffers, and the seat's
// pointer and keyboard turned into the model's input. The compositor places
// windows, decides activation and tells the scale to draw at.

#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_window.h"
#include "platform/win/host.h"
#include "platform/win/wait_set.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class WaylandClipboard;
class WaylandKeyboard;
class WaylandPointer;
struct xdg_activation_token_v1;

class WaylandHost final : public Host {
public:
    // Connects to $WAYLAND_DISPLAY and installs the host; nothing, with the
    // reason in `error`, when there is no compositor to use. `program`
    // names the program in the lines it writes.
    static std::unique_ptr<WaylandHost> Open(const std::string& program, const std::string& applicationId,
                                             std::string& error);
    ~WaylandHost() override;
    WaylandHost(const WaylandHost&) = delete;
    WaylandHost& operator=(const WaylandHost&) = delete;

    // Host
    Clock& GetClock() override { return m_clock; }
    std::time_t WallTime() override;
    WaitSet& Waits() override { return m_waits; }
    void WaitForInput(std::optional<Millis> deadline) override;
    RECT WorkArea() override;
    bool KnowsWindowPlaces() override { return false; }
    void WindowChanged(const WindowDescription& description) override;
    void WindowDestroyed(HWND hwnd) override;
    void Present(HWND hwnd, const Framebuffer& pixels, std::span<const RECT> changed) override;
    void ActivateWindow(HWND hwnd) override;
    void SetCursorShape(CursorShape shape) override;
    // Said on the standard error, after the program's name.
    void Notice(std::string_view line) override;
    bool BeginMoveSize(HWND hwnd, MoveSizeKind kind, bool byKeyboard, unsigned edges) override;
    std::optional<std::string> GetClipboardText(ClipboardKind kind) override;
    bool ClipboardHasText(ClipboardKind kind) override;
    void SetClipboardText(std::string_view utf8, ClipboardKind kind) override;

private:
    // The connection to the compositor as a part of the wait: read when
    // the compositor has sent something, and written when a request that
    // did not fit before can go now.
    class DisplayPart final : public WaitPart {
    public:
        DisplayPart(WaitSet& waits, WaylandHost& host) : WaitPart(waits), m_host(host) {}
        WaitInterest Interest() override;
        void Ready(unsigned found) override;

    private:
        WaylandHost& m_host;
    };

    WaylandHost(std::unique_ptr<WaylandConnection> connection, const std::string& program,
                const std::string& applicationId);

    WaylandWindow* Find(HWND hwnd) const;
    WaylandWindow* FindSurface(const wl_surface* surface) const;
    void SeatCapabilities(std::uint32_t capabilities);
    int Dispatch();
    void FollowActivation();
    void FollowScale();
    double WantedScale() const;
    void Activate(WaylandWindow& first);
    [[noreturn]] void Lost(const char* what) { LoseDisplay(m_program, what); }

    RealClock m_clock;
    WaitSet m_waits{m_clock, SystemSleeper()};
    std::unique_ptr<WaylandConnection> m_connection;
    std::string m_program;
    WaylandShared m_shared;
    DisplayPart m_displayPart{m_waits, *this};
    bool m_flushed = true; // all that was asked went out before the sleep
    std::vector<std::unique_ptr<WaylandWindow>> m_windows;
    std::unique_ptr<WaylandPointer> m_pointer;
    std::unique_ptr<WaylandKeyboard> m_keyboard;
    std::unique_ptr<WaylandClipboard> m_clipboard;
    std::optional<CursorShape> m_cursor;
    bool m_activationDirty = false;
    bool m_scaleDirty = false;
    HWND m_active = nullptr;
    bool m_dpiFixed = false; // QUANTARO_DPI decides, not the compositor
    int m_dpi = 96;
    std::string m_activationToken; // from the launcher, for the first window
    // Activations asked of the compositor, waiting for its token.
    struct ActivationRequest {
        xdg_activation_token_v1* token;
        HWND window;
    };
    std::vector<ActivationRequest> m_activationRequests;
};
