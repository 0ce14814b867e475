#include "exchange/number_text.h"

#include "exchange/decimal_prefix.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::size_t SkipBlanks(std::string_view text, std::size_t i)
{
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return i;
}

} // namespace

std::optional<double> ParseNumberText(std::string_view text)
{
    const std::size_t start = SkipBlanks(text, 0);
    const char first = start < text.size() ? text[start] : '\0';
    const DecimalPrefix number = ConvertDecimalPrefix(text.substr(start));
    // A zero counts only when spelled with a leading 0. This also turns away
    // texts without a number, which read as zero.
    if (number.value == 0 && first != '0')
        return std::nullopt;
    if (SkipBlanks(text, start + number.length) != text.size())
        return std::nullopt;
    return number.value;
}

float NarrowToFloat(double value)
{
    // IEEE 754 arithmetic: a finite double beyond the float range lies between
    // FLT_MAX and infinity, and the conversion rounds it like any other.
    return static_cast<float>(value);
}

bool IsValueInRange(float value)
{
    return value >= VALUE_RANGE_MIN && value <= VALUE_RANGE_MAX;
}

std::string BuildRangeMessage()
{
    const std::string_view pattern = LookupString(IDP_ENTER_NUMBER_RANGE);
    const std::string low = FormatNumberText(static_cast<double>(VALUE_RANGE_MIN), VALUE_PRECISION);
    const std::string high = FormatNumberText(static_cast<double>(VALUE_RANGE_MAX), VALUE_PRECISION);
    std::string message;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const bool isInsert = pattern[i] == '%' && i + 1 < pattern.size();
        if (isInsert && pattern[i + 1] == '1') {
            message += low;
            ++i;
        } else if (isInsert && pattern[i + 1] == '2') {
            message += high;
            ++i;
        } else {
            message += pattern[i];
        }
    }
    return message;
}
