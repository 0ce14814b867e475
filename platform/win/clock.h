#pragma once

#include <cstdint>

// Milliseconds on the model's clock. Only differences mean anything.
using Millis = std::int64_t;

// Where the windowing model reads the time. The program uses the real clock;
// tests use a virtual clock that moves only when they advance it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual Millis Now() const = 0;
};

class RealClock final : public Clock {
public:
    Millis Now() const override;
};

class VirtualClock final : public Clock {
public:
    Millis Now() const override { return m_now; }
    void Advance(Millis ms) { m_now += ms; }
    void AdvanceTo(Millis when)
    {
        if (when > m_now)
            m_now = when;
    }

private:
    Millis m_now = 1000; // not zero, so that a zero message time stands out
};
