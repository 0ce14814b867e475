// Minimizing on a compositor, which tells no window that it is minimized:
// the window asks, and counts as minimized only while the compositor has
// taken it off the screen. One that says it cannot minimize is not asked;
// one that does not say is asked, and a window that keeps the keyboard
// afterwards was left on the screen. The model's picture of a minimized
// window never reaches the compositor.

#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "tests/platform/wayland/wayland_host_fixture.h"

#include "xdg-shell-client-protocol.h"

namespace {

using WaylandMinimizeTest = WaylandHostTest;

struct MinimizeCase {
    const char* what;
    std::uint32_t wmBaseVersion;
    std::vector<std::uint32_t> capabilities;
    bool compositorMinimizes;
    bool compositorRestoresAtOnce;
    bool asked;     // the program asks the compositor to minimize
    bool minimized; // and counts as minimized afterwards
};

const MinimizeCase kMinimizeCases[] = {
    {"a compositor that says it cannot minimize", 5, {XDG_TOPLEVEL_WM_CAPABILITIES_FULLSCREEN}, false, false, false,
     false},
    {"a compositor that says it can", 5, {XDG_TOPLEVEL_WM_CAPABILITIES_MINIMIZE}, true, false, true, true},
    {"a compositor that does not say and minimizes", 2, {}, true, false, true, true},
    {"a compositor that does not say and leaves the window", 2, {}, false, false, true, false},
    {"a window given back at once, in one batch of events", 5, {XDG_TOPLEVEL_WM_CAPABILITIES_MINIMIZE}, true, true,
     true, false},
};

TEST_F(WaylandMinimizeTest, AWindowIsMinimizedOnlyWhereTheCompositorTakesItOffTheScreen)
{
    for (const MinimizeCase& c : kMinimizeCases) {
        SCOPED_TRACE(c.what);
        CompositorOptions options;
        options.wmBaseVersion = c.wmBaseVersion;
        options.wmCapabilities = c.capabilities;
        options.minimizes = c.compositorMinimizes;
        options.restoresAtOnce = c.compositorRestoresAtOnce;
        ASSERT_NO_FATAL_FAILURE(Connect(options));
        const HWND main = OpenMainWindow();
        const std::optional<Toplevel> shown = WaitUntilShown(main);
        ASSERT_TRUE(shown);
        SetFocus(EditBox(main));
        const std::size_t acks = m_compositor->Log().On(shown->xdgSurface, "ack_configure").size();
        m_compositor->Configure(shown->toplevel, true);
        ASSERT_TRUE(RunUntil("the activation acknowledged", [&](const RequestLog& log) {
            return log.On(shown->xdgSurface, "ack_configure").size() > acks;
        }));
        const std::size_t before = m_compositor->Log().All().size();

        // The window's minimize box, as the user clicks it.
        const std::size_t acksBefore = m_compositor->Log().On(shown->xdgSurface, "ack_configure").size();
        PostMessage(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        RunUntil("the program settled", [&](const RequestLog& log) {
            const bool asked = !log.Of("xdg_toplevel", "set_minimized").empty();
            // Where the compositor hid the window, the program has taken in
            // all it said.
            const std::size_t told = c.compositorMinimizes ? (c.compositorRestoresAtOnce ? 2 : 1) : 0;
            return asked == c.asked && (IsIconic(main) != FALSE) == c.minimized &&
                   log.On(shown->xdgSurface, "ack_configure").size() >= acksBefore + told &&
                   (c.minimized || log.All().size() > before);
        });
        // A round trip more: nothing is still on its way.
        RunUntil("a round trip", [&](const RequestLog&) { return true; });
        EXPECT_EQ(IsIconic(main) != FALSE, c.minimized);

        const RequestLog log = m_compositor->Log();
        EXPECT_EQ(log.Of("xdg_toplevel", "set_minimized").size(), c.asked ? 1u : 0u);
        // No frame of the minimized look was committed.
        if (c.minimized) {
            const std::size_t asked = log.IndexOf(log.Of("xdg_toplevel", "set_minimized").front());
            for (const Request* commit : log.On(shown->surface, "commit")) {
                if (log.IndexOf(commit) > asked) {
                    EXPECT_FALSE(commit->buffer) << "a frame committed while minimized";
                }
            }
        }

        if (c.minimized) {
            // The user brings it back from the task bar: the compositor gives
            // it the keyboard, and the focus is where the user left it.
            m_compositor->Configure(shown->toplevel, true);
            ASSERT_TRUE(RunUntil("the window restored", [&](const RequestLog&) { return !IsIconic(main); }));
            RunUntil("a round trip", [&](const RequestLog&) { return true; });
        }
        EXPECT_EQ(GetFocus(), EditBox(main));
        TearDown();
    }
}

} // namespace
