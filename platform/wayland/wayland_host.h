#pragma once

// The host for a Wayland compositor: one surface for each top-level window
// the model describes (xdg toplevels for windows, xdg popups for menus,
// lists and tips), presented through shared-memory buffers, and the seat's
// pointer and keyboard turned into the model's input. The compositor places
// windows, decides activation and tells the scale to draw at.

#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_window.h"
#include "platform/win/host.h"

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
    std::vector<int> WaitForInput(std::optional<Millis> deadline, std::span<const int> watched) override;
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
    [[noreturn]] void Lost(const char* what);

    RealClock m_clock;
    std::unique_ptr<WaylandConnection> m_connection;
    std::string m_program;
    WaylandShared m_shared;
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
