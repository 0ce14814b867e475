#include "platform/win/wait_set.h"

#include <algorithm>
#include <cassert>
#include <utility>

WaitPart::WaitPart(WaitSet& waits) : m_waits(waits) { m_waits.Join(*this); }

WaitPart::~WaitPart() { m_waits.Leave(*this); }

WaitSet::WaitSet(const Clock& clock, Sleeper& sleeper) : m_clock(clock), m_sleeper(sleeper) {}

WaitSet::~WaitSet() { assert(m_parts.empty() && "a part outlives its wait"); }

void WaitSet::Join(WaitPart& part) { m_parts.push_back({&part, m_nextSerial++}); }

void WaitSet::Leave(WaitPart& part)
{
    std::erase_if(m_parts, [&part](const Joined& j) { return j.part == &part; });
}

bool WaitSet::Sleep(std::optional<Millis> until)
{
    m_entries.clear();
    std::optional<Millis> end = until;
    bool atHand = false;
    for (Joined& j : m_parts) {
        const WaitInterest want = j.part->Interest();
        j.deadline = want.deadline;
        j.found = 0;
        j.ready = want.atHand;
        j.asked = want.source != kNoWaitSource && want.events != 0;
        atHand = atHand || want.atHand;
        if (want.deadline && (!end || *want.deadline < *end))
            end = want.deadline;
        if (j.asked)
            m_entries.push_back({want.source, want.events, 0});
    }
    const Millis now = m_clock.Now();
    std::optional<Millis> timeout;
    if (atHand)
        timeout = 0;
    else if (end)
        timeout = std::max<Millis>(*end - now, 0);
    ++m_counts.sleeps;
    if (!timeout)
        ++m_counts.withoutDeadline;
    const Woke woke = m_sleeper.Sleep(m_entries, timeout);
    if (woke == Woke::Lost)
        return false;
    const Millis after = m_clock.Now();
    std::size_t entry = 0;
    bool any = atHand;
    for (Joined& j : m_parts) {
        if (j.asked)
            j.found = m_entries[entry++].found;
        if (j.found || (j.deadline && *j.deadline <= after))
            j.ready = true;
        any = any || j.ready;
    }
    if (!any && woke == Woke::ByParts && !(until && *until <= after))
        ++m_counts.idle;
    return true;
}

unsigned WaitSet::Found(const WaitPart& part) const
{
    for (const Joined& j : m_parts)
        if (j.part == &part)
            return j.found;
    return 0;
}

void WaitSet::Dispatch()
{
    // The parts to call are taken first: a part may make or end parts, and
    // a modal loop that it runs sleeps and dispatches again meanwhile.
    struct Call {
        WaitPart* part;
        std::uint64_t serial;
        unsigned found;
    };
    std::vector<Call> calls;
    for (Joined& j : m_parts)
        if (j.ready) {
            calls.push_back({j.part, j.serial, j.found});
            j.ready = false;
            j.found = 0;
        }
    for (const Call& call : calls) {
        const bool joined = std::any_of(m_parts.begin(), m_parts.end(), [&call](const Joined& j) {
            return j.part == call.part && j.serial == call.serial;
        });
        if (joined)
            call.part->Ready(call.found);
    }
}

unsigned WaitSet::WaitAlone(WaitSource source, unsigned events, Millis deadline)
{
    const Millis now = m_clock.Now();
    if (now >= deadline)
        return 0;
    WaitEntry entry{source, events, 0};
    ++m_counts.sleeps;
    const Woke woke = m_sleeper.Sleep({&entry, 1}, deadline - now);
    if (woke == Woke::ByParts && !entry.found && m_clock.Now() < deadline)
        ++m_counts.idle;
    return woke == Woke::Lost ? kWaitClosed : entry.found;
}
