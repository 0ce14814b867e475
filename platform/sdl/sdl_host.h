#pragma once

// The host for a real display, on SDL: one borderless SDL window for each
// top-level window of the model, painted from the model's surfaces, with
// the mouse, the keyboard, the clipboard and the window manager's requests
// turned into the model's input.

#include "platform/sdl/keyboard_translator.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/x11_connection.h"
#include "platform/win/host.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Cursor;

class SdlHost final : public Host {
public:
    // Starts SDL's video and installs the host; nothing when there is no
    // display, with SDL's reason in `error`.
    static std::unique_ptr<SdlHost> Open(std::string& error);
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // Host
    Clock& GetClock() override { return m_clock; }
    // Paints every invalid window, presents the surfaces that changed, then
    // sleeps in SDL until an event comes or the deadline passes.
    void WaitForInput(std::optional<Millis> deadline) override;
    RECT WorkArea() override;
    std::time_t WallTime() override;
    std::optional<std::string> GetClipboardText() override;
    void SetClipboardText(std::string_view utf8) override;
    void WindowCreated(HWND hwnd) override;
    void WindowShown(HWND hwnd) override;
    void WindowHidden(HWND hwnd) override;
    void WindowRectChanged(HWND hwnd) override;
    void WindowMinimized(HWND hwnd) override;
    void WindowRestored(HWND hwnd) override;
    void WindowDestroyed(HWND hwnd) override;
    void SetCursorShape(CursorShape shape) override;

    // Called with each window whose pixels were put on the screen.
    void SetPresentObserver(std::function<void(HWND)> observer) { m_presentObserver = std::move(observer); }

private:
    SdlHost();

    SdlWindow* Find(HWND hwnd);
    SdlWindow* FindSdl(Uint32 sdlWindowId);
    void SyncAndPresent();
    // The X connection of the first window on the screen, if it is on X.
    const std::optional<X11Connection>& Connection();
    static bool SdlHoldsEvents();
    void FollowActivation();
    void Handle(const SDL_Event& event);
    void HandleWindowEvent(const SDL_Event& event);
    void DeliverKeys();

    RealClock m_clock;
    std::optional<X11Connection> m_connection;
    bool m_connectionKnown = false;
    std::vector<std::unique_ptr<SdlWindow>> m_windows;
    KeyboardTranslator m_keyboard;
    std::vector<KeyInput> m_keys;
    HWND m_activeShown = nullptr;
    bool m_focusLost = false;
    SDL_Cursor* m_cursors[6] = {};
    std::function<void(HWND)> m_presentObserver;
};
