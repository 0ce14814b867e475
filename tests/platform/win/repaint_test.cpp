// Only invalid windows repaint: a change of state repaints the control that
// shows it and nothing else, and what the repainted controls leave on the
// screen is what a repaint of everything would show.

#include "platform/controls/standard_classes.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/tooltip.h"
#include "platform/headless/headless_host.h"
#include "platform/paint/framebuffer.h"
#include "platform/win/menu_loop.h"
#include "platform/win/nonclient.h"
#include "platform/win/paint.h"
#include "tests/platform/every_control_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

namespace {

using namespace every_control;

// Every watched window counts its WM_PAINT messages on the way to its own
// procedure.
std::map<HWND, WNDPROC>& OriginalProcs()
{
    // The procedure each watched window had before; WatchingProc hands every message on to it.
    static std::map<HWND, WNDPROC> procs;
    return procs;
}

// A set, so a window that paints twice during one action counts once: the tests ask which windows
// painted, not how often.
std::set<HWND>& Painted()
{
    static std::set<HWND> painted;
    return painted;
}

LRESULT WatchingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT)
        Painted().insert(hwnd);
    // at() throws for a window without an entry, so the entry has to exist for as long as the
    // window uses this procedure.
    return CallWindowProc(OriginalProcs().at(hwnd), hwnd, message, wParam, lParam);
}

void Watch(HWND hwnd)
{
    // Watching a window twice would store WatchingProc as its own original, and the first message
    // would then call itself without end.
    if (OriginalProcs().contains(hwnd))
        return;
    // Saved before the procedure is replaced, since any message after the swap looks it up.
    OriginalProcs()[hwnd] = reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWLP_WNDPROC));
    SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<std::intptr_t>(&WatchingProc));
}

void WatchWithChildren(HWND hwnd)
{
    Watch(hwnd);
    for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        WatchWithChildren(c);
}

class RepaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterStandardClasses();
        SetResourceModule(&kResources);
        m_dialog = CreateDialogIndirectParam(Template(), nullptr, DialogProc, 0);
        ASSERT_TRUE(m_dialog);
        // Filling in and the first painting come before watching, so they are not recorded.
        FillIn(m_dialog);
        Pump();
        WatchWithChildren(m_dialog);
    }
    void TearDown() override
    {
        // The windows go first: messages sent while they are destroyed still pass through
        // WatchingProc and need their entries in OriginalProcs.
        ResetWindowing();
        SetResourceModule(nullptr);
        OriginalProcs().clear();
        Painted().clear();
    }

    HWND Item(int id) const { return GetDlgItem(m_dialog, id); }
    void Pump() { m_host.PumpUntilIdle(m_dialog); }
    HWND ListOf(int id) const { return WindowExtraOf<ComboBoxState>(Item(id))->list; }

    // The windows that repainted for `act`, which runs once all is painted.
    std::set<HWND> RepaintedBy(const std::function<void()>& act)
    {
        // Two pumps frame the action: the first paints what is still pending, so that it is not
        // put down to `act`, the second carries out what `act` made invalid.
        Pump();
        Painted().clear();
        act();
        Pump();
        return Painted();
    }

    HeadlessHost m_host;
    HWND m_dialog = nullptr;
};

TEST_F(RepaintTest, AChangeRepaintsOnlyTheControlThatShowsIt)
{
    // The list window is made on the first drop; watch it from then on.
    SetFocus(Item(IDC_FROM));
    // Dropping the list and closing it again makes the list window, so that ListOf has something
    // to watch. The focus then goes to the value box, where the first cases expect the caret.
    SendMessage(Item(IDC_FROM), CB_SHOWDROPDOWN, TRUE);
    SendMessage(Item(IDC_FROM), CB_SHOWDROPDOWN, FALSE);
    Watch(ListOf(IDC_FROM));
    SetFocus(Item(IDC_VALUE));

    struct Case {
        const char* name;
        std::function<void()> act;
        std::set<int> controls; // 0 stands for the list of IDC_FROM
    };
    // The order matters, as each case starts where the last one ended: Tab moves the focus from
    // IDC_VALUE to IDC_RESULT, and so the later move to IDC_FROM repaints IDC_RESULT as well.
    // Losing the focus and gaining it both change what a control shows.
    const Case cases[] = {
        {"a blink of the caret", [&] { m_host.AdvanceTime(kCaretBlinkPeriod, m_dialog); }, {IDC_VALUE}},
        {"a character typed", [&] { m_host.Type("7"); }, {IDC_VALUE}},
        {"Tab to the next box", [&] { m_host.Press(VK_TAB); }, {IDC_VALUE, IDC_RESULT}},
        {"a check mark set", [&] { SendMessage(Item(IDC_SPEED), BM_SETCHECK, BST_CHECKED); }, {IDC_SPEED}},
        {"the clock's text", [&] { SetWindowText(Item(IDC_CLOCK), "09:05:08"); }, {IDC_CLOCK}},
        {"a unit chosen by the program", [&] { SendMessage(Item(IDC_TO), CB_SETCURSEL, 2); }, {IDC_TO}},
        {"the focus to a list", [&] { SetFocus(Item(IDC_FROM)); }, {IDC_RESULT, IDC_FROM}},
        {"the list opened by the keyboard", [&] { m_host.Press(VK_F4); }, {0}},
        {"an arrow in the open list", [&] { m_host.Press(VK_DOWN); }, {0, IDC_FROM}},
        {"the list closed going back to its item", [&] { m_host.Press(VK_ESCAPE); }, {IDC_FROM}},
        {"the list opened and a row chosen with Enter",
         [&] {
             m_host.Press(VK_F4);
             m_host.Press(VK_DOWN);
             m_host.Press(VK_RETURN);
         },
         {IDC_FROM}}, // the list closed before it was painted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<HWND> expected;
        for (int id : c.controls)
            expected.insert(id == 0 ? ListOf(IDC_FROM) : Item(id));
        EXPECT_EQ(RepaintedBy(c.act), expected);
    }
}

TEST_F(RepaintTest, ATipAndAMenuRepaintOnlyThemselves)
{
    SetFocus(Item(IDC_EXIT)); // no caret blinks meanwhile
    const HWND tip = CreateWindowEx(0, kToolTipClassName, "", WS_POPUP, 0, 0, 0, 0, m_dialog, 0);
    Watch(tip);
    TOOLINFO tool;
    // With this flag uId holds a window handle, here the button's, and not a number.
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = m_dialog;
    tool.uId = reinterpret_cast<UINT_PTR>(Item(IDC_CALCULATE));
    tool.lpszText = "Perform the conversion";
    SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));
    const std::set<HWND> shown = RepaintedBy([&] {
        m_host.MoveTo(Item(IDC_CALCULATE));
        // The tip hears of the mouse through relayed messages, so the move is passed on by hand,
        // at a point inside the button.
        MSG move{Item(IDC_CALCULATE), WM_MOUSEMOVE, 0, MAKELPARAM(10, 10)};
        SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
        // Slightly more than the delay, so that the tip is due before the action ends.
        m_host.AdvanceTime(kTipInitialDelay + 10, m_dialog);
    });
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(shown, std::set<HWND>{tip});

    // The popup window of a menu is made as the menu opens.
    HWND popup = nullptr;
    // The popup does not exist yet and is gone after the test's last step, so it can only be
    // watched from the moment it is created.
    SetCreateHook([](HWND hwnd, void*) { Watch(hwnd); }, nullptr);
    m_host.Then([&] {
        popup = GetCapture();
        // Drops what was painted while the menu opened; what follows is the work of the Down key
        // alone.
        Painted().clear();
        m_host.Press(VK_DOWN);
    });
    m_host.Then([&] {
        EXPECT_EQ(GetClassName(popup), kPopupMenuClassName);
        EXPECT_EQ(Painted(), std::set<HWND>{popup});
        // One Escape for the popup and one for the bar, so that the pump can come to rest.
        m_host.Press(VK_ESCAPE);
        m_host.Press(VK_ESCAPE);
    });
    m_host.PressAlt('f');
    Pump();
    EXPECT_FALSE(m_host.RanOutOfScript());
}

// Each control paints the whole of itself, so that repainting it alone
// leaves no trace of what it showed before: no stale focus dots, no text
// blended over itself.
TEST_F(RepaintTest, RepaintingTheChangedControlsShowsWhatRepaintingEverythingShows)
{
    // The steps run one after another on the same dialog, so traces left by an earlier one would
    // still be found after a later one.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"Tab through every tab stop",
         [&] {
             for (int i = 0; i < 6; ++i)
                 m_host.Press(VK_TAB);
         }},
        {"Alt+E and typing",
         [&] {
             m_host.PressAlt('e');
             m_host.Type("42");
         }},
        {"a half blink", [&] { m_host.AdvanceTime(kCaretBlinkPeriod, m_dialog); }},
        {"Tab to the read-only box", [&] { m_host.Press(VK_TAB); }},
        {"a click back in the value box", [&] { m_host.Click(Item(IDC_VALUE)); }},
        {"Alt+O, then F4, Down and Escape",
         [&] {
             m_host.PressAlt('o');
             m_host.Press(VK_F4);
             m_host.Press(VK_DOWN);
             m_host.Press(VK_ESCAPE);
         }},
        {"Alt+U and a choice by the keyboard",
         [&] {
             m_host.PressAlt('u');
             m_host.Press(VK_DOWN);
         }},
        {"Alt+A checks and focuses a radio button", [&] { m_host.PressAlt('a'); }},
        {"F10, then Escape", [&] {
             // F10 lights the menu bar as Alt alone does, and a single Escape leaves it since
             // nothing has dropped down.
             m_host.Press(VK_F10);
             m_host.Press(VK_ESCAPE);
         }},
        {"Alt+H, then Escape twice", [&] {
             m_host.PressAlt('h');
             m_host.Press(VK_ESCAPE);
             m_host.Press(VK_ESCAPE);
         }},
        {"a click on File, then Escape twice", [&] {
             RECT window;
             GetWindowRect(m_dialog, &window);
             const RECT file = MenuBarItemRect(m_dialog, 0);
             const POINT at{(file.left + file.right) / 2, (file.top + file.bottom) / 2};
             InputMouseMove(m_dialog, at);
             InputMouseButton(m_dialog, at, MouseButton::Left, true);
             InputMouseButton(m_dialog, at, MouseButton::Left, false);
             m_host.Press(VK_ESCAPE);
             m_host.Press(VK_ESCAPE);
         }},
        {"the whole window invalidated without erasing", [&] { InvalidateRect(m_dialog, nullptr, FALSE); }},
    };
    // After each step the picture built up by partial repaints is kept, the whole dialog is
    // repainted from nothing, and the two are compared pixel by pixel.
    for (const auto& [name, act] : steps) {
        SCOPED_TRACE(name);
        act();
        Pump();
        UpdateAllWindows();
        // A copy, because the full repaint below draws into the same surface; a reference would
        // compare the picture with itself.
        const Framebuffer repaired = *WindowSurface(m_dialog);
        // TRUE erases the background as well, so nothing of the old picture can survive into the
        // one used as the measure.
        InvalidateRect(m_dialog, nullptr, TRUE);
        UpdateAllWindows();
        const Framebuffer& whole = *WindowSurface(m_dialog);
        // Counting the pixels tells on failure how large the difference is, a few focus dots or a
        // whole control.
        int differing = 0;
        for (int y = 0; y < whole.Height(); ++y)
            for (int x = 0; x < whole.Width(); ++x)
                differing += repaired.At(x, y) == whole.At(x, y) ? 0 : 1;
        EXPECT_EQ(differing, 0);
    }
}

} // namespace
