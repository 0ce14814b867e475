#include "platform/win/input.h"
#include "tests/platform/test_dialog.h"

#include <algorithm>
#include <string>

namespace {

std::vector<std::string> g_log;
std::vector<std::pair<UINT_PTR, Millis>> g_ticks; // each timer message and when it came

LRESULT LoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        g_log.push_back("timer " + std::to_string(wParam));
        g_ticks.emplace_back(wParam, CurrentHost().GetClock().Now());
        return 0;
    case WM_PAINT: g_log.push_back("paint"); ValidateWindow(hwnd); return 0;
    case WM_KEYDOWN: g_log.push_back("keydown"); return 0;
    case WM_CHAR: g_log.push_back(std::string("char ") + static_cast<char>(wParam)); return 0;
    case WM_USER: g_log.push_back("posted"); return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            g_log.push_back("close");
            return 0;
        }
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class MessageQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterWindowClass("Logging", LoggingProc);
        g_log.clear();
        g_ticks.clear();
        m_window = CreateWindowEx(0, "Logging", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, 0);
        m_host.PumpUntilIdle();
        g_log.clear();
    }
    void TearDown() override { ResetWindowing(); }

    HeadlessHost m_host;
    HWND m_window = nullptr;
};

TEST_F(MessageQueueTest, PaintAndTimersComeOnlyWhenNothingElseIsWaiting)
{
    // Set up in nearly the reverse of the expected order; at 150 the timer of 100 is already due.
    SetTimer(m_window, 7, 100, nullptr);
    m_host.VirtualTime().Advance(150);
    InvalidateRect(m_window, nullptr, TRUE);
    m_host.Press('A', 'a');
    PostMessage(m_window, WM_USER);
    m_host.PumpUntilIdle();
    // Posted first, then input (its character right after its key), then paint, then the timer.
    const std::vector<std::string> expected = {"posted", "keydown", "char a", "paint", "timer 7"};
    EXPECT_EQ(g_log, expected);
}

TEST_F(MessageQueueTest, ALateTimerFiresOnceWithoutPilingUpMissedTicks)
{
    EXPECT_EQ(SetTimer(m_window, 1, 1000, nullptr), 1u);
    m_host.VirtualTime().Advance(5500); // nobody pumped for five periods
    m_host.PumpUntilIdle();
    EXPECT_EQ(g_log, (std::vector<std::string>{"timer 1"}));
    g_log.clear();
    // From here the timer is served on time: three periods, three ticks.
    m_host.AdvanceTime(3000);
    EXPECT_EQ(g_log.size(), 3u);
}

TEST_F(MessageQueueTest, ALateTickKeepsTheTimersBeat)
{
    const Millis start = m_host.VirtualTime().Now();
    SetTimer(m_window, 1, 1000, nullptr);
    m_host.VirtualTime().Advance(1030); // nobody pumped at the tick
    m_host.PumpUntilIdle();
    m_host.AdvanceTime(2000);
    const std::vector<std::pair<UINT_PTR, Millis>> expected = {
        {1, start + 1030}, {1, start + 2000}, {1, start + 3000}};
    EXPECT_EQ(g_ticks, expected);
}

TEST_F(MessageQueueTest, ATimerSetInStepTicksOnTheBeatOfARunningTimerWhosePeriodItDivides)
{
    struct Case {
        const char* name;
        Millis setAfter;  // when the timer in step is set, after the other
        UINT otherPeriod; // the running timer's
        Millis firstTick; // of the timer in step, after the other was set
    };
    const Case cases[] = {
        {"set with the other: a period later, on its half beat", 0, 1000, 500},
        {"set after the half beat: the whole beat, more than a period away", 300, 1000, 1000},
        {"set just before the whole beat: a little under two periods", 999, 1000, 1500},
        {"a period the other's is no multiple of: as SetTimer", 300, 700, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KillTimer(m_window, 1);
        KillTimer(m_window, 2);
        g_ticks.clear();
        const Millis start = m_host.VirtualTime().Now();
        SetTimer(m_window, 1, c.otherPeriod, nullptr);
        m_host.AdvanceTime(c.setAfter);
        EXPECT_EQ(SetTimerInStep(m_window, 2, 500), 2u);
        m_host.AdvanceTime(4000 - c.setAfter);
        std::vector<Millis> inStep;
        for (const auto& [id, at] : g_ticks)
            if (id == 2)
                inStep.push_back(at - start);
        ASSERT_FALSE(inStep.empty());
        EXPECT_EQ(inStep.front(), c.firstTick);
        for (std::size_t i = 1; i < inStep.size(); ++i)
            EXPECT_EQ(inStep[i], inStep[i - 1] + 500);
    }
    // Alone, it is SetTimer.
    KillTimer(m_window, 1);
    KillTimer(m_window, 2);
    const Millis alone = m_host.VirtualTime().Now();
    SetTimerInStep(m_window, 2, 500);
    EXPECT_EQ(NextTimerDue(), alone + 500);
}

TEST_F(MessageQueueTest, KilledTimersAndTimersOfDestroyedWindowsStop)
{
    EXPECT_EQ(SetTimer(nullptr, 1, 1000, nullptr), 0u); // no window: failure
    SetTimer(m_window, 1, 1000, nullptr);
    SetTimer(m_window, 2, 1000, nullptr);
    EXPECT_TRUE(KillTimer(m_window, 2));
    EXPECT_FALSE(KillTimer(m_window, 2));
    m_host.AdvanceTime(1000);
    EXPECT_EQ(g_log, (std::vector<std::string>{"timer 1"}));
    DestroyWindow(m_window);
    g_log.clear();
    m_host.AdvanceTime(5000);
    EXPECT_TRUE(g_log.empty());
    // Destroying the window removed its timer too, rather than just hiding its messages.
    EXPECT_FALSE(NextTimerDue().has_value());
}

TEST_F(MessageQueueTest, TheDesktopsCloseComesAfterTheKeysBeforeItAndNotToADisabledWindow)
{
    // The desktop took Alt+F4 for its own and asks to close the window,
    // after the keys the user typed first: those reach the window first.
    m_host.Press('A', 'a');
    InputCloseRequest(m_window);
    m_host.Press('B', 'b');
    m_host.PumpUntilIdle();
    EXPECT_EQ(g_log, (std::vector<std::string>{"keydown", "char a", "close", "keydown", "char b"}));

    // A window that takes no input by the time the request is taken (a
    // modal box came up meanwhile) is not closed.
    g_log.clear();
    InputCloseRequest(m_window);
    EnableWindow(m_window, FALSE);
    m_host.PumpUntilIdle();
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "close"), 0);
}

TEST_F(MessageQueueTest, InputToADisabledWindowIsDropped)
{
    EnableWindow(m_window, FALSE);
    // Flushes whatever disabling itself causes, so that the log shows the key alone.
    m_host.PumpUntilIdle();
    g_log.clear();
    m_host.Press('A', 'a');
    m_host.PumpUntilIdle();
    EXPECT_TRUE(g_log.empty());
}

} // namespace
