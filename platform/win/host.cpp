/*
 * Keeps the current host as a plain pointer in State(), to be set before it is read.
 */
#include "platform/win/host.h"

#include "platform/win/window_state.h"

#include <cassert>

Host& CurrentHost()
{
    Host* host = State().host;
    assert(host && "no host installed");
    return *host;
}

void SetCurrentHost(Host* host) { State().host = host; }
