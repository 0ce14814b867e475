#pragma once

#include "conversion/convert.h"

#include <array>
#include <cstdint>
#include <span>

inline constexpr int kCategoryCount = 7;

// The string-table identifiers of each category's unit labels, in list order.
// A unit's position here is its unit index, the key of the conversion tables.
std::span<const std::uint16_t> UnitCatalogue(UnitCategory category);

// Number of units of the category.
inline std::int32_t UnitCount(UnitCategory category)
{
    return static_cast<std::int32_t>(UnitCatalogue(category).size());
}
