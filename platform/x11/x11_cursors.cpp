#include "platform/x11/x11_cursors.h"

#include "platform/cursor_theme/cursor_theme_names.h"

#include <xcb/xcb_cursor.h>

X11Cursors::~X11Cursors() { Reload(); }

void X11Cursors::Reload()
{
    for (std::size_t i = 0; i < m_cursors.size(); ++i)
        if (m_cursors[i] != XCB_NONE)
            xcb_free_cursor(m_display.Connection(), m_cursors[i]);
    m_cursors.fill(XCB_NONE);
    m_loaded.fill(false);
    // The context reads the theme's size from the resources as it is made.
    if (m_context)
        xcb_cursor_context_free(m_context);
    m_context = nullptr;
    m_contextTried = false;
}

xcb_cursor_t X11Cursors::Of(CursorShape shape)
{
    const auto index = static_cast<std::size_t>(shape);
    if (index >= m_cursors.size())
        return XCB_NONE;
    if (m_loaded[index])
        return m_cursors[index];
    m_loaded[index] = true;
    if (!m_contextTried) {
        m_contextTried = true;
        if (xcb_cursor_context_new(m_display.Connection(), m_display.Screen(), &m_context) < 0)
            m_context = nullptr;
    }
    if (!m_context)
        return XCB_NONE;
    const CursorThemeNames names = CursorThemeNamesOf(shape);
    for (const char* name : {names.themed, names.classic}) {
        const xcb_cursor_t cursor = xcb_cursor_load_cursor(m_context, name);
        if (cursor != XCB_NONE) {
            m_cursors[index] = cursor;
            break;
        }
    }
    return m_cursors[index];
}
