// Any bytes as a number text: read by the parser and by an independent
// reference, then narrowed, range-checked, printed and read back. The
// properties below must hold for every input; a crash or a sanitizer report
// is a failure as well.

#include "exchange/decimal_prefix.h"
#include "exchange/number_text.h"
#include "tests/exchange/exact_decimal.h"
#include "tests/fuzz/number_text_reference.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// Bit for bit, so that a zero's sign and an infinity's count.
bool SameDouble(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool SameNumber(const std::optional<double>& a, const std::optional<double>& b)
{
    return a.has_value() == b.has_value() && (!a || SameDouble(*a, *b));
}

void CheckFormat(double value, int precision)
{
    const std::string text = FormatNumberText(value, precision);
    Require(!text.empty() && text.size() <= NUMBER_TEXT_MAX);
    if (std::isinf(value))
        Require(text == (value < 0 ? "-1.#INF" : "1.#INF"));
    else if (value == 0)
        Require(text == "0");
    else
        Require(text == ReferenceFormat(value, precision));

    // A printed text is read back by the same rules as a typed one, and
    // "1.#INF" is no number. Rounded to 15 or 6 digits, a number at the
    // bottom of the normal range can print below it: at 15 digits the
    // smallest normal double prints as 2.2250738585072e-308, which reads as
    // an underflow and so as no number. Any other finite number reads back.
    const std::optional<double> back = ParseNumberText(text);
    Require(SameNumber(back, ReferenceParse(text)));
    if (!std::isfinite(value))
        Require(!back.has_value());
    else if (value == 0 || std::fabs(value) >= 2.3e-308)
        Require(back.has_value());
    // Every number here is zero, infinite or normal (parsed numbers never
    // are subnormal, and a float widens to a normal double), and 17 digits
    // tell every normal double apart.
    if (precision == 17 && std::isfinite(value))
        Require(back.has_value() && SameDouble(*back, value));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const DecimalPrefix prefix = ConvertDecimalPrefix(text);
    const ReferencePrefix expectedPrefix = ReferenceDecimalPrefix(text);
    Require(SameDouble(prefix.value, expectedPrefix.value));
    Require(prefix.length == expectedPrefix.length);

    const std::optional<double> number = ParseNumberText(text);
    Require(SameNumber(number, ReferenceParse(text)));
    if (!number)
        return 0;
    // The parser never gives a NaN or a subnormal number.
    Require(!std::isnan(*number));
    Require(*number == 0 || std::isinf(*number) || std::fabs(*number) >= DBL_MIN);

    const float value = NarrowToFloat(*number);
    // The bounds as the exact values of the floats nearest 1e-12 and 1e12.
    const auto wide = static_cast<double>(value);
    Require(IsValueInRange(value) == (wide >= 9.9999999600419720025e-13 && wide <= 999999995904.0));

    CheckFormat(wide, VALUE_PRECISION);
    CheckFormat(*number, RESULT_PRECISION);
    CheckFormat(*number, 17);
    return 0;
}
