// Starts a program and finds out how long after its exec its first frame
// was wholly on the screen: the first moment when one of the display's new
// top-level windows is viewable, every one of its pixels has been drawn since
// it was made, and it holds more than one colour. A window that the server
// fills with a background counts as drawn where it was filled, so a program
// that draws over its background is timed at its first frame with content
// (which flatters it); the converter's and the floor's windows have none, so
// they are timed at the last pixel of their first frame, however many
// requests it took. An empty window shows a single colour on a display whose
// root is one colour (Xvfb with -br) and where nothing else draws.
//
// Usage: frame_watch REPORT PROGRAM [ARGUMENT...]
//
// The process becomes PROGRAM, so its process id is the program's and its
// parent can wait for it. A detached watcher writes one line into REPORT:
// "first-frame-us N", or "no-frame" when the program ends or a time limit
// passes without one.
//
// The watcher learns of new pixels from the DAMAGE extension, as rectangles,
// instead of taking screenshots in a loop: it does work only when the
// program draws, it asks the server for pixels only once the window is
// covered, so that it holds up none of the program's requests, and the moment
// it sees is that of the drawing, not of the next poll.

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
#include <map>
#include <optional>
#include <vector>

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

// Which pixels of a window have been drawn since the watcher began to watch
// it, from the rectangles that DAMAGE reports.
class Coverage {
public:
    // Marks a rectangle of a window of the given size as drawn; a window
    // that changes size starts again.
    void Add(int width, int height, int x, int y, int w, int h)
    {
        if (width != m_width || height != m_height) {
            m_width = width;
            m_height = height;
            m_drawn.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), false);
            m_left = m_drawn.size();
        }
        const int right = std::min(x + w, width), bottom = std::min(y + h, height);
        for (int row = std::max(y, 0); row < bottom; ++row)
            for (int column = std::max(x, 0); column < right; ++column) {
                const std::size_t at = static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                                       static_cast<std::size_t>(column);
                if (!m_drawn[at]) {
                    m_drawn[at] = true;
                    --m_left;
                }
            }
    }
    bool Complete() const { return !m_drawn.empty() && m_left == 0; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<bool> m_drawn;
    std::size_t m_left = 0;
};

struct Watched {
    Damage damage = None;
    // The server reports a whole viewable window as damaged when the damage
    // object is made; that report, which has this serial, draws nothing.
    unsigned long creationSerial = 0;
    Coverage coverage;
};

// Starts watching a new window. The server is held meanwhile, so that no
// drawing of the program's comes between the damage object and the look at
// the window: a window that was already viewable and drawn on counts as
// covered from this moment, which is later than its drawing was.
void StartWatching(Display* display, Window window, std::map<Window, Watched>& watched, std::int64_t now,
                   std::optional<std::int64_t>& coveredAt)
{
    XGrabServer(display);
    Watched& w = watched[window];
    w.creationSerial = NextRequest(display);
    w.damage = XDamageCreate(display, window, XDamageReportRawRectangles);
    if (ShowsContent(display, window)) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        w.coverage.Add(attributes.width, attributes.height, 0, 0, attributes.width, attributes.height);
        coveredAt = now;
    }
    XUngrabServer(display);
    XFlush(display);
}

// Waits for the first frame of the program started at `start` to be wholly
// on the screen. Returns the microseconds from start to that frame, or -1.
std::int64_t WatchForFirstFrame(Display* display, int damageEventBase, pid_t program, std::int64_t start)
{
    const Window root = XDefaultRootWindow(display);
    pollfd connection{XConnectionNumber(display), POLLIN, 0};
    std::map<Window, Watched> watched;
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            const std::int64_t now = MonotonicMicroseconds();
            std::optional<std::int64_t> coveredAt;
            Window changed = None;
            if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
                StartWatching(display, event.xcreatewindow.window, watched, now, coveredAt);
                if (coveredAt)
                    changed = event.xcreatewindow.window;
            } else if (event.type == damageEventBase + XDamageNotify) {
                const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                const auto found = watched.find(damage.drawable);
                if (found != watched.end() && damage.serial != found->second.creationSerial) {
                    Coverage& coverage = found->second.coverage;
                    const bool before = coverage.Complete();
                    coverage.Add(damage.geometry.width, damage.geometry.height, damage.area.x, damage.area.y,
                                 damage.area.width, damage.area.height);
                    // Once a window is covered, each drawing may be the one
                    // that gives it content.
                    if (coverage.Complete() && (!before || !damage.more))
                        changed = damage.drawable;
                }
            }
            if (changed != None && watched[changed].coverage.Complete() && ShowsContent(display, changed))
                return (coveredAt ? *coveredAt : now) - start;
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
