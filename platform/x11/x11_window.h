#pragma once

// The X window that shows one top-level window of the model. The model's
// frame is drawn by the model, so the window asks the window manager for no
// decoration; what the window allows (sizing, minimizing), what it is (a
// dialog over its owner, modal or not; a menu, a list, a tip), its title
// and icons travel as the window manager's hints.

#include "platform/win/host.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_presenter.h"

#include <xcb/xcb.h>

#include <memory>
#include <string>

class X11Window {
public:
    // `owner` is the X window of the model window's owner, or none.
    X11Window(const X11Display& display, const WindowDescription& description, xcb_window_t owner,
              const std::string& applicationId, const std::string& instanceName, xcb_window_t leader);
    ~X11Window();
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    xcb_window_t Id() const { return m_window; }
    HWND Handle() const { return m_description.window; }
    const WindowDescription& Description() const { return m_description; }
    bool IsPopup() const { return !m_description.takesActivation; }
    // Menus and lists hold the pointer and the keyboard while they show.
    bool Grabs() const
    {
        return m_description.kind == WindowKind::PopupMenu || m_description.kind == WindowKind::DropDownList;
    }
    bool Viewable() const { return m_viewable; }
    bool Iconic() const { return m_iconic; }

    // Makes the window match the description.
    void Update(const WindowDescription& description, xcb_window_t owner);
    void Present(const Framebuffer& pixels, std::span<const RECT> changed);
    bool HandleShmCompletion(const xcb_generic_event_t* event);

    // What the server told: the window is on the screen or not, iconified
    // by the window manager or not, and where it is on the screen.
    void Mapped(bool viewable)
    {
        m_viewable = viewable;
        if (!viewable)
            m_exposed = false;
    }
    // The server asked for the window's pixels: until it first does after a
    // map, whatever is put may fall on a window not yet on the screen.
    void Exposed();
    void SetIconic(bool iconic) { m_iconic = iconic; }
    void Placed(const RECT& rect) { m_description.rect = rect; m_placed = rect; }

private:
    void SetFixedProperties(const std::string& applicationId, const std::string& instanceName, xcb_window_t leader);
    void SetHints(xcb_window_t owner);
    void SetTitle();
    void SetIcons();
    void SetSizeHints();
    void Place();

    const X11Display& m_display;
    WindowDescription m_description;
    xcb_window_t m_window;
    std::unique_ptr<X11Presenter> m_presenter;
    RECT m_placed;        // where the server last put it, or we asked
    bool m_mapped = false; // asked to be on the screen
    bool m_viewable = false;
    bool m_exposed = false; // since it was last mapped
    bool m_iconic = false;
};
