#include "platform/sdl/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

XErrorHandler g_previous = nullptr;
char g_lostMessage[256] = "the connection to the display was lost\n";

int HandleLostDisplay(Display*)
{
    // Only what is safe here: one write, then _exit.
    const ssize_t ignored = write(STDERR_FILENO, g_lostMessage, std::strlen(g_lostMessage));
    (void)ignored;
    _exit(1);
}

int HandleError(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow && error->request_code == X_SendEvent)
        return 0;
    return g_previous ? g_previous(display, error) : 0;
}

} // namespace

void IgnoreWakeUpsToDestroyedWindows()
{
    if (!g_previous)
        g_previous = XSetErrorHandler(&HandleError);
}

void ExitOneLineWhenTheDisplayIsLost(const char* program)
{
    std::snprintf(g_lostMessage, sizeof g_lostMessage, "%s: the connection to the display was lost\n", program);
    XSetIOErrorHandler(&HandleLostDisplay);
}
