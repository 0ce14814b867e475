// What the model pushes down to its host, as the headless host records it:
// window descriptions, presented pixels with their changed rectangles, the
// activation, and the program's own descriptors in the wait.

#include "platform/dialog/message_box.h"
#include "platform/paint/framebuffer.h"
#include "platform/win/menu_loop.h"
#include "platform/win/paint.h"
#include "tests/platform/test_dialog.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <utility>
#include <vector>

namespace {

class HostContractTest : public DialogTest {
protected:
    HWND OpenMain()
    {
        DialogTemplate t = TestTemplate(true);
        t.style |= WS_THICKFRAME | WS_MINIMIZEBOX;
        t.title = "Caf\xE9"; // in the code page; the host gets UTF-8
        m_dialog = CreateDialogIndirectParam(t, nullptr, TestDialogProc, 0);
        Pump();
        return m_dialog;
    }
    const WindowDescription* Described(HWND hwnd) const
    {
        const auto found = m_host.Described().find(hwnd);
        return found == m_host.Described().end() ? nullptr : &found->second;
    }
};

TEST_F(HostContractTest, EachTopLevelWindowIsDescribedWithWhatTheDesktopNeeds)
{
    OpenMain();
    const WindowDescription* main = Described(m_dialog);
    ASSERT_TRUE(main);
    RECT rect;
    GetWindowRect(m_dialog, &rect);
    EXPECT_EQ(main->kind, WindowKind::Main);
    EXPECT_EQ(main->owner, nullptr);
    EXPECT_EQ(main->rect, rect);
    EXPECT_EQ(main->title, "Caf\xC3\xA9");
    EXPECT_TRUE(main->visible && main->resizable && main->minimizable && main->takesActivation && main->taskBarEntry);
    EXPECT_FALSE(main->maximizable || main->minimized || main->modal);

    // A message box over it: its kind, its owner, modal while it runs.
    m_host.Then([&] {
        const HWND box = GetActiveWindow();
        const WindowDescription* d = Described(box);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->kind, WindowKind::MessageBox);
        EXPECT_EQ(d->owner, m_dialog);
        EXPECT_TRUE(d->modal && d->visible && d->takesActivation);
        EXPECT_FALSE(d->taskBarEntry || d->resizable);
        EXPECT_EQ(m_host.Activated().back(), box);
        m_host.Press(VK_RETURN);
    });
    MessageBox(m_dialog, "Something happened.", "Test", MB_OK | MB_ICONEXCLAMATION);
    EXPECT_FALSE(m_host.RanOutOfScript());
    Pump();
    EXPECT_EQ(m_host.Activated().back(), m_dialog); // the keyboard goes back
    EXPECT_EQ(m_host.Described().size(), 1u);         // the box is gone

    // Moved and minimized: the description follows.
    MoveWindow(m_dialog, 40, 50, 300, 200);
    ShowWindow(m_dialog, SW_MINIMIZE);
    Pump();
    EXPECT_EQ(Described(m_dialog)->rect, (RECT{40, 50, 340, 250}));
    EXPECT_TRUE(Described(m_dialog)->minimized);
}

TEST_F(HostContractTest, MenusAreDescribedAsPopupsThatTakeNoActivation)
{
    OpenMain();
    m_host.Then([&] {
        const HWND popup = GetCapture();
        ASSERT_EQ(GetClassName(popup), kPopupMenuClassName);
        const WindowDescription* d = Described(popup);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->kind, WindowKind::PopupMenu);
        EXPECT_EQ(d->owner, m_dialog);
        EXPECT_FALSE(d->takesActivation || d->taskBarEntry);
        m_host.Press(VK_ESCAPE);
    });
    m_host.PressAlt(' ');
    Pump();
    EXPECT_FALSE(m_host.RanOutOfScript());
}

TEST_F(HostContractTest, OnlyWhatChangedIsPresentedAndTheScreenShowsWhatWasPainted)
{
    OpenMain();
    ASSERT_FALSE(m_host.Presented().empty());
    const Framebuffer* shown = m_host.Shown(m_dialog);
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, *WindowSurface(m_dialog));

    // A check mark: only the radio button's rectangle travels.
    m_host.ClearPresented();
    SendMessage(Item(IDC_GAMMA), BM_SETCHECK, BST_CHECKED);
    Pump();
    ASSERT_EQ(m_host.Presented().size(), 1u);
    RECT button, window;
    GetWindowRect(Item(IDC_GAMMA), &button);
    GetWindowRect(m_dialog, &window);
    for (const RECT& r : m_host.Presented().front().changed) {
        EXPECT_GE(r.left, button.left - window.left);
        EXPECT_GE(r.top, button.top - window.top);
        EXPECT_LE(r.right, button.right - window.left);
        EXPECT_LE(r.bottom, button.bottom - window.top);
    }
    EXPECT_EQ(*m_host.Shown(m_dialog), *WindowSurface(m_dialog));

    // Two changes far apart travel as two rectangles, not their union.
    m_host.ClearPresented();
    SendMessage(Item(IDC_ALPHA), BM_SETCHECK, BST_CHECKED);
    SetWindowText(Item(IDCANCEL), "Stop");
    Pump();
    ASSERT_EQ(m_host.Presented().size(), 1u);
    EXPECT_EQ(m_host.Presented().front().changed.size(), 2u);
    EXPECT_EQ(*m_host.Shown(m_dialog), *WindowSurface(m_dialog));

    // Nothing changed, nothing presented.
    m_host.ClearPresented();
    Pump();
    EXPECT_TRUE(m_host.Presented().empty());
}

#if !defined(_WIN32)
// Descriptors are the POSIX systems' own: the Windows host's wait on
// handles is tested under Wine.

// A part of the program's own in the host's wait: a pipe it reads, and a
// deadline it is woken at once.
class PipePart final : public WaitPart {
public:
    PipePart(WaitSet& waits, int fd) : WaitPart(waits), m_fd(fd) {}
    WaitInterest Interest() override { return {m_fd, kWaitRead, m_deadline}; }
    void Ready(unsigned found) override
    {
        m_deadline.reset();
        char byte;
        calls.push_back({Waits().GetClock().Now(), found, read(m_fd, &byte, 1) == 1});
    }

    struct Call {
        Millis at;
        unsigned found;
        bool byte;
    };
    std::vector<Call> calls;
    std::optional<Millis> m_deadline;

private:
    int m_fd;
};

TEST_F(HostContractTest, TheWaitAlsoWatchesTheProgramsDescriptorsUntilTheirDeadlines)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    PipePart part(m_host.Waits(), fds[0]);
    OpenMain();
    Millis start = 0;
    WaitSet::Counts before;
    m_host.Then([&] { ASSERT_EQ(write(fds[1], "x", 1), 1); });
    m_host.Then([&] {
        ASSERT_EQ(part.calls.size(), 1u);
        EXPECT_TRUE(part.calls[0].byte);
        EXPECT_EQ(part.calls[0].found, kWaitRead);
        // Nothing comes: the deadline wakes the reader once, at its time.
        start = CurrentHost().GetClock().Now();
        part.m_deadline = start + 5000;
        before = m_host.Waits().GetCounts();
    });
    m_host.Wait(20000);
    m_host.Then([&] {
        ASSERT_EQ(part.calls.size(), 2u);
        EXPECT_EQ(part.calls[1].at, start + 5000);
        EXPECT_EQ(part.calls[1].found, 0u);
        EXPECT_FALSE(part.calls[1].byte);
        // The sleeps since: the one that began the 20 s, the one that ended
        // at the deadline, the one that let the rest pass and the one that
        // runs this step. Only the last two had no end, when nothing was
        // due any more; none woke for nothing.
        const WaitSet::Counts& after = m_host.Waits().GetCounts();
        EXPECT_EQ(after.sleeps - before.sleeps, 4u);
        EXPECT_EQ(after.withoutDeadline - before.withoutDeadline, 2u);
        EXPECT_EQ(after.idle, 0u);
        m_host.Press(VK_RETURN);
    });
    MessageBox(m_dialog, "Waiting.", "Test", MB_OK);
    EXPECT_FALSE(m_host.RanOutOfScript());
    EXPECT_EQ(part.calls.size(), 2u);
    close(fds[0]);
    close(fds[1]);
}
#endif

} // namespace
