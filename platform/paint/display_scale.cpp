/*
 * Keeps one process-wide DPI, and falls back to 96 when given zero or less.
 */
#include "platform/paint/display_scale.h"

#include <algorithm>

namespace {

int g_dpi = DisplayScale::kBaseDpi;

} // namespace

void DisplayScale::SetDpi(int dpi)
{
    g_dpi = dpi > 0 ? dpi : kBaseDpi;
}

int DisplayScale::Dpi()
{
    return g_dpi;
}

int DisplayScale::Px(int pixelsAt96)
{
    // Half is added away from zero: at 144 DPI, 3 becomes 5 and -3 becomes -5.
    const long long product = static_cast<long long>(pixelsAt96) * g_dpi;
    const long long half = kBaseDpi / 2;
    return static_cast<int>(product >= 0 ? (product + half) / kBaseDpi
                                         : (product - half) / kBaseDpi);
}

int DisplayScale::Factor()
{
    return std::max(1, g_dpi / kBaseDpi);
}
