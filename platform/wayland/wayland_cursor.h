#pragma once

// The pointer's shapes from the desktop's cursor theme (XCURSOR_THEME and
// XCURSOR_SIZE, as every toolkit reads them), drawn on a surface of our own
// that the pointer shows while it is over the program's windows. The theme
// is read when the pointer first comes over a window.

#include "platform/win/cursor.h"

#include <wayland-client.h>

#include <cstdint>

struct wl_cursor_theme;

class WaylandCursor {
public:
    WaylandCursor(wl_compositor* compositor, wl_shm* shm) : m_compositor(compositor), m_shm(shm) {}
    ~WaylandCursor();
    WaylandCursor(const WaylandCursor&) = delete;
    WaylandCursor& operator=(const WaylandCursor&) = delete;

    // Shows `shape` as the pointer of `pointer`, which entered one of our
    // surfaces with `serial`, at a whole-number `scale`.
    void Show(wl_pointer* pointer, std::uint32_t serial, CursorShape shape, int scale);

private:
    wl_compositor* m_compositor;
    wl_shm* m_shm;
    wl_cursor_theme* m_theme = nullptr;
    int m_themeScale = 0;
    wl_surface* m_surface = nullptr;
};
