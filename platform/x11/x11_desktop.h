#pragma once

// What the desktop tells a program through properties of the root window
// and its managers: the work area that windows are centred in and kept
// inside, the density the user set (Xft.dpi, XSETTINGS Xft/DPI), and
// whether a window manager runs and what it supports. All of it is read
// again when a property it comes from changes.

#include "platform/win/win_types.h"
#include "platform/x11/x11_display.h"

#include <xcb/randr.h>

#include <optional>
#include <vector>

class X11Desktop {
public:
    explicit X11Desktop(const X11Display& display);

    // The primary monitor (RandR) less the panels: _NET_WORKAREA where the
    // window manager publishes one, else the struts of the docks.
    RECT WorkArea() const { return m_workArea; }
    // The whole primary monitor.
    RECT Monitor() const { return m_monitor; }
    // The density the desktop asks for, if it asks.
    std::optional<int> Dpi() const { return m_dpi; }
    bool HasWindowManager() const { return m_windowManager != XCB_WINDOW_NONE; }
    // Whether the window manager implements a hint (_NET_WM_MOVERESIZE ...).
    bool Supports(xcb_atom_t hint) const;

    // An event that may change what the desktop says: true if it did, so
    // that the caller looks again.
    bool Handle(const xcb_generic_event_t* event);

private:
    void Read();
    void TakeMonitor(const std::optional<xcb_randr_get_monitors_cookie_t>& asked);
    void SetWorkArea(const std::vector<std::uint32_t>& published, const std::vector<std::uint32_t>& current,
                     const std::vector<std::vector<std::uint32_t>>& struts);

    const X11Display& m_display;
    RECT m_monitor{0, 0, 1024, 768};
    RECT m_workArea{0, 0, 1024, 768};
    std::optional<int> m_dpi;
    xcb_window_t m_windowManager = XCB_WINDOW_NONE;
    std::vector<xcb_atom_t> m_supported;
    xcb_window_t m_settingsManager = XCB_WINDOW_NONE;
};
