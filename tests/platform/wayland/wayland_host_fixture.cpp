#include "tests/platform/wayland/wayland_host_fixture.h"

#include "platform/controls/standard_classes.h"
#include "platform/dialog/dialog.h"
#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/metrics.h"
#include "platform/win/pump.h"
#include "platform/win/styles.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

namespace {

// How long a test waits for what it expects: far beyond what any step
// takes, even built with the sanitizers on a busy machine.
constexpr Millis kPatience = 10000;

constexpr int kValueBox = 1000;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// The default button comes first, so that it has the focus: no caret
// blinks in the edit box, and the window's pixels stay as they are.
constexpr DialogItemTemplate kMainItems[] = {
    {0, 0, kChild | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 150, 32, 50, 14, IDOK, "Button", "OK"},
    {0, 0, kChild | WS_GROUP | SS_LEFT, 7, 9, 30, 8, -1, "Static", "&Value:"},
    {0, 0, kChild | WS_GROUP | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 40, 7, 120, 14, kValueBox, "Edit", "12.5"},
};

constexpr DialogItemTemplate kDialogItems[] = {
    {0, 0, kChild | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 35, 14, 50, 14, IDCANCEL, "Button", "Close"},
};

// TRUE for WM_INITDIALOG leaves the initial focus to the dialog code, which gives it to the first
// tab stop; FALSE leaves other messages to their default handling.
INT_PTR QuietDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? TRUE : FALSE; }

} // namespace

// The host the model waits in: the Wayland host, woken as well by each
// request the compositor hears, so that a wait for one ends as it comes;
// no wait outlasts its deadline. While a modal loop of the model waits,
// it runs the test's steps.
class ScriptedHost final : public Host {
public:
    ScriptedHost(Host& host, TestCompositor& compositor)
        : m_host(host), m_compositor(compositor), m_requests(host.Waits(), compositor)
    {
        SetCurrentHost(this);
    }
    ~ScriptedHost() override { SetCurrentHost(&m_host); }
    ScriptedHost(const ScriptedHost&) = delete;
    ScriptedHost& operator=(const ScriptedHost&) = delete;

    Clock& GetClock() override { return m_host.GetClock(); }
    WaitSet& Waits() override { return m_host.Waits(); }
    std::time_t WallTime() override { return m_host.WallTime(); }
    RECT WorkArea() override { return m_host.WorkArea(); }
    void WindowChanged(const WindowDescription& d) override { m_host.WindowChanged(d); }
    void WindowDestroyed(HWND hwnd) override { m_host.WindowDestroyed(hwnd); }
    void Present(HWND hwnd, const Framebuffer& pixels, std::span<const RECT> changed) override
    {
        m_host.Present(hwnd, pixels, changed);
    }
    void ActivateWindow(HWND hwnd) override { m_host.ActivateWindow(hwnd); }
    void SetCursorShape(CursorShape shape) override { m_host.SetCursorShape(shape); }
    bool BeginMoveSize(HWND hwnd, MoveSizeKind kind, bool byKeyboard, unsigned edges) override
    {
        return m_host.BeginMoveSize(hwnd, kind, byKeyboard, edges);
    }
    std::optional<std::string> GetClipboardText(ClipboardKind kind) override { return m_host.GetClipboardText(kind); }
    bool ClipboardHasText(ClipboardKind kind) override { return m_host.ClipboardHasText(kind); }
    void SetClipboardText(std::string_view utf8, ClipboardKind kind) override { m_host.SetClipboardText(utf8, kind); }

    // A modal loop's wait: the next step runs once it is ready.
    void WaitForInput(std::optional<Millis> deadline) override
    {
        m_compositor.Drain();
        if (m_steps.empty()) {
            ADD_FAILURE() << "the program waits for input after the test's steps ended";
            PostQuitMessage(1);
            return;
        }
        Step& step = m_steps.front();
        if (step.ready(m_compositor.Log())) {
            const std::function<void()> action = std::move(step.action);
            m_steps.pop_front();
            m_stepDeadline = GetClock().Now() + kPatience;
            action();
            return;
        }
        if (GetClock().Now() >= m_stepDeadline) {
            ADD_FAILURE() << "waited in vain for " << step.what;
            m_steps.clear();
            PostQuitMessage(1);
            return;
        }
        Wait(deadline ? std::min(*deadline, m_stepDeadline) : m_stepDeadline);
    }

    // Waits in the Wayland host until input comes, the compositor hears a
    // request or `deadline` passes.
    void Wait(Millis deadline) { m_host.WaitForInput(deadline); }

    void Then(std::string what, LogCondition ready, std::function<void()> action)
    {
        // The time starts here only for the front step. One queued behind others gets its full
        // time when the step before it runs: at clock 500 a first step has until 10500, however
        // many follow.
        if (m_steps.empty())
            m_stepDeadline = GetClock().Now() + kPatience;
        m_steps.push_back({std::move(what), std::move(ready), std::move(action)});
    }
    bool Finished() const { return m_steps.empty(); }

private:
    struct Step {
        std::string what;
        LogCondition ready;
        std::function<void()> action;
    };
    // The compositor's news of a request, in the host's wait: each wakes it.
    class Requests final : public WaitPart {
    public:
        Requests(WaitSet& waits, TestCompositor& compositor) : WaitPart(waits), m_compositor(compositor) {}
        WaitInterest Interest() override { return {m_compositor.RequestsFd(), kWaitRead}; }
        void Ready(unsigned) override { m_compositor.Drain(); }

    private:
        TestCompositor& m_compositor;
    };

    Host& m_host;
    TestCompositor& m_compositor;
    Requests m_requests;
    std::deque<Step> m_steps;
    Millis m_stepDeadline = 0;
};

// Defined here, where ScriptedHost is a complete type, as the unique_ptr to it needs that to
// delete it; the header only declares the class.
WaylandHostTest::WaylandHostTest() = default;
WaylandHostTest::~WaylandHostTest() = default;

void WaylandHostTest::Connect(CompositorOptions options)
{
    // The compositor decides the density here, as on a desktop.
    unsetenv("QUANTARO_DPI");
    m_compositor = std::make_unique<TestCompositor>(options);
    // libwayland reads the descriptor's number from this variable and takes the descriptor over.
    // The variable is set just around the connection, so nothing started later mistakes an old
    // number for a socket.
    setenv("WAYLAND_SOCKET", std::to_string(m_compositor->TakeClientSocket()).c_str(), 1);
    std::string error;
    m_host = WaylandHost::Open("wayland_host_test", kTestApplicationId, error);
    unsetenv("WAYLAND_SOCKET");
    // A failed assertion leaves only this function, with m_scripted still null. TearDown copes
    // with that state, but the waiting methods do not.
    ASSERT_TRUE(m_host) << error;
    m_scripted = std::make_unique<ScriptedHost>(*m_host, *m_compositor);
    RegisterStandardClasses();
}

// The model's windows go while there is still a host to tell. Then the wrapper goes before the
// host it refers to, and the compositor last, since the host is connected to it. The density is
// global to the process and is put back for the next test.
void WaylandHostTest::TearDown()
{
    if (m_host)
        ResetWindowing();
    m_scripted.reset();
    m_host.reset();
    SetDisplayDpi(96);
    m_compositor.reset();
}

bool WaylandHostTest::RunUntil(const std::string& what, const LogCondition& done)
{
    const Millis deadline = m_host->GetClock().Now() + kPatience;
    for (;;) {
        MSG msg;
        // Messages are handled until none is left, and SyncHost then passes the windows' changes
        // to the host; only after that can the compositor hear of them.
        while (PumpMessage(msg, nullptr, nullptr, false) == PumpResult::Dispatched) {
        }
        SyncHost();
        m_compositor->Drain();
        if (done(m_compositor->Log()))
            return true;
        if (m_host->GetClock().Now() >= deadline) {
            ADD_FAILURE() << "waited in vain for " << what;
            return false;
        }
        // The sleep ends at the next timer if that is earlier than the deadline, so timers still
        // fire on time. Wait is called directly, not WaitForInput, so that no scripted step is
        // used up here.
        const std::optional<Millis> timer = NextTimerDue();
        m_scripted->Wait(timer ? std::min(*timer, deadline) : deadline);
    }
}

void WaylandHostTest::Then(const std::string& what, LogCondition ready, std::function<void()> action)
{
    m_scripted->Then(what, std::move(ready), std::move(action));
}

bool WaylandHostTest::ScriptFinished() const { return m_scripted->Finished(); }

HWND WaylandHostTest::OpenMainWindow(bool visible)
{
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | DS_SETFONT |
              (visible ? WS_VISIBLE : 0);
    t.cx = 210;
    t.cy = 54;
    t.title = "Main";
    t.items = kMainItems;
    t.cDlgItems = static_cast<WORD>(std::size(kMainItems));
    return CreateDialogIndirectParam(t, nullptr, QuietDialogProc, 0);
}

HWND WaylandHostTest::OpenDialog(HWND owner, std::string_view title)
{
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | WS_VISIBLE;
    t.cx = 120;
    t.cy = 36;
    t.title = title;
    t.items = kDialogItems;
    t.cDlgItems = static_cast<WORD>(std::size(kDialogItems));
    return CreateDialogIndirectParam(t, owner, QuietDialogProc, 0);
}

HWND EditBox(HWND main) { return GetDlgItem(main, kValueBox); }

// Both points are taken in screen coordinates and subtracted. If the client point lies at (130,
// 90) on the screen and the top-level window starts at (100, 50), the result is (30, 40).
POINT OnSurface(HWND window, POINT client)
{
    ClientToScreen(window, &client);
    RECT top;
    GetWindowRect(GetAncestorTopLevel(window), &top);
    return {client.x - top.left, client.y - top.top};
}

// The title is the only link between a window and its toplevel, so windows shown at the same time
// need different titles.
std::optional<Toplevel> ToplevelOf(const RequestLog& log, HWND window)
{
    return log.Titled(GetWindowText(window));
}

std::optional<Toplevel> WaylandHostTest::WaitUntilShown(HWND window)
{
    std::optional<Toplevel> shown;
    // The toplevel is looked up again in each new log, and a frame is required as well, since a
    // toplevel exists before its first buffer is committed.
    RunUntil("a frame of '" + GetWindowText(window) + "'", [&](const RequestLog& log) {
        shown = ToplevelOf(log, window);
        return shown && log.LatestFrame(shown->surface);
    });
    return shown;
}

std::optional<WaylandHostTest::MainAndDialog> WaylandHostTest::ShowMainAndDialog()
{
    const HWND main = OpenMainWindow();
    const HWND dialog = OpenDialog(main, "Options");
    const std::optional<Toplevel> shownMain = WaitUntilShown(main);
    const std::optional<Toplevel> shownDialog = WaitUntilShown(dialog);
    if (!shownMain || !shownDialog)
        return std::nullopt;
    return MainAndDialog{main, dialog, *shownMain, *shownDialog};
}
