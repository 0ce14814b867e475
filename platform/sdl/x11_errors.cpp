#include "platform/sdl/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

XErrorHandler g_previous = nullptr;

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
