#include "platform/win/display_dpi.h"

#include <charconv>

namespace {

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

bool Sensible(int dpi) { return dpi >= kLowestDpi && dpi <= kHighestDpi; }

std::string NotADensity(std::string_view what, int using_)
{
    return std::string(what) + " is not a density between " + std::to_string(kLowestDpi) + " and " +
           std::to_string(kHighestDpi) + " dots per inch; using " + std::to_string(using_);
}

} // namespace

DpiChoice ChooseDisplayDpi(std::optional<std::string_view> setting, std::optional<int> reported,
                           std::string_view reportedBy)
{
    DpiChoice choice;
    if (reported && Sensible(*reported))
        choice.dpi = *reported;
    if (setting && !setting->empty()) {
        const std::optional<int> dpi = Number(*setting);
        if (dpi && Sensible(*dpi))
            choice.dpi = *dpi;
        else
            choice.refusal = NotADensity("QUANTARO_DPI=" + std::string(*setting), choice.dpi);
        return choice;
    }
    if (reported && !Sensible(*reported))
        choice.refusal = NotADensity(std::string(reportedBy) + " " + std::to_string(*reported), choice.dpi);
    return choice;
}
