#include "platform/x11/x11_display.h"

#include <xcb/bigreq.h>
#include <xcb/randr.h>
#include <xcb/shm.h>

#include <cstdlib>

namespace {

// Screen records vary in length, so the nth is reached by stepping the iterator and not by
// indexing; null when n is past the last.
xcb_screen_t* NthScreen(const xcb_setup_t* setup, int n)
{
    for (auto it = xcb_setup_roots_iterator(setup); it.rem; --n, xcb_screen_next(&it))
        if (n == 0)
            return it.data;
    return nullptr;
}

} // namespace

std::unique_ptr<X11Display> X11Display::Open(std::string& error)
{
    std::unique_ptr<X11Display> display(new X11Display());
    display->m_connection = xcb_connect(nullptr, &display->m_screenNumber);
    if (xcb_connection_has_error(display->m_connection)) {
        const char* name = std::getenv("DISPLAY");
        error = name && *name ? std::string("cannot connect to X display ") + name : "DISPLAY is not set";
        return nullptr;
    }
    display->m_screen = NthScreen(xcb_get_setup(display->m_connection), display->m_screenNumber);
    if (!display->m_screen) {
        error = "the display has no screen " + std::to_string(display->m_screenNumber);
        return nullptr;
    }
    if (!display->ChooseVisual(error))
        return nullptr;
    // The extensions are asked for before the atoms and answered with them:
    // one trip to the server for both. The largest request, which big
    // requests raise and every window's presenter reads, is asked for then,
    // and answered with whatever the back end next waits for.
    xcb_connection_t* c = display->m_connection;
    for (xcb_extension_t* extension : {&xcb_shm_id, &xcb_randr_id, &xcb_big_requests_id})
        xcb_prefetch_extension_data(c, extension);
    display->m_atoms = X11Atoms::Intern(c, display->m_screenNumber);
    display->QueryExtensions();
    xcb_prefetch_maximum_request_length(c);
    return display;
}

X11Display::~X11Display()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool X11Display::ChooseVisual(std::string& error)
{
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    // The root's own visual when it is one we can write; else the deepest
    // TrueColor visual up to 24 bits, with a colormap of its own.
    const xcb_visualtype_t* chosen = nullptr;
    // Starting at 0 with a strict comparison, the first visual of the greatest depth wins: of
    // depths 16, 24 and 32, the fallback is 24.
    std::uint8_t chosenDepth = 0;
    for (auto depths = xcb_screen_allowed_depths_iterator(m_screen); depths.rem; xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
            const xcb_visualtype_t* v = visuals.data;
            if (!X11PixelFormat::Of(setup, *v, depths.data->depth))
                continue;
            if (v->visual_id == m_screen->root_visual) {
                chosen = v;
                chosenDepth = depths.data->depth;
                // This leaves the inner loop only; the test after it ends the walk over the
                // depths.
                break;
            }
            if (depths.data->depth <= 24 && depths.data->depth > chosenDepth) {
                chosen = v;
                chosenDepth = depths.data->depth;
            }
        }
        if (chosen && chosen->visual_id == m_screen->root_visual)
            break;
    }
    if (!chosen) {
        error = "the screen offers no true-colour visual to draw with (depth " +
                std::to_string(m_screen->root_depth) + ")";
        return false;
    }
    m_visual = chosen->visual_id;
    m_format = X11PixelFormat::Of(setup, *chosen, chosenDepth);
    if (m_visual == m_screen->root_visual) {
        m_colormap = m_screen->default_colormap;
    } else {
        // A window whose visual differs from its parent's needs a colormap made for that visual,
        // or the server refuses to create it.
        m_colormap = xcb_generate_id(m_connection);
        xcb_create_colormap(m_connection, XCB_COLORMAP_ALLOC_NONE, m_colormap, m_screen->root, m_visual);
    }
    return true;
}

void X11Display::QueryExtensions()
{
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(m_connection, &xcb_shm_id);
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(m_connection, &xcb_randr_id);
    if (shm && shm->present)
        m_shmEvent = static_cast<std::uint8_t>(shm->first_event + XCB_SHM_COMPLETION);
    if (randr && randr->present)
        m_randrEvent = randr->first_event;
}
