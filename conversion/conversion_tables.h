#pragma once

#include "conversion/convert.h"

#include <cstdint>

// One cell of a conversion table. Every conversion is evaluated as
// ((value + before) * factor) + after, each operation rounded to double.
// The six multiplicative categories have kNoOffset on both sides: adding -0.0
// leaves every double as it is (-0.0 included), so their result is the one
// product of value and factor. Temperature's formulas use real offsets.
struct ConversionStep {
    double before = 0;
    double factor = 0;
    double after = 0;
};

inline constexpr double kNoOffset = -0.0;

// The cells of a category, `size` by `size`, row = original unit, column =
// destination unit, both in catalogue order. The diagonal is never read: a
// unit is never converted to itself.
struct CategoryTable {
    std::int32_t size;
    const ConversionStep* cells;

    const ConversionStep& At(std::int32_t from, std::int32_t to) const { return cells[from * size + to]; }
};

// Indexed by UnitCategory.
extern const CategoryTable kCategoryTables[7];

inline const CategoryTable& TableOf(UnitCategory category) { return kCategoryTables[static_cast<int>(category)]; }
