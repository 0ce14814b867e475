/*
 * Checks the order in which the queue hands out posted messages, input, paint and timers, and how
 * timers behave when they run late or lose their window. A plain popup window logs what reaches
 * it, and virtual time stands in for waiting, so the results do not depend on the speed of the
 * machine.
 */
#include "tests/platform/test_dialog.h"

#include <string>

namespace {

std::vector<std::string> g_log;

LRESULT LoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER: g_log.push_back("timer " + std::to_string(wParam)); return 0;
    // Without validating, the window would stay invalid and WM_PAINT would come again and again.
    case WM_PAINT: g_log.push_back("paint"); ValidateWindow(hwnd); return 0;
    case WM_KEYDOWN: g_log.push_back("keydown"); return 0;
    case WM_CHAR: g_log.push_back(std::string("char ") + static_cast<char>(wParam)); return 0;
    case WM_USER: g_log.push_back("posted"); return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class MessageQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterWindowClass("Logging", LoggingProc);
        g_log.clear();
        m_window = CreateWindowEx(0, "Logging", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, 0);
        // Lets the first paint of the new window go by; the log is then emptied, so tests start
        // from a quiet window.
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
