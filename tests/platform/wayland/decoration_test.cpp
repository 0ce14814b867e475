// The model draws every window's frame, caption and buttons itself: each
// toplevel asks the compositor to draw none, before its surface holds a
// buffer (after that the compositor may refuse), and gives the object up
// before its toplevel when the window goes. Where the compositor answers
// that it draws the frame, the window draws none of its own.

#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "tests/platform/wayland/wayland_host_fixture.h"

namespace {

constexpr std::int64_t kClientSide = 1;

using WaylandDecorationTest = WaylandHostTest;

const Request* DecorationRequestOf(const RequestLog& log, const ObjectRef& toplevel)
{
    for (const Request* r : log.Of("zxdg_decoration_manager_v1", "get_toplevel_decoration"))
        if (r->args.at(1).object == toplevel)
            return r;
    return nullptr;
}

TEST_F(WaylandDecorationTest, EveryToplevelAsksForClientSideDecorationsBeforeItsFirstCommit)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    const std::optional<MainAndDialog> shown = ShowMainAndDialog();
    ASSERT_TRUE(shown);
    const auto& [main, dialog, shownMain, shownDialog] = *shown;
    DestroyWindow(dialog);
    ASSERT_TRUE(RunUntil("the dialog's toplevel destroyed",
                         [&](const RequestLog& log) { return !log.On(shownDialog.toplevel, "destroy").empty(); }));

    const RequestLog log = m_compositor->Log();
    for (const Toplevel& t : {shownMain, shownDialog}) {
        SCOPED_TRACE(t.title);
        const Request* made = DecorationRequestOf(log, t.toplevel);
        ASSERT_TRUE(made);
        const std::vector<const Request*> modes = log.On(made->args.at(0).object, "set_mode");
        ASSERT_EQ(modes.size(), 1u);
        EXPECT_EQ(modes[0]->args.at(0).number, kClientSide);
        const std::vector<const Request*> commits = log.On(t.surface, "commit");
        ASSERT_FALSE(commits.empty());
        EXPECT_LT(log.IndexOf(modes[0]), log.IndexOf(commits.front()));
        // The bare first commit carries no window geometry, which would lie
        // outside a surface that has no pixels yet (mutter warns of that,
        // and means to end such clients).
        const std::vector<const Request*> geometries = log.On(t.xdgSurface, "set_window_geometry");
        ASSERT_FALSE(geometries.empty());
        EXPECT_GT(log.IndexOf(geometries.front()), log.IndexOf(commits.front()));
    }
    // A toplevel destroyed before its decoration object is the program's
    // error, which ends its connection.
    const std::vector<const Request*> decorationGone =
        log.On(DecorationRequestOf(log, shownDialog.toplevel)->args.at(0).object, "destroy");
    const std::vector<const Request*> toplevelGone = log.On(shownDialog.toplevel, "destroy");
    ASSERT_EQ(decorationGone.size(), 1u);
    ASSERT_EQ(toplevelGone.size(), 1u);
    EXPECT_LT(log.IndexOf(decorationGone[0]), log.IndexOf(toplevelGone[0]));
}

TEST_F(WaylandDecorationTest, WhereTheCompositorDrawsTheFrameTheWindowIsItsClientAreaOnly)
{
    CompositorOptions tiling;
    tiling.decoratesWindows = true;
    ASSERT_NO_FATAL_FAILURE(Connect(tiling));
    const HWND main = OpenMainWindow();
    RECT client;
    GetClientRect(main, &client);
    POINT origin{0, 0};
    ClientToScreen(main, &origin);
    std::optional<Toplevel> shown;
    ASSERT_TRUE(RunUntil("a frame the size of the client area", [&](const RequestLog& log) {
        shown = ToplevelOf(log, main);
        const std::optional<CommittedState> frame = shown ? log.LatestFrame(shown->surface) : std::nullopt;
        return frame && frame->buffer->width == client.right && frame->buffer->height == client.bottom;
    }));

    // The client area kept its size and place; no caption is left to press.
    RECT after;
    GetClientRect(main, &after);
    EXPECT_EQ(after, client);
    POINT originAfter{0, 0};
    ClientToScreen(main, &originAfter);
    EXPECT_EQ(originAfter.x, origin.x);
    EXPECT_EQ(originAfter.y, origin.y);
    RECT window;
    GetWindowRect(main, &window);
    EXPECT_EQ(window.Width(), client.right);
    EXPECT_EQ(window.Height(), client.bottom);
    EXPECT_EQ(SendMessage(main, WM_NCHITTEST, 0, MAKELPARAM(window.left + 20, window.top + 2)), HTCLIENT);
}

} // namespace
