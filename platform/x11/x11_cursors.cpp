#include "platform/x11/x11_cursors.h"

#include "platform/cursor_theme/cursor_theme_names.h"

#include <xcb/xcb_cursor.h>

#include <dlfcn.h>

namespace {

// The cursor library, with the four libraries it brings, is loaded at the
// first change of the pointer's shape rather than at start: mapping and
// linking them at start took about a millisecond of every start and a
// quarter of a megabyte, for a program that may be only looked at. It
// stays loaded for the rest of the process.
struct CursorLibrary {
    decltype(&xcb_cursor_context_new) contextNew = nullptr;
    decltype(&xcb_cursor_load_cursor) loadCursor = nullptr;
    decltype(&xcb_cursor_context_free) contextFree = nullptr;
};

const CursorLibrary* LoadCursorLibrary()
{
    static const CursorLibrary* const library = []() -> const CursorLibrary* {
        void* handle = dlopen("libxcb-cursor.so.0", RTLD_LAZY | RTLD_LOCAL);
        if (!handle)
            return nullptr;
        static CursorLibrary loaded;
        loaded.contextNew = reinterpret_cast<decltype(loaded.contextNew)>(dlsym(handle, "xcb_cursor_context_new"));
        loaded.loadCursor = reinterpret_cast<decltype(loaded.loadCursor)>(dlsym(handle, "xcb_cursor_load_cursor"));
        loaded.contextFree = reinterpret_cast<decltype(loaded.contextFree)>(dlsym(handle, "xcb_cursor_context_free"));
        if (!loaded.contextNew || !loaded.loadCursor || !loaded.contextFree)
            return nullptr;
        return &loaded;
    }();
    return library;
}

} // namespace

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
        LoadCursorLibrary()->contextFree(m_context);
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
    const CursorLibrary* library = LoadCursorLibrary();
    if (!m_contextTried && library) {
        m_contextTried = true;
        if (library->contextNew(m_display.Connection(), m_display.Screen(), &m_context) < 0)
            m_context = nullptr;
    }
    if (!m_context)
        return XCB_NONE;
    const CursorThemeNames names = CursorThemeNamesOf(shape);
    for (const char* name : {names.themed, names.classic}) {
        const xcb_cursor_t cursor = library->loadCursor(m_context, name);
        if (cursor != XCB_NONE) {
            m_cursors[index] = cursor;
            break;
        }
    }
    return m_cursors[index];
}
