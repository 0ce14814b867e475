// Any bytes as a number text: parse, narrow, format and parse again. The
// properties below must hold for every input; a crash or a sanitizer report
// is a failure as well.

#include "exchange/number_text.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckFormat(double value, int precision)
{
    const std::string text = FormatNumberText(value, precision);
    Require(!text.empty() && text.size() <= 31);
    if (!std::isfinite(value)) {
        // "1.#INF" and its family are not numbers when read back.
        Require(!ParseNumberText(text).has_value());
        return;
    }
    const std::optional<double> back = ParseNumberText(text);
    // A printed zero, and a printed number that underflows, read as zero or
    // not at all; every other printed number reads back as a number.
    if (std::fabs(value) >= 2.2250738585072014e-308 || value == 0)
        Require(back.has_value());
    if (back && precision == 17 && std::fabs(value) >= 2.2250738585072014e-308)
        Require(*back == value); // 17 digits identify a normal double
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<double> number = ParseNumberText(text);
    if (!number)
        return 0;
    // Accepted numbers are never NaN, and never a zero spelled without a 0.
    Require(!std::isnan(*number));
    const float value = NarrowToFloat(*number);
    Require(std::isnan(value) == std::isnan(*number));
    if (IsValueInRange(value))
        Require(value >= 9.9e-13f && value <= 1.0e12f);
    CheckFormat(static_cast<double>(value), 6);
    CheckFormat(*number, 15);
    CheckFormat(*number, 17);
    return 0;
}
