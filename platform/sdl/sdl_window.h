#pragma once

// The SDL window that shows one top-level window of the model: a borderless
// window whose pixels are the model's surface of that window, frame
// included, kept as the model's description of the window says.

#include "platform/sdl/x11_present.h"
#include "platform/win/host.h"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_video.h>

#include <memory>

class Framebuffer;

class SdlWindow {
public:
    explicit SdlWindow(const WindowDescription& description) : m_description(description) {}
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    HWND Handle() const { return m_description.window; }
    const WindowDescription& Description() const { return m_description; }
    // Null until the window is first shown.
    SDL_Window* Native() const { return m_window; }
    bool Is(Uint32 sdlWindowId) const { return m_window && SDL_GetWindowID(m_window) == sdlWindowId; }

    // Makes the SDL window match the description: made on first show,
    // placed, shown or hidden, minimized or restored, titled; `owner` is the
    // SDL window of the owner, if it is on the screen.
    void Update(const WindowDescription& description, SDL_Window* owner);
    // The desktop moved or sized the window: the description follows, so
    // that the model's answer is not taken for a new request.
    void Placed(const RECT& rect) { m_description.rect = rect; }
    // Copies the changed rectangles of the model's pixels to the screen.
    void Present(const Framebuffer& pixels, std::span<const RECT> changed);
    // The display lost the window's pixels: they go to the screen again.
    void Exposed();

private:
    void Create(SDL_Window* owner);
    void Place();
    void SetIcon();
    void Send(const SDL_Rect& area);
    static SDL_HitTestResult HitTest(SDL_Window* window, const SDL_Point* point, void* self);

    WindowDescription m_description;
    SDL_Window* m_window = nullptr;
    std::unique_ptr<X11SurfacePresenter> m_x11;
    bool m_shown = false;
    bool m_minimized = false;
};
