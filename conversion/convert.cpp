#include "conversion/convert.h"

#include "conversion/conversion_tables.h"
#include "conversion/unit_catalogue.h"

std::optional<double> ConvertUnits(std::optional<UnitCategory> category, std::int32_t fromIndex,
                                   std::int32_t toIndex, float value)
{
    if (!category)
        return std::nullopt;
    if (fromIndex == toIndex)
        return std::nullopt;
    const std::int32_t count = UnitCount(*category);
    if (fromIndex < 0 || fromIndex >= count || toIndex < 0 || toIndex >= count)
        return std::nullopt;

    const double widened = static_cast<double>(value);
    if (*category == UnitCategory::Temperature)
        return ConvertTemperature(fromIndex, toIndex, widened);
    return widened * FactorsOf(*category).At(fromIndex, toIndex);
}
