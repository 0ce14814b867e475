#include "platform/headless/scripted_time.h"

#include "platform/win/message.h"

#include <algorithm>
#include <cstdio>

Woke ScriptedTime::Sleep(std::span<WaitEntry> entries, std::optional<Millis> timeout)
{
#if !defined(_WIN32)
    // Windows' sources are handles, which the Windows host's own sleeper
    // waits on; the tests there give the parts deadlines alone.
    if (!entries.empty()) {
        if (SystemSleeper().Sleep(entries, 0) == Woke::Lost)
            return Woke::Lost;
        if (std::any_of(entries.begin(), entries.end(), [](const WaitEntry& e) { return e.found != 0; }))
            return Woke::ByParts;
    }
#else
    (void)entries;
#endif
    const std::optional<Millis> end = timeout ? std::optional<Millis>(m_clock.Now() + *timeout) : std::nullopt;
    if (m_waitUntil) {
        if (end && *end < *m_waitUntil) {
            m_clock.AdvanceTo(*end);
            return Woke::ByParts;
        }
        m_clock.AdvanceTo(*m_waitUntil);
        m_waitUntil.reset();
        return Woke::ByHost;
    }
    if (!m_steps.empty()) {
        const std::function<void()> step = std::move(m_steps.front());
        m_steps.pop_front();
        step();
        return Woke::ByHost;
    }
    if (!m_ranOut)
        std::fprintf(stderr, "headless host: the program waits for input after the script ended\n");
    m_ranOut = true;
    PostQuitMessage(1);
    // A wait inside the program's own (a paste) has its deadline, and ends
    // there instead of asking again for ever.
    if (end)
        m_clock.AdvanceTo(*end);
    return Woke::ByHost;
}

void ScriptedTime::Wait(Millis ms)
{
    Then([this, ms] { m_waitUntil = m_clock.Now() + ms; });
}

std::size_t ScriptedTime::ClearScript()
{
    const std::size_t left = m_steps.size();
    m_steps.clear();
    m_waitUntil.reset();
    return left;
}
