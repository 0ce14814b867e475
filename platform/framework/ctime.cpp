/*
 * Reads the host's wall clock and renders a stored moment as local-time text.
 */
#include "platform/framework/ctime.h"

#include "platform/win/host.h"

#include <locale.h>

CTime CTime::GetCurrentTime() { return CTime(CurrentHost().WallTime()); }

CString CTime::Format(const char* format) const
{
    std::tm local{};
    if (!localtime_r(&m_time, &local))
        return {};
    // Made on the first call and kept; without it the process's locale applies.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char buffer[128];
    // The format is the caller's, as strftime's always is.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const std::size_t n = cLocale ? strftime_l(buffer, sizeof buffer, format, &local, cLocale)
                                  : std::strftime(buffer, sizeof buffer, format, &local);
#pragma GCC diagnostic pop
    // strftime returns 0 when the text does not fit, which gives an empty string.
    return CString(std::string_view(buffer, n));
}
