#pragma once

// The host for an X11 display, on XCB: one X window for each top-level
// window the model describes, the model's pixels presented into it, and
// the server's events turned into the model's input. It follows the
// desktop's conventions: ICCCM and EWMH hints for the window manager,
// XKB for the keyboard, the cursor theme, the selections, the work area of
// the primary monitor, the desktop's density and startup notification.

#include "platform/win/host.h"
#include "platform/win/wait_set.h"
#include "platform/x11/x11_cursors.h"
#include "platform/x11/x11_desktop.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_keyboard.h"
#include "platform/x11/x11_window.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class X11Selections;

class X11Host final : public Host {
public:
    // Connects to $DISPLAY and installs the host; nothing, with the reason
    // in `error`, when there is no display to use. `program` names the
    // program in the lines it writes, and its windows' instance.
    static std::unique_ptr<X11Host> Open(const std::string& program, const std::string& applicationId,
                                         std::string& error);
    ~X11Host() override;
    X11Host(const X11Host&) = delete;
    X11Host& operator=(const X11Host&) = delete;

    // Host
    Clock& GetClock() override { return m_clock; }
    std::time_t WallTime() override;
    WaitSet& Waits() override { return m_waits; }
    void WaitForInput(std::optional<Millis> deadline) override;
    RECT WorkArea() override { return m_desktop->WorkArea(); }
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
    // The connection to the server as a part of the wait: read when the
    // server has sent something.
    class DisplayPart final : public WaitPart {
    public:
        DisplayPart(WaitSet& waits, X11Host& host) : WaitPart(waits), m_host(host) {}
        WaitInterest Interest() override;
        void Ready(unsigned found) override;

    private:
        X11Host& m_host;
    };

    X11Host(std::unique_ptr<X11Display> display, const std::string& program, const std::string& applicationId);

    X11Selections& Selections();
    X11Window* Find(HWND hwnd);
    X11Window* FindX(xcb_window_t window);
    // Takes every event the server has sent, and those kept while a
    // selection was read; false when there were none.
    bool HandlePending();
    // Other clients' requests for the program's selections, kept as they
    // come and served at most X11Selections::kServedPerTurn at a turn,
    // after the input of the turn.
    void KeepRequest(const xcb_generic_event_t& request);
    void ServeRequests();
    void Handle(xcb_generic_event_t* event);
    void HandleButton(const xcb_button_press_event_t& e, bool down);
    void HandleConfigure(const xcb_configure_notify_event_t& e);
    void HandleProperty(const xcb_property_notify_event_t& e);
    void HandleClientMessage(const xcb_client_message_event_t& e);
    void HandleFocus(const xcb_focus_in_event_t& e, bool in);
    void HandleMap(X11Window& w);
    void FollowFocusLoss();
    void FollowDpi();
    void UpdateGrab();
    void Focus(X11Window& w);
    void CompleteStartup();
    void UserTime(xcb_timestamp_t time);
    // The time to stamp a selection's request or claim with: the last
    // user event's, else the server's.
    xcb_timestamp_t SelectionTime();
    [[noreturn]] void Lost(const char* what) { LoseDisplay(m_program, what); }
    void CheckConnection();

    RealClock m_clock;
    WaitSet m_waits{m_clock, SystemSleeper()};
    std::unique_ptr<X11Display> m_display;
    std::string m_program;
    std::string m_applicationId;
    std::unique_ptr<X11Desktop> m_desktop;
    X11Cursors m_cursors;
    DisplayPart m_displayPart{m_waits, *this};
    std::unique_ptr<X11Keyboard> m_keyboard;
    bool m_keyboardTried = false;
    xcb_window_t m_leader = XCB_WINDOW_NONE; // unseen: owns the selections, leads the windows
    std::unique_ptr<X11Selections> m_selections;
    std::vector<std::unique_ptr<X11Window>> m_windows;
    std::deque<xcb_generic_event_t*> m_kept; // arrived while a selection was read
    std::deque<xcb_generic_event_t*> m_requests; // for the selections, not served yet
    // The most events that one look at the connection takes.
    static constexpr int kMostEventsAtOnce = 1024;
    xcb_timestamp_t m_userTime = XCB_CURRENT_TIME;
    std::string m_startupId;
    bool m_dpiFixed = false; // QUANTARO_DPI decides, not the desktop
    int m_dpi = 96;
    HWND m_active = nullptr;       // the window that has the keyboard, as far as we know
    HWND m_focusPending = nullptr; // to be focused once it is on the screen
    bool m_focusLost = false;
    std::optional<CursorShape> m_cursor;
    xcb_window_t m_grabbing = XCB_WINDOW_NONE; // the popup that holds the pointer and keyboard
    // The latest press of a pointer button, on the screen: where a drag
    // that the window manager takes over began.
    struct {
        std::int16_t x = 0, y = 0;
        std::uint8_t button = 0;
    } m_press;
};
