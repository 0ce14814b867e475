// The tooltip control on the virtual clock, fed as a dialog feeds it: every
// queued message of the dialog and its controls is relayed to it before it
// is dispatched.

#include "platform/controls/standard_classes.h"
#include "platform/controls/tooltip.h"
#include "platform/dialog/dialog.h"
#include "platform/framework/controls.h"
#include "platform/headless/headless_host.h"
#include "platform/paint/classic_style.h"
#include "platform/paint/font_cache.h"
#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/resources.h"
#include "platform/win/styles.h"
#include "platform/win/text_metrics.h"
#include "platform/win/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace {

enum : int { IDC_CALCULATE = 300, IDC_VALUE, IDC_EXIT };
constexpr UINT IDS_TIP_CALCULATE = 142;
constexpr UINT IDS_TIP_VALUE = 145;

// Stands in for a string table: tips are added by id, and their text comes from here through
// kTipResources.
std::string_view TipStrings(UINT id)
{
    switch (id) {
    case IDS_TIP_CALCULATE: return "Perform the conversion";
    case IDS_TIP_VALUE: return "Number of units to convert";
    }
    // An id without a case gives an empty view, so a new tip needs a case here as well as its id.
    return {};
}

const ResourceModule kTipResources{&TipStrings};

constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

constexpr DialogItemTemplate kItems[] = {
    {0, 0, kButton, 10, 10, 60, 14, IDC_CALCULATE, "Button", "&Calculate"},
    {0, 0, kButton, 10, 30, 60, 14, IDC_VALUE, "Button", "&Value"},
    {0, 0, kButton, 10, 50, 60, 14, IDC_EXIT, "Button", "E&xit"},
};

// Builds a small visible dialog of three buttons. All three are tab stops and could carry a tip,
// but Exit is given none by SetUp, so the tests have a control to move onto that must stay without
// one.
DialogTemplate TipTemplate()
{
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | WS_VISIBLE;
    t.cx = 120;
    t.cy = 80;
    t.title = "Tips";
    t.items = kItems;
    // Derived from the items, so the count follows kItems: its three rows give 3, and a fourth
    // would need no change here.
    t.cDlgItems = static_cast<WORD>(t.items.size());
    return t;
}

// TRUE for WM_INITDIALOG lets the dialog manager place the initial focus; FALSE leaves other
// messages to its default handling.
INT_PTR QuietDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? TRUE : FALSE; }

class ToolTipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the classes must exist before the dialog creates its buttons, and the
        // dialog must exist before the tip can be created for it and its buttons added as tools.
        RegisterStandardClasses();
        SetResourceModule(&kTipResources);
        m_dialog = CreateDialogIndirectParam(TipTemplate(), nullptr, QuietDialogProc, 0);
        ASSERT_NE(m_dialog, nullptr);
        ASSERT_TRUE(m_tip.Create(CWnd::FromHandle(m_dialog)));
        m_tip.AddTool(CWnd::FromHandle(Item(IDC_CALCULATE)), IDS_TIP_CALCULATE);
        m_tip.AddTool(CWnd::FromHandle(Item(IDC_VALUE)), IDS_TIP_VALUE);
        m_tip.Activate(TRUE);
    }
    void TearDown() override
    {
        // Detach parts the wrapper from its handle without destroying the window, so m_tip holds
        // no stale handle once ResetWindowing has run.
        m_tip.Detach();
        ResetWindowing();
        SetResourceModule(nullptr);
    }

    HWND Item(int id) const { return GetDlgItem(m_dialog, id); }

    // The dialog's message loop, with the relay in front of it.
    void Pump()
    {
        MSG msg;
        while (PeekMessage(&msg, PM_REMOVE)) {
            // Messages without a window, or for windows outside the dialog, are not relayed: the
            // tip never hears of the pointer moving over another top-level window.
            if (msg.hwnd && (msg.hwnd == m_dialog || IsChild(m_dialog, msg.hwnd)))
                m_tip.RelayEvent(&msg);
            // True means the dialog manager has dealt with the message; dispatching it as well
            // would handle it twice.
            if (IsDialogMessage(m_dialog, &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // Steps from one due timer to the next instead of jumping, so each is handled at its own time.
    // From 1000 with ms 500 and timers due at 1200 and 1700, the clock stops at 1200, pumps, finds
    // 1700 beyond the target and ends at 1500.
    void Advance(Millis ms)
    {
        VirtualClock& clock = m_host.VirtualTime();
        const Millis target = clock.Now() + ms;
        // Input already queued is handled before time passes, so a wait it starts counts from now.
        Pump();
        // The next due time is read again after each Pump, since handling one timer can start or
        // stop others. A timer due exactly at the target still runs.
        for (std::optional<Millis> next = NextTimerDue(); next && *next <= target; next = NextTimerDue()) {
            clock.AdvanceTo(*next);
            Pump();
        }
        clock.AdvanceTo(target);
        Pump();
    }
    // Rests the pointer on a tool until its tip is up.
    void ShowTipOf(int id)
    {
        m_host.MoveTo(Item(id));
        Advance(kTipInitialDelay + 10);
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(TipShown());
    }

    const ToolTipState& Tip() const { return *WindowExtraOf<ToolTipState>(m_tip.m_hWnd); }
    // Takes both the control's own flag and the window's visibility, so it turns false as soon as
    // either says hidden.
    bool TipShown() const { return Tip().visible && IsWindowVisible(m_tip.m_hWnd); }
    // A window of another program's kind: shown without being activated,
    // away from the dialog.
    static HWND OtherWindow(int show)
    {
        const HWND other = CreateWindowEx(0, "Static", "Other", WS_POPUP, 0, 0, 50, 50, nullptr, 0);
        // The show command decides about activation: SW_SHOWNA leaves the dialog active, SW_SHOW
        // makes the new window the active one. The caller destroys the window.
        ShowWindow(other, show);
        return other;
    }

    HeadlessHost m_host;
    HWND m_dialog = nullptr;
    CToolTipCtrl m_tip;
};

TEST_F(ToolTipTest, ATipShowsWhenThePointerHasRestedAndGoesAfterTheTimeout)
{
    m_host.MoveTo(Item(IDC_CALCULATE));
    Advance(kTipInitialDelay - 100);
    m_host.MoveTo(Item(IDC_CALCULATE), POINT{4, 4}); // not resting yet: the wait starts again
    m_host.Press(VK_SHIFT);                          // relayed too, and of no concern to tips
    // Counted from the first move, more than one full delay has now passed; counted from the
    // second, it is still 10 ms short. A tip here would mean the move had not restarted the wait.
    Advance(kTipInitialDelay - 10);
    EXPECT_FALSE(TipShown());
    Advance(20);
    ASSERT_TRUE(TipShown());
    EXPECT_EQ(Tip().text, "Perform the conversion");
    // Showing the tip must not take the activation away from the dialog.
    EXPECT_EQ(GetActiveWindow(), m_dialog);

    // Below and right of the pointer, as big as the look draws its text in
    // the dialog font, with its border and padding.
    POINT pointer;
    GetCursorPos(&pointer);
    RECT window;
    GetWindowRect(m_tip.m_hWnd, &window);
    EXPECT_EQ(window, Tip().rect);
    EXPECT_GE(window.left, pointer.x);
    // Strictly below, so the tip does not cover the point under the pointer.
    EXPECT_GT(window.top, pointer.y);
    const Font& font = FontCache::DialogFont();
    EXPECT_EQ(window.Width(), ClassicStyle::ToolTipSize("Perform the conversion", font).width);
    // Wider than the bare text, which shows that the size above does include border and padding.
    EXPECT_GT(window.Width(), MeasureTextWidth("Perform the conversion"));
    EXPECT_GT(window.Height(), font.LineHeight());

    // The tip has been up for about 10 ms already, so this ends some 90 ms before the timeout and
    // the next step some 110 ms after it.
    Advance(kTipAutoPopDelay - 100);
    EXPECT_TRUE(TipShown());
    Advance(200);
    EXPECT_FALSE(TipShown());
    // Moving about on the same tool does not bring it back.
    m_host.MoveTo(Item(IDC_CALCULATE), POINT{4, 4});
    Advance(kTipInitialDelay * 2);
    EXPECT_FALSE(TipShown());

    m_host.MoveTo(Item(IDC_VALUE));
    Advance(kTipInitialDelay + 10);
    ASSERT_TRUE(TipShown());
    EXPECT_EQ(Tip().text, "Number of units to convert");
}

TEST_F(ToolTipTest, MovingOnWhileATipShowsHidesItAndShowsTheNextOneSooner)
{
    ShowTipOf(IDC_CALCULATE);
    m_host.MoveTo(Item(IDC_VALUE));
    // Pump leaves the clock alone, so the old tip has to go on the move itself and not on a timer.
    Pump();
    EXPECT_FALSE(TipShown());
    Advance(kTipReshowDelay + 10);
    ASSERT_TRUE(TipShown());
    EXPECT_EQ(Tip().text, "Number of units to convert");
}

TEST_F(ToolTipTest, ATipGoesOnAPressOnLeavingAndWhenItsWindowIsNoLongerActive)
{
    // Set by the cases that open a second window and put back to null after each, so that no later
    // round destroys it again.
    HWND other = nullptr;
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"press on the tool",
         [&] {
             m_host.Click(Item(IDC_CALCULATE));
             m_host.MoveTo(Item(IDC_CALCULATE), POINT{4, 4});
         }},
        {"onto a control without a tip", [&] { m_host.MoveTo(Item(IDC_EXIT)); }},
        {"onto the dialog itself", [&] { m_host.MoveTo(m_dialog, POINT{2, 2}); }},
        {"out of the dialog", [&] { m_host.MoveTo(other = OtherWindow(SW_SHOWNA)); }},
        {"another window comes forward", [&] { other = OtherWindow(SW_SHOW); }},
    };
    for (const auto& [name, act] : cases) {
        SCOPED_TRACE(name);
        ShowTipOf(IDC_CALCULATE);
        act();
        // Moving over the other window sends nothing that Pump relays, so the tip is given one
        // kTipPointerCheck, and 10 ms over, to notice by itself.
        Advance(kTipPointerCheck + 10);
        EXPECT_FALSE(TipShown());
        // Waits well past the initial delay to show that the tip stays away, even where the
        // pointer still rests on the tool.
        Advance(kTipInitialDelay * 2);
        EXPECT_FALSE(TipShown());
        if (other)
            DestroyWindow(std::exchange(other, nullptr));
        // Puts back what ShowTipOf needs in the next round: the dialog active, and the pointer off
        // the tool so that the next move enters it afresh.
        InputActivate(m_dialog);
        m_host.MoveTo(m_dialog, POINT{2, 2});
        Pump();
    }
}

TEST_F(ToolTipTest, NoTipWhileTheOwnerIsInactiveOrTheControlIsDeactivated)
{
    HWND other = nullptr;
    struct Case {
        const char* name;
        // Each case undoes its own obstacle, so the tip appearing afterwards shows that nothing
        // else was holding it back.
        std::function<void()> prevent, allow;
    };
    const Case cases[] = {
        {"another window is active", [&] { other = OtherWindow(SW_SHOW); }, [&] { InputActivate(m_dialog); }},
        {"TTM_ACTIVATE FALSE", [&] { m_tip.Activate(FALSE); }, [&] { m_tip.Activate(TRUE); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prevent();
        m_host.MoveTo(Item(IDC_CALCULATE));
        Advance(kTipInitialDelay * 3);
        EXPECT_FALSE(TipShown());

        c.allow();
        // The pointer is on the tool already; a move to another point gives the tip a fresh
        // message to start its wait from.
        m_host.MoveTo(Item(IDC_CALCULATE), POINT{3, 3});
        Advance(kTipInitialDelay + 10);
        EXPECT_TRUE(TipShown());
        if (other)
            DestroyWindow(std::exchange(other, nullptr));
        m_host.MoveTo(m_dialog, POINT{2, 2});
        Pump();
    }
}

} // namespace
