#pragma once

#include "platform/framework/cstring.h"

#include <ctime>

// A moment as seconds since 1970-01-01 00:00:00 UTC.
class CTime {
public:
    explicit CTime(std::time_t time) : m_time(time) {}

    // The current time, as the host's wall clock gives it.
    static CTime GetCurrentTime();

    // Local time formatted with strftime in the "C" locale, whatever the
    // process's locale is; empty when the time cannot be converted.
    CString Format(const char* format) const;

    std::time_t GetTime() const { return m_time; }

private:
    std::time_t m_time;
};
