/*
 * Settles one display density from the user's text, the display's report and the screen's size.
 * The screen's ceiling is worked out first, because both the report and the text are held to it. A
 * fallback is then chosen before the text is read, so that a refusal can name the density used
 * instead.
 */
#include "platform/win/display_dpi.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr int kClassicDpi = 96;

// The whole text must be a number: "120" gives 120, while "120dpi", " 120", an empty text or a
// value too big for int gives nothing.
std::optional<int> Number(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

} // namespace

int HighestDpiFor(int screenWidth, int screenHeight)
{
    if (screenWidth <= 0 || screenHeight <= 0)
        return kHighestDpi;
    const long long byWidth = static_cast<long long>(screenWidth) * kClassicDpi / 640;
    const long long byHeight = static_cast<long long>(screenHeight) * kClassicDpi / 480;
    // The tighter side decides: 1920 by 1080 gives 288 by width and 216 by height, so 216. A 320
    // by 240 screen gives 48, raised to 96, so the classic density is never above the ceiling.
    return static_cast<int>(std::clamp<long long>(std::min(byWidth, byHeight), kClassicDpi, kHighestDpi));
}

DpiChoice ChooseDisplayDpi(std::optional<std::string_view> setting, std::optional<int> reported, int screenWidth,
                           int screenHeight)
{
    const int highest = HighestDpiFor(screenWidth, screenHeight);
    const auto sensible = [&](int dpi) { return dpi >= kLowestDpi && dpi <= highest; };
    DpiChoice choice;
    // A report out of range is passed over without a refusal.
    choice.dpi = reported && sensible(*reported) ? *reported : kClassicDpi;
    if (!setting || setting->empty())
        return choice;
    const std::string given(*setting);
    const std::optional<int> dpi = Number(*setting);
    if (!dpi || *dpi < kLowestDpi || *dpi > kHighestDpi) {
        choice.refusal = "QUANTARO_DPI=" + given + " is not a density between " + std::to_string(kLowestDpi) +
                         " and " + std::to_string(kHighestDpi) + " dots per inch; using " +
                         std::to_string(choice.dpi);
    } else if (*dpi > highest) {
        choice.refusal = "QUANTARO_DPI=" + given + " is more than this " + std::to_string(screenWidth) + "x" +
                         std::to_string(screenHeight) + " screen can show (at most " + std::to_string(highest) +
                         "); using " + std::to_string(choice.dpi);
    } else {
        choice.dpi = *dpi;
    }
    return choice;
}
