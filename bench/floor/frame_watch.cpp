// Starts a program and finds out how long after its exec the first frame
// with content reached the screen: the first moment one of the display's new
// top-level windows is viewable and holds more than one colour. An empty
// window shows a single colour on a display whose root is one colour (Xvfb
// with -br) and where nothing else draws.
//
// Usage: frame_watch REPORT PROGRAM [ARGUMENT...]
//
// The process becomes PROGRAM, so its process id is the program's and its
// parent can wait for it. A detached watcher writes one line into REPORT:
// "first-frame-us N", or "no-frame" when the program ends or a time limit
// passes without one.
//
// The watcher learns of new pixels from the DAMAGE extension instead of
// taking screenshots in a loop: it does work only when the program draws, so
// it takes no processor time from the program it measures, and the moment it
// sees is that of the drawing, not of the next poll.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace {

constexpr std::int64_t kGiveUpMicroseconds = 30'000'000;
constexpr int kCheckEveryMilliseconds = 100;

std::int64_t MonotonicMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000 + now.tv_nsec / 1000;
}

// A window can go between the event that names it and the request about it;
// the request then fails, and the watcher carries on.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

bool HoldsMoreThanOneColour(XImage* image)
{
    const unsigned long first = XGetPixel(image, 0, 0);
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            if (XGetPixel(image, x, y) != first)
                return true;
    return false;
}

bool ShowsContent(Display* display, Window window)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable ||
        attributes.c_class == InputOnly)
        return false;
    // The server gives only the part of a window that is on the screen.
    const int left = attributes.x + attributes.border_width;
    const int top = attributes.y + attributes.border_width;
    const int visibleLeft = std::max(left, 0);
    const int visibleTop = std::max(top, 0);
    const int visibleRight = std::min(left + attributes.width, XWidthOfScreen(attributes.screen));
    const int visibleBottom = std::min(top + attributes.height, XHeightOfScreen(attributes.screen));
    if (visibleRight <= visibleLeft || visibleBottom <= visibleTop)
        return false;
    XImage* image = XGetImage(display, window, visibleLeft - left, visibleTop - top,
                              static_cast<unsigned>(visibleRight - visibleLeft),
                              static_cast<unsigned>(visibleBottom - visibleTop), ~0UL, ZPixmap);
    if (!image)
        return false;
    const bool content = HoldsMoreThanOneColour(image);
    XDestroyImage(image);
    return content;
}

bool Ended(pid_t program) { return kill(program, 0) != 0 && errno == ESRCH; }

void Report(const char* path, const char* line)
{
    if (FILE* file = std::fopen(path, "w")) {
        std::fputs(line, file);
        std::fclose(file);
    }
}

// Waits for the first frame with content of the program started at `start`.
// Returns the microseconds from start to that frame, or -1.
std::int64_t WatchForFirstFrame(Display* display, int damageEventBase, pid_t program, std::int64_t start)
{
    const Window root = XDefaultRootWindow(display);
    pollfd connection{XConnectionNumber(display), POLLIN, 0};
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            const std::int64_t now = MonotonicMicroseconds();
            Window changed = None;
            if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
                // Drawing done before the server takes this request is seen
                // by the look at the window when it is mapped.
                XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
            } else if (event.type == MapNotify && event.xmap.event == root) {
                changed = event.xmap.window;
            } else if (event.type == damageEventBase + XDamageNotify) {
                const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                // Cleared before the look, so that drawing after it reports again.
                XDamageSubtract(display, damage.damage, None, None);
                changed = damage.drawable;
            }
            if (changed != None && ShowsContent(display, changed))
                return now - start;
        }
        if (MonotonicMicroseconds() - start > kGiveUpMicroseconds || Ended(program))
            return -1;
        poll(&connection, 1, kCheckEveryMilliseconds);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: frame_watch REPORT PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const char* reportPath = argv[1];
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "frame_watch: cannot open the display\n");
        return 2;
    }
    int damageEventBase = 0;
    int damageErrorBase = 0;
    if (!XDamageQueryExtension(display, &damageEventBase, &damageErrorBase)) {
        std::fprintf(stderr, "frame_watch: the display has no DAMAGE extension\n");
        return 2;
    }
    XSetErrorHandler(IgnoreError);
    XSelectInput(display, XDefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    // The connection is the watcher's alone: the program must not inherit it.
    fcntl(XConnectionNumber(display), F_SETFD, FD_CLOEXEC);

    int startPipe[2];
    if (pipe2(startPipe, O_CLOEXEC) != 0) {
        std::perror("frame_watch");
        return 2;
    }
    const pid_t program = getpid();
    // The watcher is a grandchild that nobody waits for, so that the program
    // has no child of its own and is told of none ending.
    const pid_t middle = fork();
    if (middle < 0) {
        std::perror("frame_watch");
        return 2;
    }
    if (middle == 0) {
        if (fork() == 0) {
            close(startPipe[1]);
            std::int64_t start = 0;
            if (read(startPipe[0], &start, sizeof start) != sizeof start) {
                Report(reportPath, "no-frame\n");
                _exit(1);
            }
            const std::int64_t microseconds = WatchForFirstFrame(display, damageEventBase, program, start);
            char line[64];
            if (microseconds < 0)
                std::snprintf(line, sizeof line, "no-frame\n");
            else
                std::snprintf(line, sizeof line, "first-frame-us %lld\n", static_cast<long long>(microseconds));
            Report(reportPath, line);
            XCloseDisplay(display);
        }
        _exit(0);
    }
    waitpid(middle, nullptr, 0);
    close(startPipe[0]);
    const std::int64_t start = MonotonicMicroseconds();
    if (write(startPipe[1], &start, sizeof start) != sizeof start)
        return 2;
    execvp(argv[2], argv + 2);
    std::fprintf(stderr, "frame_watch: cannot run %s\n", argv[2]);
    _exit(127);
}
