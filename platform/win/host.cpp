#include "platform/win/host.h"

#include <cassert>

namespace {
Host* g_host = nullptr;
}

Host& CurrentHost()
{
    assert(g_host && "no host installed");
    return *g_host;
}

void SetCurrentHost(Host* host) { g_host = host; }
