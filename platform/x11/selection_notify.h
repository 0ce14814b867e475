#pragma once

// The answer to a request for a selection, as its owner sends it: the
// property that holds the answer, or XCB_ATOM_NONE for a refusal. It is
// queued, not flushed; a requestor that is gone leaves an error, which the
// caller's connection sees like any other.

#include <xcb/xcb.h>

void SendSelectionNotify(xcb_connection_t* connection, const xcb_selection_request_event_t& request,
                         xcb_atom_t property);
