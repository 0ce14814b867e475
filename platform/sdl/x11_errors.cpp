#include "platform/sdl/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

XErrorHandler g_previous = nullptr;
// Made whole before any handler can run: the program's name has no limit.
std::string* g_program = nullptr;

const char* Program() { return g_program ? g_program->c_str() : "quantaro"; }

int HandleLostDisplay(Display*)
{
    const std::string line = std::string(Program()) + ": the connection to the display was lost\n";
    const ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
    (void)ignored;
    _exit(1);
}

int HandleError(Display* display, XErrorEvent* error)
{
    // SDL wakes itself with events to its own windows, which may have gone.
    if (error->error_code == BadWindow && error->request_code == X_SendEvent)
        return 0;
    if (!g_program)
        return g_previous ? g_previous(display, error) : 0;
    // Anything else means the display took something of ours away (another
    // program destroyed a window) or refused a request: the program cannot
    // go on showing its windows, and says so in one line.
    // Whatever the program drew or asked next about a destroyed window
    // fails as a bad window or a bad drawable.
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        std::fprintf(stderr, "%s: a window of the program was destroyed by another program\n", Program());
    } else {
        char text[256] = "";
        XGetErrorText(display, error->error_code, text, sizeof text);
        std::fprintf(stderr, "%s: the display refused a request (%s)\n", Program(), text);
    }
    std::fflush(stderr);
    _exit(1);
}

} // namespace

void IgnoreWakeUpsToDestroyedWindows()
{
    if (!g_previous)
        g_previous = XSetErrorHandler(&HandleError);
}

void ExitOneLineWhenTheDisplayIsLost(const char* program)
{
    static std::string name;
    name = program;
    g_program = &name;
    XSetIOErrorHandler(&HandleLostDisplay);
}
