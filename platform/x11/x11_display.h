#pragma once

// The connection to the X server and what the back end learns of it once:
// the screen, the visual it draws with and that visual's pixel format, the
// atoms, and which extensions the server offers.

#include "platform/x11/x11_atoms.h"
#include "platform/x11/x11_pixel_format.h"

#include <xcb/xcb.h>

#include <memory>
#include <optional>
#include <string>

class X11Display {
public:
    // Connects to $DISPLAY. Nothing, with the reason in `error`, when there
    // is no display or its screen offers no visual we can draw with.
    static std::unique_ptr<X11Display> Open(std::string& error);
    ~X11Display();
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    xcb_connection_t* Connection() const { return m_connection; }
    xcb_screen_t* Screen() const { return m_screen; }
    int ScreenNumber() const { return m_screenNumber; }
    xcb_window_t Root() const { return m_screen->root; }
    const X11Atoms& Atoms() const { return m_atoms; }
    xcb_visualid_t Visual() const { return m_visual; }
    xcb_colormap_t Colormap() const { return m_colormap; }
    const X11PixelFormat& Format() const { return *m_format; }
    bool HasShm() const { return m_shmEvent != 0; }
    std::uint8_t ShmCompletionEvent() const { return m_shmEvent; }
    bool HasRandr() const { return m_randrEvent != 0; }
    std::uint8_t RandrEventBase() const { return m_randrEvent; }
    int FileDescriptor() const { return xcb_get_file_descriptor(m_connection); }

private:
    X11Display() = default;
    bool ChooseVisual(std::string& error);
    void QueryExtensions();

    xcb_connection_t* m_connection = nullptr;
    xcb_screen_t* m_screen = nullptr;
    int m_screenNumber = 0;
    X11Atoms m_atoms;
    xcb_visualid_t m_visual = 0;
    xcb_colormap_t m_colormap = 0;
    std::optional<X11PixelFormat> m_format;
    std::uint8_t m_shmEvent = 0;
    std::uint8_t m_randrEvent = 0;
};
