// The Windows host on its own, under Wine on a display of the test's own
// (run_host_test_under_wine.sh): its wait and its clipboard.

#include "platform/win/host.h"
#include "platform/windows/windows_host.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class WindowsHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        m_host = WindowsHost::Open("windows_host_test", error);
        ASSERT_TRUE(m_host) << error;
    }

    std::unique_ptr<WindowsHost> m_host;
};

TEST_F(WindowsHostTest, TheWaitEndsAtItsDeadlineOnTheModelsClockWithoutSpinning)
{
    Clock& clock = m_host->GetClock();
    const Millis deadline = clock.Now() + 150;
    int waits = 0;
    while (clock.Now() < deadline) {
        m_host->WaitForInput(deadline, {});
        // Windows' waits may end a little early, and its messages wake the
        // wait too; a wait that spun would come back thousands of times.
        ASSERT_LT(++waits, 20);
    }
    EXPECT_LT(clock.Now() - deadline, 1000);
}

TEST_F(WindowsHostTest, TheClipboardKeepsTextOfAnyScriptAndThereIsNoSelection)
{
    const std::string text = "12,5 \xE2\x82\xAC \xCF\x89 \xF0\x9D\x9C\x8B"; // euro sign, omega, a math pi
    m_host->SetClipboardText(text, ClipboardKind::Clipboard);
    EXPECT_EQ(m_host->GetClipboardText(ClipboardKind::Clipboard), text);
    m_host->SetClipboardText("other", ClipboardKind::Primary);
    EXPECT_EQ(m_host->GetClipboardText(ClipboardKind::Clipboard), text);
    EXPECT_EQ(m_host->GetClipboardText(ClipboardKind::Primary), std::nullopt);
}

TEST_F(WindowsHostTest, TheWorkAreaIsOnTheScreen)
{
    const RECT area = m_host->WorkArea();
    EXPECT_GT(area.Width(), 0);
    EXPECT_GT(area.Height(), 0);
    EXPECT_GE(area.left, 0);
    EXPECT_GE(area.top, 0);
}

} // namespace
