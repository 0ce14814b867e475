#include "platform/win/input.h"
#include "platform/win/move_size.h"
#include "platform/win/nonclient.h"
#include "tests/platform/test_dialog.h"

#include <functional>
#include <vector>

namespace {

// A dialog with a sizing frame, moved and sized by the mouse as a user does:
// a press on the caption or the frame, the pointer's moves, the release.
class MoveSizeTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        m_dialog = CreateDialogIndirectParam(TestTemplate(true, WS_VISIBLE | WS_THICKFRAME), nullptr,
                                             TestDialogProc, 0);
        Pump();
        GetWindowRect(m_dialog, &m_start);
    }

    // The pointer at a point of the screen, over the dialog wherever it is now.
    void PointerAt(POINT screen, std::optional<bool> buttonDown = std::nullopt)
    {
        RECT now;
        GetWindowRect(m_dialog, &now);
        const POINT inWindow{screen.x - now.left, screen.y - now.top};
        InputMouseMove(m_dialog, inWindow);
        if (buttonDown)
            InputMouseButton(m_dialog, inWindow, MouseButton::Left, *buttonDown);
    }
    POINT OnScreen(POINT windowPoint) const { return {m_start.left + windowPoint.x, m_start.top + windowPoint.y}; }
    RECT Rect() const
    {
        RECT r;
        GetWindowRect(m_dialog, &r);
        return r;
    }
    // A drag from a point of the window by (dx, dy), as the model's own loop
    // follows it: each step runs while the loop waits for input.
    void Drag(POINT windowPoint, int dx, int dy)
    {
        const POINT from = OnScreen(windowPoint);
        PointerAt(from, true);
        m_host.Then([=, this] { PointerAt({from.x + dx / 2, from.y + dy / 2}); });
        m_host.Then([=, this] { PointerAt({from.x + dx, from.y + dy}); });
        m_host.Then([=, this] { PointerAt({from.x + dx, from.y + dy}, false); });
        Pump();
        EXPECT_TRUE(m_host.ScriptFinished());
        EXPECT_FALSE(m_host.RanOutOfScript());
    }

    RECT m_start;
};

RECT Moved(RECT r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

TEST_F(MoveSizeTest, ADragOnTheCaptionMovesTheWindowAndOneOnTheFrameSizesItFromThatEdge)
{
    const NonClientLayout layout = LayoutNonClient(m_dialog);
    const int width = m_start.Width(), height = m_start.Height(), f = layout.frame;
    const POINT caption{(layout.caption.left + layout.caption.right) / 2, (layout.caption.top + layout.caption.bottom) / 2};
    struct Case {
        const char* what;
        POINT at;
        int dx, dy;
        RECT expected;
    };
    const RECT s = m_start;
    const Case cases[] = {
        {"caption", caption, 40, 25, Moved(s, 40, 25)},
        {"right edge", {width - 1, height / 2}, 30, 11, {s.left, s.top, s.right + 30, s.bottom}},
        {"left edge", {0, height / 2}, -20, 9, {s.left - 20, s.top, s.right, s.bottom}},
        {"top edge", {width / 2, 0}, 7, -15, {s.left, s.top - 15, s.right, s.bottom}},
        {"bottom edge", {width / 2, height - 1}, 5, 12, {s.left, s.top, s.right, s.bottom + 12}},
        {"bottom right corner", {width - 1, height - 1}, 30, 20, {s.left, s.top, s.right + 30, s.bottom + 20}},
        {"top left corner", {f - 1, f - 1}, -10, -8, {s.left - 10, s.top - 8, s.right, s.bottom}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoveWindow(m_dialog, s.left, s.top, s.Width(), s.Height(), TRUE);
        Pump();
        Drag(c.at, c.dx, c.dy);
        EXPECT_EQ(Rect(), c.expected);
    }
}

TEST_F(MoveSizeTest, ADragWhoseReleaseCameBeforeTheLoopTookTheMouseEndsThere)
{
    // A quick drag: the press, the moves and the release are all queued
    // before the program gets to the press.
    const NonClientLayout layout = LayoutNonClient(m_dialog);
    const POINT from = OnScreen({layout.caption.left + 30, layout.caption.top + 3});
    PointerAt(from, true);
    InputMouseMove(m_dialog, {layout.caption.left + 50, layout.caption.top + 13});
    InputMouseButton(m_dialog, {layout.caption.left + 60, layout.caption.top + 18}, MouseButton::Left, false);
    Pump();
    EXPECT_FALSE(m_host.RanOutOfScript());
    EXPECT_EQ(Rect(), Moved(m_start, 30, 15));
    // The loop is over: a click on a button is a click.
    m_host.Click(Item(IDC_PUSH));
    Pump();
    EXPECT_EQ(ReceivedCommands().back(), (Command{IDC_PUSH, BN_CLICKED, true}));
}

TEST_F(MoveSizeTest, AClickOnTheCaptionThatDoesNotMoveActivatesTheWindowWhereItIs)
{
    const HWND other = CreateDialogIndirectParam(TestTemplate(true), nullptr, TestDialogProc, 0);
    Pump();
    ASSERT_EQ(GetActiveWindow(), other);
    const NonClientLayout layout = LayoutNonClient(m_dialog);
    const POINT at = OnScreen({layout.caption.left + 30, layout.caption.top + 3});
    PointerAt(at, true);
    PointerAt(at, false);
    Pump();
    EXPECT_EQ(GetActiveWindow(), m_dialog);
    EXPECT_EQ(Rect(), m_start);
}

TEST_F(MoveSizeTest, ADesktopThatMovesWindowsIsHandedThePressAndTheModelLetsItGo)
{
    m_host.SetDesktopMovesWindows(true);
    const NonClientLayout layout = LayoutNonClient(m_dialog);
    const int width = m_start.Width(), height = m_start.Height();
    using HandOver = HeadlessHost::MoveSizeHandOver;
    struct Case {
        const char* what;
        POINT at;
        HandOver expected;
    };
    const Case cases[] = {
        {"caption", {layout.caption.left + 30, layout.caption.top + 3}, {m_dialog, MoveSizeKind::Move, false, kEdgeNone}},
        {"bottom right corner", {width - 1, height - 1}, {m_dialog, MoveSizeKind::Size, false, kEdgeBottom | kEdgeRight}},
        {"left edge", {0, height / 2}, {m_dialog, MoveSizeKind::Size, false, kEdgeLeft}},
        {"top edge", {width / 2, 0}, {m_dialog, MoveSizeKind::Size, false, kEdgeTop}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = m_host.MoveSizeHandOvers().size();
        // The pointer drags; the desktop takes the rest of the drag, and the
        // release never comes to the program.
        const POINT from = OnScreen(c.at);
        PointerAt(from, true);
        m_host.Then([=, this] { PointerAt({from.x + 8, from.y + 6}); });
        Pump();
        ASSERT_EQ(m_host.MoveSizeHandOvers().size(), before + 1);
        EXPECT_EQ(m_host.MoveSizeHandOvers().back(), c.expected);
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_FALSE(m_host.RanOutOfScript());
    }
    // The model runs no drag of its own meanwhile, and takes the next click
    // as a click.
    PointerAt(OnScreen({width / 2, height / 2}));
    Pump();
    EXPECT_EQ(Rect(), m_start);
    m_host.Click(Item(IDC_PUSH));
    Pump();
    EXPECT_EQ(ReceivedCommands().back(), (Command{IDC_PUSH, BN_CLICKED, true}));
}

TEST_F(MoveSizeTest, ADragOverBeforeTheProgramSawItIsTheModelsToFollow)
{
    // The press, the drag and the release all came before the program got
    // to the press: the desktop is handed nothing, and the window moves.
    m_host.SetDesktopMovesWindows(true);
    const NonClientLayout layout = LayoutNonClient(m_dialog);
    const POINT from = OnScreen({layout.caption.left + 30, layout.caption.top + 3});
    PointerAt(from, true);
    PointerAt({from.x + 25, from.y + 15});
    PointerAt({from.x + 25, from.y + 15}, false);
    Pump();
    EXPECT_TRUE(m_host.MoveSizeHandOvers().empty());
    EXPECT_EQ(Rect(), Moved(m_start, 25, 15));
    EXPECT_FALSE(m_host.RanOutOfScript());
}

TEST_F(MoveSizeTest, AClickOrAShortWobbleHandsTheDesktopNothing)
{
    // A desktop handed a drag whose button is up already waits for a
    // release that never comes, and holds the pointer and keyboard.
    m_host.SetDesktopMovesWindows(true);
    const NonClientLayout layout = LayoutNonClient(m_dialog);
    const POINT at = OnScreen({layout.caption.left + 30, layout.caption.top + 3});
    PointerAt(at, true);
    PointerAt(at, false);
    Pump();
    PointerAt(at, true);
    m_host.Then([=, this] { PointerAt({at.x + 2, at.y - 2}); });
    m_host.Then([=, this] { PointerAt({at.x + 2, at.y - 2}, false); });
    Pump();
    EXPECT_TRUE(m_host.MoveSizeHandOvers().empty());
    EXPECT_EQ(Rect(), m_start);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(m_host.RanOutOfScript());
}

TEST_F(MoveSizeTest, AWindowWithoutASizingFrameMovesByItsCaptionButIsNotSizedByItsBorder)
{
    const HWND fixed = CreateDialogIndirectParam(TestTemplate(true, WS_VISIBLE | DS_MODALFRAME), nullptr,
                                                 TestDialogProc, 0);
    Pump();
    m_host.SetDesktopMovesWindows(true);
    RECT r;
    GetWindowRect(fixed, &r);
    const NonClientLayout layout = LayoutNonClient(fixed);
    InputMouseMove(fixed, {r.Width() - 1, r.Height() - 1});
    InputMouseButton(fixed, {r.Width() - 1, r.Height() - 1}, MouseButton::Left, true);
    InputMouseButton(fixed, {r.Width() - 1, r.Height() - 1}, MouseButton::Left, false);
    InputMouseMove(fixed, {layout.caption.left + 30, layout.caption.top + 3});
    InputMouseButton(fixed, {layout.caption.left + 30, layout.caption.top + 3}, MouseButton::Left, true);
    InputMouseMove(fixed, {layout.caption.left + 40, layout.caption.top + 9});
    Pump();
    using HandOver = HeadlessHost::MoveSizeHandOver;
    EXPECT_EQ(m_host.MoveSizeHandOvers(), (std::vector<HandOver>{{fixed, MoveSizeKind::Move, false, kEdgeNone}}));
}

} // namespace
