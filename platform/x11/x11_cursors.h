#pragma once

// The desktop's own cursors, from its cursor theme, loaded the first time
// each shape is asked for.

#include "platform/win/cursor.h"
#include "platform/x11/x11_display.h"

#include <array>

struct xcb_cursor_context_t;

class X11Cursors {
public:
    explicit X11Cursors(const X11Display& display) : m_display(display) {}
    ~X11Cursors();
    X11Cursors(const X11Cursors&) = delete;
    X11Cursors& operator=(const X11Cursors&) = delete;

    // The cursor of a shape; XCB_NONE (the parent's) when the theme has none.
    xcb_cursor_t Of(CursorShape shape);
    // The desktop's density changed: the theme's cursors are loaded again,
    // at the size the theme now asks for (which follows Xft.dpi).
    void Reload();

private:
    // One of each shape, the last of which is SizeNESW.
    static constexpr std::size_t kShapes = static_cast<std::size_t>(CursorShape::SizeNESW) + 1;

    const X11Display& m_display;
    xcb_cursor_context_t* m_context = nullptr;
    bool m_contextTried = false;
    std::array<xcb_cursor_t, kShapes> m_cursors{};
    std::array<bool, kShapes> m_loaded{};
};
