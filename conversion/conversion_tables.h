#pragma once

#include "conversion/convert.h"

#include <cstdint>
#include <span>

// The stored factors of a multiplicative category: row = original unit,
// column = destination unit, both in catalogue order. The diagonal holds no
// factor (a unit is never converted to itself).
struct FactorMatrix {
    std::int32_t size;
    std::span<const double> cells; // size * size, row-major

    double At(std::int32_t from, std::int32_t to) const
    {
        return cells[static_cast<std::size_t>(from * size + to)];
    }
};

// The factor matrix of a category other than Temperature.
FactorMatrix FactorsOf(UnitCategory category);

// Temperature's offset formulas, evaluated operation by operation in double.
double ConvertTemperature(std::int32_t from, std::int32_t to, double value);
