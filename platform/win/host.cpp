#include "platform/win/host.h"

#include "platform/win/window_state.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <string>

Host& CurrentHost()
{
    Host* host = State().host;
    assert(host && "no host installed");
    return *host;
}

void SetCurrentHost(Host* host) { State().host = host; }

void LoseDisplay(std::string_view program, std::string_view what)
{
    // The standard error is unbuffered: the line is out before the exit,
    // which runs nothing of the program's on the way.
    const std::string line = std::string(program) + ": " + std::string(what) + "\n";
    std::fputs(line.c_str(), stderr);
    std::_Exit(1);
}
