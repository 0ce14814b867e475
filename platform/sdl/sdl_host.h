#pragma once

// The host for a real display, on SDL: one borderless SDL window for each
// top-level window that the model describes, showing the surfaces the
// model presents, with the mouse, the keyboard, the clipboard and the
// window manager's requests turned into the model's input.

#include "platform/sdl/keyboard_translator.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/x11_connection.h"
#include "platform/win/host.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Cursor;

class SdlHost final : public Host {
public:
    // Starts SDL's video and installs the host; nothing when there is no
    // display, with SDL's reason in `error`. `program` names the program in
    // the one line it writes if the display goes away.
    static std::unique_ptr<SdlHost> Open(const std::string& program, std::string& error);
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // Host
    Clock& GetClock() override { return m_clock; }
    std::time_t WallTime() override;
    std::vector<int> WaitForInput(std::optional<Millis> deadline, std::span<const int> watched) override;
    RECT WorkArea() override;
    void WindowChanged(const WindowDescription& description) override;
    void WindowDestroyed(HWND hwnd) override;
    void Present(HWND hwnd, const Framebuffer& pixels, std::span<const RECT> changed) override;
    void ActivateWindow(HWND hwnd) override;
    void SetCursorShape(CursorShape shape) override;
    std::optional<std::string> GetClipboardText(ClipboardKind kind) override;
    void SetClipboardText(std::string_view utf8, ClipboardKind kind) override;

private:
    explicit SdlHost(const std::string& program);

    SdlWindow* Find(HWND hwnd);
    SdlWindow* FindSdl(Uint32 sdlWindowId);
    // The X connection of the first window on the screen, if it is on X.
    const std::optional<X11Connection>& Connection();
    static bool SdlHoldsEvents();
    void Handle(const SDL_Event& event);
    void HandleWindowEvent(const SDL_Event& event);
    void DeliverKeys();

    RealClock m_clock;
    std::string m_program;
    std::optional<X11Connection> m_connection;
    bool m_connectionKnown = false;
    std::vector<std::unique_ptr<SdlWindow>> m_windows;
    KeyboardTranslator m_keyboard;
    std::vector<KeyInput> m_keys;
    HWND m_active = nullptr; // the window that has the keyboard, as the model asked or the display told
    bool m_focusLost = false;
    SDL_Cursor* m_cursors[6] = {};
};
