/*
 * Reads the monotonic steady clock, so wall-clock adjustments cannot disturb time differences.
 */
#include "platform/win/clock.h"

#include <chrono>

Millis RealClock::Now() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
