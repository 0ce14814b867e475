#pragma once

// The SDL window that shows one top-level window of the model: a borderless
// window whose pixels are the model's surface of that window, frame
// included. The model's hooks only mark what changed; Sync makes the SDL
// window match the model when the host is about to wait, so that a window
// shown and hidden again within one burst of messages never flickers.

#include "platform/sdl/x11_present.h"
#include "platform/win/win_types.h"

#include <SDL2/SDL_video.h>

#include <memory>
#include <string>

class SdlWindow {
public:
    explicit SdlWindow(HWND hwnd) : m_hwnd(hwnd) {}
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    HWND Handle() const { return m_hwnd; }
    // Null until the window is first shown.
    SDL_Window* Native() const { return m_window; }
    bool Is(Uint32 sdlWindowId) const { return m_window && SDL_GetWindowID(m_window) == sdlWindowId; }
    // Popups (dropped lists, menus, tips) never take the keyboard focus.
    bool TakesFocus() const;

    // What the model changed since the last Sync.
    void MarkShownOrHidden() { m_visibilityChanged = true; }
    void MarkRectChanged() { m_rectChanged = true; }
    void MarkMinimizedOrRestored() { m_minimizedChanged = true; }
    // The display lost the window's pixels (it was covered or mapped anew).
    void MarkExposed() { m_exposed = true; }

    // Makes the SDL window match the model: made on first show, shown or
    // hidden, placed, minimized or restored; `owner` is the SDL window of
    // the model window's owner, if it has one on the screen.
    void Sync(SDL_Window* owner);
    // Copies the model's surface to the screen if it was painted since the
    // last time or the display lost it; true if it did. The caption and the
    // icon follow the model when the surface changed.
    bool Present();

private:
    void Create(SDL_Window* owner);
    void Place();
    void UpdateTitleAndIcon();
    static SDL_HitTestResult HitTest(SDL_Window* window, const SDL_Point* point, void* self);

    HWND m_hwnd;
    SDL_Window* m_window = nullptr;
    std::unique_ptr<X11SurfacePresenter> m_x11;
    bool m_visibilityChanged = false;
    bool m_rectChanged = false;
    bool m_minimizedChanged = false;
    bool m_exposed = false;
    bool m_shown = false;
    std::string m_title;
    HICON m_icon = nullptr;
};
