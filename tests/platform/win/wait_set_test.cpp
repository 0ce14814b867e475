// The thread's one wait, with a sleeper of the test's own that records
// what each sleep was asked and plays what it found: the sleep ends at the
// earliest deadline of all, sleeps without one only when nothing is due
// ever, and calls only the parts that are ready or due, in the order they
// joined, each once, whatever the parts make and end meanwhile.

#include "platform/win/wait_set.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

class RecordingSleeper final : public Sleeper {
public:
    explicit RecordingSleeper(VirtualClock& clock) : m_clock(clock) {}

    struct Asked {
        std::vector<WaitSource> sources;
        std::optional<Millis> timeout;
    };
    std::vector<Asked> asked;
    // What the next sleeps find, by source; a sleep with nothing to find
    // lets its whole timeout pass.
    std::deque<std::vector<std::pair<WaitSource, unsigned>>> finds;
    bool wakesForNothing = false;

    Woke Sleep(std::span<WaitEntry> entries, std::optional<Millis> timeout) override
    {
        Asked a{{}, timeout};
        for (const WaitEntry& e : entries)
            a.sources.push_back(e.source);
        asked.push_back(a);
        if (!finds.empty()) {
            for (const auto& [source, found] : finds.front())
                for (WaitEntry& e : entries)
                    if (e.source == source)
                        e.found = found & e.events;
            finds.pop_front();
            return Woke::ByParts;
        }
        if (!wakesForNothing && timeout)
            m_clock.Advance(*timeout);
        return Woke::ByParts;
    }

private:
    VirtualClock& m_clock;
};

// A part that waits as the test sets it, and notes its calls.
class Part final : public WaitPart {
public:
    Part(WaitSet& waits, std::string name, std::vector<std::string>& calls)
        : WaitPart(waits), m_name(std::move(name)), m_calls(calls)
    {
    }
    WaitInterest want;
    std::function<void()> onReady;

    WaitInterest Interest() override { return want; }
    void Ready(unsigned found) override
    {
        m_calls.push_back(m_name + ":" + std::to_string(found));
        want.deadline.reset();
        want.atHand = false;
        if (onReady)
            onReady();
    }

private:
    std::string m_name;
    std::vector<std::string>& m_calls;
};

class WaitSetTest : public ::testing::Test {
protected:
    VirtualClock m_clock;
    RecordingSleeper m_sleeper{m_clock};
    WaitSet m_waits{m_clock, m_sleeper};
    std::vector<std::string> m_calls;

    void Turn(std::optional<Millis> until = std::nullopt)
    {
        ASSERT_TRUE(m_waits.Sleep(until));
        m_waits.Dispatch();
    }
};

TEST_F(WaitSetTest, TheSleepEndsAtTheEarliestDeadlineAndOnlyTheDuePartIsCalled)
{
    Part display(m_waits, "display", m_calls);
    Part repeat(m_waits, "repeat", m_calls);
    Part transfer(m_waits, "transfer", m_calls);
    display.want = {5, kWaitRead};
    const Millis start = m_clock.Now();
    repeat.want.deadline = start + 400;
    transfer.want = {7, kWaitWrite, start + 2000};

    Turn(start + 1000);
    ASSERT_EQ(m_sleeper.asked.size(), 1u);
    // Only the parts with a source are the sleeper's; the deadline is the
    // earliest of all, the caller's among them.
    EXPECT_EQ(m_sleeper.asked[0].sources, (std::vector<WaitSource>{5, 7}));
    EXPECT_EQ(m_sleeper.asked[0].timeout, 400);
    EXPECT_EQ(m_calls, (std::vector<std::string>{"repeat:0"}));

    // The repeat has moved its deadline on (dropped it): the caller's comes next.
    Turn(start + 1000);
    EXPECT_EQ(m_sleeper.asked[1].timeout, 600);
    EXPECT_EQ(m_calls.size(), 1u);

    // What the sleep finds calls its parts, in the order they joined.
    m_sleeper.finds.push_back({{7, kWaitWrite}, {5, kWaitRead | kWaitWrite}});
    Turn();
    EXPECT_EQ(m_calls, (std::vector<std::string>{"repeat:0", "display:1", "transfer:2"}));

    // With no deadline left anywhere, and none given, the sleep has no end.
    EXPECT_EQ(m_waits.GetCounts().withoutDeadline, 0u);
    m_sleeper.finds.push_back({{5, kWaitRead}});
    Turn();
    EXPECT_FALSE(m_sleeper.asked.back().timeout);
    EXPECT_EQ(m_waits.GetCounts().withoutDeadline, 1u);
    EXPECT_EQ(m_waits.GetCounts().idle, 0u);
}

TEST_F(WaitSetTest, WorkAtHandIsDoneWithoutASleepAndAWakeForNothingIsCounted)
{
    Part display(m_waits, "display", m_calls);
    display.want = {5, kWaitRead, std::nullopt, true};
    Turn();
    EXPECT_EQ(m_sleeper.asked.back().timeout, 0);
    EXPECT_EQ(m_calls, (std::vector<std::string>{"display:0"}));

    // A sleeper that wakes before anything is ready or due.
    m_sleeper.wakesForNothing = true;
    display.want.deadline = m_clock.Now() + 100;
    Turn();
    EXPECT_EQ(m_calls.size(), 1u);
    EXPECT_EQ(m_waits.GetCounts().idle, 1u);
}

TEST_F(WaitSetTest, PartsMadeOrEndedWhileTheyAreCalledAreCalledOnlyWhenTheyAreDue)
{
    auto first = std::make_unique<Part>(m_waits, "first", m_calls);
    auto second = std::make_unique<Part>(m_waits, "second", m_calls);
    std::unique_ptr<Part> made;
    const Millis now = m_clock.Now();
    first->want.deadline = now;
    second->want.deadline = now;
    // The first ends the second, which was due too, and makes a third; and
    // it waits again meanwhile, as a modal loop would.
    first->onReady = [&] {
        second.reset();
        made = std::make_unique<Part>(m_waits, "made", m_calls);
        made->want.deadline = m_clock.Now() + 50;
        Turn();
    };
    Turn();
    EXPECT_EQ(m_calls, (std::vector<std::string>{"first:0", "made:0"}));
}

TEST_F(WaitSetTest, AWaitForOneSourceAloneLeavesTheOtherPartsAsTheyAre)
{
    Part display(m_waits, "display", m_calls);
    display.want = {5, kWaitRead, m_clock.Now()};
    m_sleeper.finds.push_back({{9, kWaitRead}});
    EXPECT_EQ(m_waits.WaitAlone(9, kWaitRead, m_clock.Now() + 1000), kWaitRead);
    EXPECT_EQ(m_sleeper.asked.back().sources, (std::vector<WaitSource>{9}));
    EXPECT_EQ(m_sleeper.asked.back().timeout, 1000);
    // Nothing there: the sleep lasts until the deadline, which then ends
    // the wait without another.
    const Millis deadline = m_clock.Now() + 1000;
    EXPECT_EQ(m_waits.WaitAlone(9, kWaitRead, deadline), 0u);
    EXPECT_EQ(m_clock.Now(), deadline);
    const std::size_t sleeps = m_sleeper.asked.size();
    EXPECT_EQ(m_waits.WaitAlone(9, kWaitRead, deadline), 0u);
    EXPECT_EQ(m_sleeper.asked.size(), sleeps);
    EXPECT_TRUE(m_calls.empty());
}

} // namespace
