// The Windows host on its own, under Wine on a display of the test's own
// (run_host_test_under_wine.sh): its wait, which the program's own handles
// and deadlines share, and its clipboard.

#include "platform/win/host.h"
#include "platform/windows/windows_host.h"
#include "tests/windows/windows_objects.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// A part of the program's own in the host's wait: an event that it waits
// on, and a deadline that it drops once it is called.
class EventPart final : public WaitPart {
public:
    EventPart(WaitSet& waits, std::intptr_t event) : WaitPart(waits), m_event(event) {}
    WaitInterest Interest() override { return {m_event, kWaitRead, deadline}; }
    void Ready(unsigned found) override
    {
        deadline.reset();
        calls.push_back({Waits().GetClock().Now(), found});
    }

    struct Call {
        Millis at;
        unsigned found;
    };
    std::vector<Call> calls;
    std::optional<Millis> deadline;

private:
    std::intptr_t m_event;
};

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
        m_host->WaitForInput(deadline);
        // Windows' waits may end a little early, and its messages wake the
        // wait too; a wait that spun would come back thousands of times.
        ASSERT_LT(++waits, 20);
    }
    EXPECT_LT(clock.Now() - deadline, 1000);
}

TEST_F(WindowsHostTest, TheProgramsHandlesAndDeadlinesWaitInTheHostsWait)
{
    Clock& clock = m_host->GetClock();
    const std::intptr_t event = test_win32::MakeEvent();
    EventPart part(m_host->Waits(), event);
    // Waits until the part has been called `calls` times, or `limit` ms.
    const auto waitForCalls = [&](std::size_t calls, Millis limit) {
        const Millis end = clock.Now() + limit;
        while (part.calls.size() < calls && clock.Now() < end)
            m_host->WaitForInput(end);
    };

    // Set from another thread while the host sleeps: the part is called
    // for it, long before the wait's own end.
    const Millis start = clock.Now();
    std::thread setter([event] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        test_win32::Signal(event);
    });
    waitForCalls(1, 10000);
    setter.join();
    ASSERT_EQ(part.calls.size(), 1u);
    EXPECT_EQ(part.calls[0].found, kWaitRead);
    EXPECT_LT(part.calls[0].at - start, 5000);

    // Its deadline on the model's clock: called once, at its time, with
    // nothing found, after a few sleeps at most.
    const WaitSet::Counts before = m_host->Waits().GetCounts();
    part.deadline = clock.Now() + 100;
    const Millis due = *part.deadline;
    waitForCalls(2, 10000);
    ASSERT_EQ(part.calls.size(), 2u);
    EXPECT_EQ(part.calls[1].found, 0u);
    EXPECT_GE(part.calls[1].at, due);
    EXPECT_LT(part.calls[1].at - due, 5000);
    EXPECT_LT(m_host->Waits().GetCounts().sleeps - before.sleeps, 20u);

    // A handle that was closed under the wait is the part's to drop: it is
    // called for it, and the program goes on.
    test_win32::Close(event);
    waitForCalls(3, 10000);
    ASSERT_GE(part.calls.size(), 3u);
    EXPECT_EQ(part.calls[2].found, kWaitClosed);
}

TEST_F(WindowsHostTest, AClipboardThatAnotherProgramHoldsOpenIsWaitedForAMomentInTheWait)
{
    Clock& clock = m_host->GetClock();
    m_host->SetClipboardText("before", ClipboardKind::Clipboard);

    // Let go soon: the copy and the paste wait for it, in sleeps of the
    // host's wait that have their deadlines.
    std::thread holder = test_win32::HoldClipboard(50);
    const WaitSet::Counts before = m_host->Waits().GetCounts();
    m_host->SetClipboardText("42", ClipboardKind::Clipboard);
    holder.join();
    const WaitSet::Counts after = m_host->Waits().GetCounts();
    EXPECT_GT(after.sleeps, before.sleeps);
    EXPECT_EQ(after.withoutDeadline, before.withoutDeadline);
    holder = test_win32::HoldClipboard(50);
    EXPECT_EQ(m_host->GetClipboardText(ClipboardKind::Clipboard), "42");
    holder.join();

    // Held for long: each gives up after a quarter of a second on the
    // model's clock, and what the clipboard held stays. A message that
    // came meanwhile (they do, as the program handles one) waits for the
    // program, and does not end each pause at once.
    holder = test_win32::HoldClipboard(2500);
    test_win32::QueueMessage();
    const WaitSet::Counts beforeLong = m_host->Waits().GetCounts();
    const Millis start = clock.Now();
    EXPECT_EQ(m_host->GetClipboardText(ClipboardKind::Clipboard), std::nullopt);
    m_host->SetClipboardText("lost", ClipboardKind::Clipboard);
    const Millis waited = clock.Now() - start;
    const unsigned pauses = m_host->Waits().GetCounts().sleeps - beforeLong.sleeps;
    holder.join();
    EXPECT_GE(waited, 2 * 250);
    EXPECT_LT(waited, 2500);
    EXPECT_LE(pauses, 2u * 25u + 2u);
    EXPECT_EQ(m_host->GetClipboardText(ClipboardKind::Clipboard), "42");
    EXPECT_TRUE(m_host->ClipboardHasText(ClipboardKind::Clipboard));
    EXPECT_FALSE(m_host->ClipboardHasText(ClipboardKind::Primary));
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
