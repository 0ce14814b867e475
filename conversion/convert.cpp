/*
 * Converts a value through one table cell, after refusing a missing category, equal units or an
 * index outside the table; a refusal leaves `result` untouched.
 */
#include "conversion/convert.h"

#include "conversion/conversion_tables.h"

bool ConvertUnitsInto(std::optional<UnitCategory> category, std::int32_t fromIndex, std::int32_t toIndex,
                      float value, double& result)
{
    if (!category)
        return false;
    const CategoryTable& table = TableOf(*category);
    // One unsigned comparison also turns away negative indices.
    const auto size = static_cast<std::uint32_t>(table.size);
    if (fromIndex == toIndex || static_cast<std::uint32_t>(fromIndex) >= size ||
        static_cast<std::uint32_t>(toIndex) >= size)
        return false;
    const ConversionStep& step = table.At(fromIndex, toIndex);
    // For 100 Celsius to Fahrenheit: ((100 + -0.0) * 1.8) + 32 = 212.
    result = ((static_cast<double>(value) + step.before) * step.factor) + step.after;
    return true;
}
