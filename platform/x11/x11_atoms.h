/*
 * Keeps one list of atom names and expands it wherever something is needed per atom. Here the list
 * declares the fields of X11Atoms; in Intern it produces the requests that fill those same fields.
 * Since both come from the one list, a field and its request cannot drift apart. The selection of
 * the settings manager stands outside the list, because its name depends on the screen number and
 * is only known at run time.
 */
#pragma once

// The atoms the back end speaks with: ICCCM's, the freedesktop window
// manager hints (EWMH), the Motif decoration hints, startup notification and
// the desktop's settings. All are interned at once when the display opens.

#include <xcb/xcb.h>

// Each entry serves both as a C++ identifier and, turned into a string by Intern, as the exact
// name sent to the server, so its spelling and case must be those of the protocol. To add an atom,
// add one X(...) line; the field and the request follow from it. Every line but the last needs its
// closing backslash, and a // comment inside the list would swallow the entries after it, because
// the lines are joined before comments are removed. A name listed twice would declare the same
// field twice and fail to compile.
#define QUANTARO_X11_ATOMS(X)                                                                                         \
    X(WM_PROTOCOLS)                                                                                                   \
    X(WM_DELETE_WINDOW)                                                                                               \
    X(WM_STATE)                                                                                                       \
    X(WM_CHANGE_STATE)                                                                                                \
    X(WM_TAKE_FOCUS)                                                                                                  \
    X(UTF8_STRING)                                                                                                    \
    X(_NET_SUPPORTED)                                                                                                 \
    X(_NET_SUPPORTING_WM_CHECK)                                                                                       \
    X(_NET_WM_NAME)                                                                                                   \
    X(_NET_WM_PID)                                                                                                    \
    X(_NET_WM_PING)                                                                                                   \
    X(_NET_WM_ICON)                                                                                                   \
    X(_NET_WM_USER_TIME)                                                                                              \
    X(_NET_WM_WINDOW_TYPE)                                                                                            \
    X(_NET_WM_WINDOW_TYPE_NORMAL)                                                                                     \
    X(_NET_WM_WINDOW_TYPE_DIALOG)                                                                                     \
    X(_NET_WM_WINDOW_TYPE_POPUP_MENU)                                                                                 \
    X(_NET_WM_WINDOW_TYPE_DROPDOWN_MENU)                                                                              \
    X(_NET_WM_WINDOW_TYPE_TOOLTIP)                                                                                    \
    X(_NET_WM_WINDOW_TYPE_COMBO)                                                                                      \
    X(_NET_WM_STATE)                                                                                                  \
    X(_NET_WM_STATE_MODAL)                                                                                            \
    X(_NET_WM_STATE_SKIP_TASKBAR)                                                                                     \
    X(_NET_WM_STATE_SKIP_PAGER)                                                                                       \
    X(_NET_WM_STATE_HIDDEN)                                                                                           \
    X(_NET_WM_STATE_ABOVE)                                                                                            \
    X(_NET_WM_ALLOWED_ACTIONS)                                                                                        \
    X(_NET_WM_MOVERESIZE)                                                                                             \
    X(_NET_ACTIVE_WINDOW)                                                                                             \
    X(_NET_WORKAREA)                                                                                                  \
    X(_NET_CURRENT_DESKTOP)                                                                                           \
    X(_NET_CLIENT_LIST)                                                                                               \
    X(_NET_WM_STRUT)                                                                                                  \
    X(_NET_WM_STRUT_PARTIAL)                                                                                          \
    X(_NET_FRAME_EXTENTS)                                                                                             \
    X(_NET_STARTUP_INFO_BEGIN)                                                                                        \
    X(_NET_STARTUP_INFO)                                                                                              \
    X(_NET_STARTUP_ID)                                                                                                \
    X(_MOTIF_WM_HINTS)                                                                                                \
    X(_XSETTINGS_SETTINGS)                                                                                            \
    X(MANAGER)

// Fields start as XCB_ATOM_NONE and keep that value when the server gives no answer for them, so a
// reader may meet it even after Intern. The numbers are handed out by the server at run time: they
// belong to the server behind the connection that was passed in and must not be stored or carried
// over to another. UTF8_STRING is the same atom here as the one that SelectionAtoms holds for that
// server, since a server keeps one number per name.
struct X11Atoms {
// The helper macro is undefined right after its use, so that it does not leak into the files that
// include this header.
#define QUANTARO_X11_ATOM_MEMBER(name) xcb_atom_t name = XCB_ATOM_NONE;
    QUANTARO_X11_ATOMS(QUANTARO_X11_ATOM_MEMBER)
#undef QUANTARO_X11_ATOM_MEMBER
    // The XSETTINGS manager's selection of the screen, _XSETTINGS_S<n>.
    xcb_atom_t xsettingsSelection = XCB_ATOM_NONE;

    // Interns every atom with one round trip for all.
    static X11Atoms Intern(xcb_connection_t* connection, int screenNumber);
};
