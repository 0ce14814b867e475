/*
 * Sets the pointer's image in one of two ways. With a cursor-shape manager, Show just names the
 * shape and the compositor draws it. Otherwise ShowFromTheme loads the cursor theme at the wanted
 * scale and attaches its image to a surface, which is kept for later calls.
 */
#include "platform/wayland/wayland_cursor.h"

#include "platform/cursor_theme/cursor_theme_names.h"

#include "cursor-shape-v1-client-protocol.h"

#include <wayland-cursor.h>

#include <cstdlib>

namespace {

std::uint32_t ShapeNameOf(CursorShape shape)
{
    switch (shape) {
    case CursorShape::Arrow: return WP_CURSOR_SHAPE_DEVICE_V1_SHAPE_DEFAULT;
    case CursorShape::IBeam: return WP_CURSOR_SHAPE_DEVICE_V1_SHAPE_TEXT;
    case CursorShape::SizeWE: return WP_CURSOR_SHAPE_DEVICE_V1_SHAPE_EW_RESIZE;
    case CursorShape::SizeNS: return WP_CURSOR_SHAPE_DEVICE_V1_SHAPE_NS_RESIZE;
    case CursorShape::SizeNWSE: return WP_CURSOR_SHAPE_DEVICE_V1_SHAPE_NWSE_RESIZE;
    case CursorShape::SizeNESW: return WP_CURSOR_SHAPE_DEVICE_V1_SHAPE_NESW_RESIZE;
    }
    return WP_CURSOR_SHAPE_DEVICE_V1_SHAPE_DEFAULT;
}

// Accepts 1 to 256 and otherwise uses 24: "48" gives 48, while "0", "512" and text without a
// number give 24.
int ThemeSize()
{
    const char* size = std::getenv("XCURSOR_SIZE");
    const int value = size ? std::atoi(size) : 0;
    return value > 0 && value <= 256 ? value : 24;
}

} // namespace

// Releases only what was created here; the shape manager, the shared memory and the compositor are
// left alone.
WaylandCursor::~WaylandCursor()
{
    if (m_shapeDevice)
        wp_cursor_shape_device_v1_destroy(m_shapeDevice);
    if (m_surface)
        wl_surface_destroy(m_surface);
    if (m_theme)
        wl_cursor_theme_destroy(m_theme);
}

void WaylandCursor::Show(wl_pointer* pointer, std::uint32_t serial, CursorShape shape, int scale)
{
    if (m_shapes) {
        if (!m_shapeDevice)
            m_shapeDevice = wp_cursor_shape_manager_v1_get_pointer(m_shapes, pointer);
        // The serial must come from the pointer's enter event, or the compositor ignores the
        // request.
        wp_cursor_shape_device_v1_set_shape(m_shapeDevice, serial, ShapeNameOf(shape));
        return;
    }
    ShowFromTheme(pointer, serial, shape, scale);
}

void WaylandCursor::ShowFromTheme(wl_pointer* pointer, std::uint32_t serial, CursorShape shape, int scale)
{
    // Images are loaded for one scale, so a change means a reload: size 24 at scale 2 asks for 48
    // pixels.
    if (!m_theme || m_themeScale != scale) {
        if (m_theme)
            wl_cursor_theme_destroy(m_theme);
        m_theme = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), ThemeSize() * scale, m_shm);
        m_themeScale = scale;
    }
    if (!m_theme)
        return;
    const CursorThemeNames names = CursorThemeNamesOf(shape);
    wl_cursor* cursor = wl_cursor_theme_get_cursor(m_theme, names.themed);
    if (!cursor)
        cursor = wl_cursor_theme_get_cursor(m_theme, names.classic);
    if (!cursor || cursor->image_count == 0)
        return;
    // Only the first image is shown, so animated cursors stand still. Its buffer belongs to the
    // theme and must not be destroyed here.
    wl_cursor_image* image = cursor->images[0];
    wl_buffer* buffer = wl_cursor_image_get_buffer(image);
    if (!buffer)
        return;
    if (!m_surface)
        m_surface = wl_compositor_create_surface(m_compositor);
    wl_surface_set_buffer_scale(m_surface, scale);
    wl_surface_attach(m_surface, buffer, 0, 0);
    wl_surface_damage_buffer(m_surface, 0, 0, static_cast<std::int32_t>(image->width),
                             static_cast<std::int32_t>(image->height));
    wl_surface_commit(m_surface);
    // The hotspot counts in surface units, not buffer pixels: 9 at scale 2 becomes 4. The scale
    // must not be zero.
    wl_pointer_set_cursor(pointer, serial, m_surface, static_cast<std::int32_t>(image->hotspot_x) / scale,
                          static_cast<std::int32_t>(image->hotspot_y) / scale);
}
