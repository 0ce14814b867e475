// Activation on a compositor that prevents focus stealing: a window gets
// the keyboard with a token that vouches for it. The launcher's token is
// spent on the program's first toplevel; a window the program activates by
// itself asks the compositor for one, with the latest press and the window
// that has the keyboard as proof.

#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "tests/platform/wayland/wayland_host_fixture.h"

#include <cstdlib>

namespace {

using WaylandActivationTest = WaylandHostTest;

constexpr char kLauncherToken[] = "launcher-token-7";

struct LauncherCase {
    const char* what;
    // When false, the surface exists before the window is shown, so the token must be kept until
    // there is a toplevel to spend it on.
    bool shownAtOnce;
};

const LauncherCase kLauncherCases[] = {
    {"a window shown as it is made", true},
    {"a window made hidden and shown once the program went idle", false},
};

TEST_F(WaylandActivationTest, TheLaunchersTokenActivatesTheFirstToplevelAndNoProgramStartedFromThisOne)
{
    for (const LauncherCase& c : kLauncherCases) {
        SCOPED_TRACE(c.what);
        setenv("XDG_ACTIVATION_TOKEN", kLauncherToken, 1);
        ASSERT_NO_FATAL_FAILURE(Connect());
        EXPECT_EQ(std::getenv("XDG_ACTIVATION_TOKEN"), nullptr);
        const HWND main = OpenMainWindow(c.shownAtOnce);
        if (!c.shownAtOnce) {
            RunUntil("the hidden window's surface",
                     [](const RequestLog& log) { return !log.Of("wl_compositor", "create_surface").empty(); });
            ShowWindow(main, SW_SHOW);
        }
        const std::optional<Toplevel> shown = WaitUntilShown(main);
        ASSERT_TRUE(shown);

        const RequestLog log = m_compositor->Log();
        std::vector<const Request*> launched;
        for (const Request* r : log.Of("xdg_activation_v1", "activate"))
            if (r->args.at(0).text == kLauncherToken)
                launched.push_back(r);
        ASSERT_EQ(launched.size(), 1u);
        EXPECT_EQ(launched[0]->args.at(1).object, shown->surface);
        // A surface becomes something to activate with its role.
        const std::vector<const Request*> roles = log.Of("xdg_surface", "get_toplevel");
        ASSERT_FALSE(roles.empty());
        EXPECT_GT(log.IndexOf(launched[0]), log.IndexOf(roles.front()));
        // The launcher's token is the only one spent: the program asks for
        // none of its own to activate its first window again.
        EXPECT_TRUE(log.Of("xdg_activation_v1", "get_activation_token").empty());
        EXPECT_EQ(log.Of("xdg_activation_v1", "activate").size(), 1u);
        TearDown();
    }
}

TEST_F(WaylandActivationTest, WithoutALauncherTheProgramAsksForNoTokenAtStart)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    const std::optional<MainAndDialog> shown = ShowMainAndDialog();
    ASSERT_TRUE(shown);
    // What the compositor decides stands: it gives the keyboard to neither.
    RunUntil("the program idle", [](const RequestLog&) { return true; });
    const RequestLog log = m_compositor->Log();
    EXPECT_TRUE(log.Of("xdg_activation_v1", "get_activation_token").empty());
    EXPECT_TRUE(log.Of("xdg_activation_v1", "activate").empty());
}

TEST_F(WaylandActivationTest, AWindowTheProgramActivatesIsActivatedWithATokenForTheLatestPress)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    const std::optional<MainAndDialog> shown = ShowMainAndDialog();
    ASSERT_TRUE(shown);
    const auto& [main, dialog, shownMain, shownDialog] = *shown;

    // The user clicks in the dialog, which the compositor activates.
    const POINT inside = OnSurface(dialog, {2, 2});
    ASSERT_NE(m_compositor->PointerEnter(shownDialog.surface, inside.x, inside.y), 0u);
    // The serial of the press, not of the release that follows, is what the token request must
    // carry.
    const std::uint32_t press = m_compositor->PointerButton(true);
    m_compositor->PointerButton(false);
    // The dialog may have acknowledged earlier configures, so the wait below looks for a count
    // above this one and not for any acknowledgement.
    const std::size_t acks = m_compositor->Log().On(shownDialog.xdgSurface, "ack_configure").size();
    m_compositor->Configure(shownDialog.toplevel, true);
    ASSERT_TRUE(RunUntil("the activation acknowledged", [&](const RequestLog& log) {
        return log.On(shownDialog.xdgSurface, "ack_configure").size() > acks;
    }));
    // The log's length marks a position: with 40 requests logged, indexes 0 to 39 are old and a
    // commit at 40 or later is new.
    const std::size_t before = m_compositor->Log().All().size();

    // The program gives the keyboard back to its main window.
    SetActiveWindow(main);
    ObjectRef token;
    ASSERT_TRUE(RunUntil("a token asked for", [&](const RequestLog& log) {
        for (const Request* r : log.Of("xdg_activation_token_v1", "commit"))
            if (log.IndexOf(r) >= before)
                token = r->target;
        // An ObjectRef that names no object converts to false, so the wait goes on until a new
        // commit has filled it in.
        return static_cast<bool>(token);
    }));
    m_compositor->GrantToken(token, "granted-9");
    // The destroy is awaited because it comes last: the log taken after it also holds the
    // activation.
    ASSERT_TRUE(RunUntil("the token spent and given up",
                         [&](const RequestLog& log) { return !log.On(token, "destroy").empty(); }));

    const RequestLog log = m_compositor->Log();
    const std::vector<const Request*> serials = log.On(token, "set_serial");
    ASSERT_EQ(serials.size(), 1u);
    EXPECT_EQ(serials[0]->args.at(0).number, press);
    // The seat is identified as the object on which get_pointer was called.
    EXPECT_EQ(serials[0]->args.at(1).object, log.Of("wl_seat", "get_pointer").front()->target);
    const std::vector<const Request*> surfaces = log.On(token, "set_surface");
    ASSERT_EQ(surfaces.size(), 1u);
    // The proof is the dialog's surface, which has the keyboard, while the activation below names
    // the main window's.
    EXPECT_EQ(surfaces[0]->args.at(0).object, shownDialog.surface);
    const std::vector<const Request*> ids = log.On(token, "set_app_id");
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0]->args.at(0).text, kTestApplicationId);
    std::vector<const Request*> granted;
    for (const Request* r : log.Of("xdg_activation_v1", "activate"))
        if (r->args.at(0).text == "granted-9")
            granted.push_back(r);
    ASSERT_EQ(granted.size(), 1u);
    EXPECT_EQ(granted[0]->args.at(1).object, shownMain.surface);
    EXPECT_LT(log.IndexOf(granted[0]), log.IndexOf(log.On(token, "destroy").front()));
}

} // namespace
