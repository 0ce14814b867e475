#pragma once

// Time without a display, for tests: a virtual clock that moves only when
// the test lets time pass, and a script of steps that run whenever the
// program sleeps. It is the headless host's sleeper, and a display back
// end's too in the tests that drive its deadlines (a paste that waits for
// another program): there a step plays the other program.
//
// A sleep first looks, without waiting, at the sources it is given; when
// none is ready it lets the time of a Wait step pass, up to the sleep's
// own timeout, or runs the next step. A program that still sleeps once the
// script has ended is told to quit (its loops end rather than hang the
// test), and a sleep with a timeout then ends at it.

#include "platform/win/clock.h"
#include "platform/win/wait_set.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>

class ScriptedTime final : public Sleeper {
public:
    VirtualClock& Clock() { return m_clock; }

    Woke Sleep(std::span<WaitEntry> entries, std::optional<Millis> timeout) override;

    void Then(std::function<void()> step) { m_steps.push_back(std::move(step)); }
    // A step that lets `ms` of time pass while the program sleeps.
    void Wait(Millis ms);
    bool ScriptFinished() const { return m_steps.empty() && !m_waitUntil; }
    // Drops the steps that have not run: returns how many there were.
    std::size_t ClearScript();
    // True if the program slept after the script had run out.
    bool RanOutOfScript() const { return m_ranOut; }

private:
    VirtualClock m_clock;
    std::deque<std::function<void()>> m_steps;
    std::optional<Millis> m_waitUntil;
    bool m_ranOut = false;
};
