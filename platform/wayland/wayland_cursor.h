#pragma once

// The pointer's shapes: named to the compositor, which draws them from the
// session's own theme at the right size, where it offers cursor-shape-v1;
// else from the desktop's cursor theme (XCURSOR_THEME and XCURSOR_SIZE, as
// every toolkit reads them), drawn on a surface of our own that the pointer
// shows while it is over the program's windows. The theme is read when the
// pointer first comes over a window.

#include "platform/win/cursor.h"

#include <wayland-client.h>

#include <cstdint>

struct wl_cursor_theme;
struct wp_cursor_shape_manager_v1;
struct wp_cursor_shape_device_v1;

class WaylandCursor {
public:
    WaylandCursor(wl_compositor* compositor, wl_shm* shm, wp_cursor_shape_manager_v1* shapes)
        : m_compositor(compositor), m_shm(shm), m_shapes(shapes)
    {
    }
    ~WaylandCursor();
    WaylandCursor(const WaylandCursor&) = delete;
    WaylandCursor& operator=(const WaylandCursor&) = delete;

    // Shows `shape` as the pointer of `pointer`, which entered one of our
    // surfaces with `serial`, at a whole-number `scale`.
    void Show(wl_pointer* pointer, std::uint32_t serial, CursorShape shape, int scale);

private:
    void ShowFromTheme(wl_pointer* pointer, std::uint32_t serial, CursorShape shape, int scale);

    wl_compositor* m_compositor;
    wl_shm* m_shm;
    wp_cursor_shape_manager_v1* m_shapes;
    wp_cursor_shape_device_v1* m_shapeDevice = nullptr;
    wl_cursor_theme* m_theme = nullptr;
    int m_themeScale = 0;
    wl_surface* m_surface = nullptr;
};
