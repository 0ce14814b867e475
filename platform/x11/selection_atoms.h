#pragma once

// The atoms that the selections are spoken in. The core protocol predefines
// PRIMARY, STRING, ATOM and INTEGER (XCB_ATOM_*); the others are interned
// once, all requests sent before the first reply is awaited.

#include <xcb/xcb.h>

#include <optional>

struct SelectionAtoms {
    xcb_atom_t clipboard = XCB_ATOM_NONE;
    xcb_atom_t clipboardManager = XCB_ATOM_NONE;
    // Targets, and the types that answer them.
    xcb_atom_t targets = XCB_ATOM_NONE;
    xcb_atom_t timestamp = XCB_ATOM_NONE;
    xcb_atom_t multiple = XCB_ATOM_NONE;
    xcb_atom_t saveTargets = XCB_ATOM_NONE;
    xcb_atom_t utf8String = XCB_ATOM_NONE;
    xcb_atom_t text = XCB_ATOM_NONE;
    xcb_atom_t compoundText = XCB_ATOM_NONE;
    xcb_atom_t atomPair = XCB_ATOM_NONE;
    xcb_atom_t incr = XCB_ATOM_NONE;
    // Properties of the program's own window: where owners put their
    // answers, where a zero-length append fetches the server's time, and
    // where the hand-over names the targets that a clipboard manager saves.
    xcb_atom_t transferProperty = XCB_ATOM_NONE;
    xcb_atom_t timeProperty = XCB_ATOM_NONE;
    xcb_atom_t saveTargetsProperty = XCB_ATOM_NONE;

    // Nothing if the connection fails before every atom has an answer.
    static std::optional<SelectionAtoms> Intern(xcb_connection_t* connection);
};
