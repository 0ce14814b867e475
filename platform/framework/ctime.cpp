#include "platform/framework/ctime.h"

#include "platform/win/host.h"

#include <locale.h>

CTime CTime::GetCurrentTime() { return CTime(CurrentHost().WallTime()); }

namespace {

bool ToLocalTime(std::time_t time, std::tm& local)
{
#if defined(_WIN32)
    return localtime_s(&local, &time) == 0;
#else
    return localtime_r(&time, &local) != nullptr;
#endif
}

// strftime in the "C" locale, whatever locale the process was given.
// Windows' run-time library has no strftime_l; its locale is "C" for a
// program that never sets one, as this one does not.
std::size_t FormatInCLocale(char* buffer, std::size_t size, const char* format, const std::tm& local)
{
    // The format is the caller's, as strftime's always is.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#if defined(_WIN32)
    return std::strftime(buffer, size, format, &local);
#else
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return cLocale ? strftime_l(buffer, size, format, &local, cLocale) : std::strftime(buffer, size, format, &local);
#endif
#pragma GCC diagnostic pop
}

} // namespace

CString CTime::Format(const char* format) const
{
    std::tm local{};
    if (!ToLocalTime(m_time, local))
        return {};
    char buffer[128];
    const std::size_t n = FormatInCLocale(buffer, sizeof buffer, format, local);
    return CString(std::string_view(buffer, n));
}
